// The company-logo dialog's state (see CompanyLogo.h).
#include "CompanyLogo.h"

#include <QFileInfo>

TCompanyLogoModel::TCompanyLogoModel(ISessionDialogs& dialogs, IFileDialogs& fileDialogs, TPictureBox pictureBox)
    : m_dialogs(dialogs), m_fileDialogs(fileDialogs), m_pictureBox(std::move(pictureBox))
{
}

void TCompanyLogoModel::Show(const QString& handedOver)
{
    m_loaded = m_accepted = false;
    m_fileName = m_previous = handedOver;
    if (!handedOver.isEmpty() && QFileInfo(handedOver).isFile())
        Load(handedOver);
    else
        m_pictureBox({});
}

void TCompanyLogoModel::SelectFileClick()
{
    const QString folder = m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).absolutePath();
    const std::optional<QString> chosen = m_fileDialogs.OpenFile({{}, LogoFileFilter, folder, {}});
    if (!chosen)
        return;
    m_fileName = *chosen;
    Load(*chosen);
}

void TCompanyLogoModel::CancelClick()
{
    m_fileName = m_previous;
    m_accepted = false;
}

std::optional<QString> TCompanyLogoModel::Result() const
{
    if (!m_accepted)
        return std::nullopt;
    return m_fileName;
}

void TCompanyLogoModel::Load(const QString& fileName)
{
    m_loaded = m_pictureBox(fileName);
    if (!m_loaded) {
        m_pictureBox({});
        m_dialogs.MessageBox(InvalidLogoText, TSessionMessageKind::Warning, {TSessionButton::Ok});
    }
}
