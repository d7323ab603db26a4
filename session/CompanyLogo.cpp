// The company-logo dialog's state (see CompanyLogo.h).
#include "CompanyLogo.h"

#include "WexFileIo.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <string>

namespace {

// Reads a logo picture into memory, up to 67108864 bytes, and keeps the state of the dialog that
// chooses one. Show and SelectFileClick load through the caller's picture box, whose answer
// becomes m_loaded; the OK click copies that into m_accepted, and only then does Result hand out
// the name. A file that fails to load therefore cannot be accepted, though m_fileName holds its
// name until Cancel, another choice or the next Show.
constexpr std::size_t PictureFileLimit = std::size_t{64} << 20;

} // namespace

QImage ReadPictureFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    std::string bytes;
    WexFileIo::TReadFailure failure;
    if (!WexFileIo::ReadRegularFile(QFile::encodeName(path).toStdString(), PictureFileLimit, bytes, failure))
        return {};
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Buffer and reader work on data without owning it, so data is declared first and outlives
    // both.
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    // A picture named by its content, whatever its name ends with; photos
    // upright as they were taken.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

TCompanyLogoModel::TCompanyLogoModel(ISessionDialogs& dialogs, IFileDialogs& fileDialogs, TPictureBox pictureBox)
    : m_dialogs(dialogs), m_fileDialogs(fileDialogs), m_pictureBox(std::move(pictureBox))
{
}

void TCompanyLogoModel::Show(const QString& handedOver)
{
    m_loaded = m_accepted = false;
    m_fileName = m_previous = handedOver;
    // A name whose file is gone only empties the box, without the warning Load would give.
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
        // The answer is ignored here so that m_loaded stays false.
        m_pictureBox({});
        m_dialogs.MessageBox(InvalidLogoText, TSessionMessageKind::Warning, {TSessionButton::Ok});
    }
}
