// The company-logo dialog the program setup opens to show and choose the
// logo of the report: the picture box, "&Select File", "&OK" and "&Cancel"
// over the session's logo model, which decides what is handed back.
#pragma once

#include "CompanyLogo.h"

#include <QDialog>
#include <QImage>

#include <optional>

class QLabel;

class TCLg : public QDialog {
    Q_OBJECT
public:
    TCLg(ISessionDialogs& dialogs, IFileDialogs& fileDialogs, QWidget* parent = nullptr);

    // Shows the dialog modally with the setup's logo file; the file name to
    // take back when "&OK" accepted a picture that loaded, else nothing.
    // It fits the setup dialog's logo-dialog function as it is.
    std::optional<QString> Execute(const QString& logoFileName);

    const TCompanyLogoModel& Model() const { return m_model; }
    // The picture shown (null when the box is empty).
    const QImage& Picture() const { return m_picture; }

protected:
    // Escape and the window's close button are "&Cancel".
    void reject() override;

private:
    bool LoadPicture(const QString& fileName);
    void ShowFileName();

    QLabel* m_box = nullptr;
    QLabel* m_fileName = nullptr;
    QImage m_picture;
    TCompanyLogoModel m_model;
};
