// The automatic update's dialog TUpdateAvailableDialog: one window whose
// pages (first start, check, update available, what's new, files, download,
// restart, proxy) show TAutoUpdate's state; every button goes to the model.
#pragma once

#include "AutoUpdate.h"
#include "SessionDialogs.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QPlainTextEdit;

// The update's messages as the program's message boxes.
class TUpdateMessageBoxes : public IUpdateMessages {
public:
    explicit TUpdateMessageBoxes(ISessionDialogs& dialogs) : m_dialogs(dialogs) {}
    void Error(const QString& text) override
    {
        m_dialogs.MessageBox(text, TSessionMessageKind::Error, {TSessionButton::Ok});
    }
    void Information(const QString& text) override
    {
        m_dialogs.MessageBox(text, TSessionMessageKind::Information, {TSessionButton::Ok});
    }
    bool Confirm(const QString& text) override
    {
        return m_dialogs.MessageBox(text, TSessionMessageKind::Confirmation, {TSessionButton::Yes, TSessionButton::Cancel})
               == TSessionButton::Yes;
    }

private:
    ISessionDialogs& m_dialogs;
};

class TUpdateAvailableDialog : public QDialog {
    Q_OBJECT
public:
    explicit TUpdateAvailableDialog(TAutoUpdate& model, QWidget* parent = nullptr);
    // Shows the dialog modally on the model's page until the model closes it.
    void Execute();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowModel();
    QWidget* FirstStartPage();
    QWidget* CheckPage();
    QWidget* AvailablePage();
    QWidget* WhatsNewPage();
    QWidget* FilesPage();
    QWidget* DownloadPage();
    QWidget* RestartPage();
    QWidget* ProxyPage();
    QPushButton* Button(const QString& name, const QString& text, void (TAutoUpdate::*action)());
    QCheckBox* StartupCheckBox(const QString& name);

    TAutoUpdate& m_model;
    QStackedWidget* m_pages;
    bool m_closing = false; // the model asked to close: not a close command of the user
    QRadioButton* m_yes = nullptr;
    QRadioButton* m_no = nullptr;
    QCheckBox* m_startupCheck1 = nullptr;
    QCheckBox* m_startupCheck8 = nullptr;
    QLabel* m_statusLine = nullptr;
    QPushButton* m_checkNow = nullptr;
    QPushButton* m_availableCancel = nullptr;
    QPlainTextEdit* m_whatsNew = nullptr;
    QListWidget* m_files = nullptr;
    QLabel* m_fileCount = nullptr;
    QPushButton* m_filesNext = nullptr;
    QLabel* m_activeFile = nullptr;
    QLabel* m_numberOfFiles = nullptr;
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_proxyUse = nullptr;
    QLineEdit* m_proxyAddress = nullptr;
    QLineEdit* m_proxyPort = nullptr;
    QLineEdit* m_proxyUser = nullptr;
    QLineEdit* m_proxyPassword = nullptr;
};
