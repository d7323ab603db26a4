// The program setup dialog on screen: a thin view over TMultipModel. It
// shows the model's pages, controls and their states, forwards every edit,
// click and leave to the model, and answers the session's ISetupDialog.
#pragma once

#include "MultipPages.h"
#include "SetupDialog.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTabWidget;

class TMultip : public QDialog, public ISetupDialog {
    Q_OBJECT
public:
    // The company-logo dialog: offered the current file name, it answers the
    // accepted one (nothing when cancelled).
    using TLogoDialog = std::function<std::optional<QString>(const QString& current)>;
    // The update client's proxy settings, handed the "Check for updates" state;
    // answers the state afterwards (the proxy page has a box of its own).
    using TProxySettings = std::function<bool(bool checkForUpdates)>;

    explicit TMultip(QWidget* parent = nullptr, TLogoDialog logoDialog = {}, TProxySettings proxySettings = {});

    void SetLogoDialog(TLogoDialog logoDialog) { m_logoDialog = std::move(logoDialog); }
    void SetProxySettings(TProxySettings proxySettings) { m_proxySettings = std::move(proxySettings); }

    // Shows the dialog modally on model.ActivePage: true after "&OK", false
    // after "&Cancel" or closing it.
    bool Execute(TMultipModel& model) override;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ConnectControls();
    void ShowModel();
    void ShowVisibility();
    void ShowValues();
    void ShowPage();
    void LeaveEdit(const QString& name);
    std::optional<int> PrmNumber(const QObject* edit) const;
    void Run(const std::function<void(TMultipModel&)>& action);

    TMultipModel* m_model = nullptr;
    TLogoDialog m_logoDialog;
    TProxySettings m_proxySettings;
    QTabWidget* m_tabs;
    TSetupPageWidgets m_pages;
    QLabel* m_activeProject;
};
