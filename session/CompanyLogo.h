// The company-logo dialog as plain state: the file name the program setup
// hands over, the picture chosen in its file dialog, whether a picture is
// loaded and whether "&OK" accepted it. The program's dialog owns the picture
// box and forwards its clicks; the setup takes the name back only when the
// dialog accepted a picture that loaded.
#pragma once

#include "FileDialogs.h"
#include "SessionDialogs.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// A picture file read once, as the user names it: only a regular file of at
// most 64 MB is read (a FIFO or a device named as a logo would otherwise hang
// the program or read without end), and the picture is decoded from the bytes
// read, so nothing swapped in under the name after a check is ever opened.
// A null image when the file cannot be read or holds no picture.
QImage ReadPictureFile(const QString& path);

inline const QString InvalidLogoText = QStringLiteral("Invalid graphic format, company logo not loaded.");
inline const QString LogoFileFilter = QStringLiteral(
    "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.emf;*.wmf|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");

class TCompanyLogoModel {
public:
    // The dialog's picture box: loads a picture file and answers whether it
    // was one (a file that is not leaves the box empty); an empty name
    // empties the box.
    using TPictureBox = std::function<bool(const QString& fileName)>;

    TCompanyLogoModel(ISessionDialogs& dialogs, IFileDialogs& fileDialogs, TPictureBox pictureBox);

    // The dialog is shown with the setup's logo file: the picture loaded
    // when the file exists, the box emptied when it does not.
    void Show(const QString& handedOver);
    // "&Select File": the picture dialog, then the chosen file loaded.
    void SelectFileClick();
    // "&OK" and "&Cancel"; both close the dialog.
    void OkClick() { m_accepted = m_loaded; }
    void CancelClick();

    const QString& FileName() const { return m_fileName; }
    bool Loaded() const { return m_loaded; }
    bool Accepted() const { return m_accepted; }
    // The name the setup takes back: the file, once "&OK" accepted a picture.
    std::optional<QString> Result() const;

private:
    void Load(const QString& fileName);

    ISessionDialogs& m_dialogs;
    IFileDialogs& m_fileDialogs;
    TPictureBox m_pictureBox;
    QString m_fileName;
    QString m_previous;
    bool m_loaded = false;
    bool m_accepted = false;
};
