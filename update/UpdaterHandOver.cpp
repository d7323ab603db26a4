// The hand-over to the updater: its private copy, the hand-over file and its
// start.
#include "UpdaterHandOver.h"

#include "PosixText.h"
#include "WexFileIo.h"
#include "WexIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The updater is a small program; anything larger is not it.
constexpr std::size_t MaxUpdaterSize = 256 * 1024 * 1024;

// What the hand-over wrote (a folder with what it holds, or a file), removed
// again unless Keep is called once the updater runs.
class TWritten {
public:
    explicit TWritten(const QString& path) : m_path(Native(path)) {}
    TWritten(const TWritten&) = delete;
    TWritten& operator=(const TWritten&) = delete;
    ~TWritten()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    void Keep() { m_path.clear(); }

private:
    std::string m_path;
};

// The updater cannot remove the copy it runs from; the next hand-over removes
// this user's copies that are older than a day (no update takes that long).
void RemoveOldUpdaterFolders()
{
    const QDir temp(QDir::tempPath());
    const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
    for (const QString& name : temp.entryList({u"dorlix5kz-updater-??????"_qs}, QDir::Dirs | QDir::Hidden)) {
        const std::string path = Native(temp.filePath(name));
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && st.st_mtime < dayAgo) {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    }
}

// A fresh folder of the temporary folder that only this user may enter
// (mkdtemp makes it 0700).
std::optional<QString> MakeUpdaterFolder(QString& error)
{
    RemoveOldUpdaterFolders();
    std::string pattern = Native(QDir::tempPath() + u"/dorlix5kz-updater-XXXXXX"_qs);
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = u"Cannot make a private folder in "_qs + QDir::tempPath() + u": "_qs + SystemText(errno);
        return std::nullopt;
    }
    return QFile::decodeName(pattern.c_str());
}

// Copies the updater program into folder as a new file only this user may
// read and run. The source is read once through one descriptor that refuses
// anything but a regular file, so a FIFO or a device in its place fails at
// once instead of hanging.
bool CopyUpdater(const QString& source, const QString& copy, QString& error)
{
    std::string bytes;
    WexFileIo::TReadFailure failure;
    if (!WexFileIo::ReadRegularFile(Native(source), MaxUpdaterSize, bytes, failure)) {
        error = u"Cannot read the updater "_qs + source + u": "_qs + QString::fromStdString(failure.Reason());
        return false;
    }
    WexFileIo::TUniqueFd fd(::open(Native(copy).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
    const bool written = fd.IsValid() && WexFileIo::WriteAllFd(fd.Get(), bytes) && ::fsync(fd.Get()) == 0
                         && ::close(fd.Release()) == 0;
    if (!written) {
        error = u"Cannot write the updater's copy "_qs + copy + u": "_qs + SystemText(errno);
        return false;
    }
    return true;
}

// Writes the hand-over file into the Documents folder, made when missing; its
// path.
std::optional<QString> WriteHandOverFile(const QString& logFileName, QString& error)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) {
        error = u"The Documents folder is not known"_qs;
        return std::nullopt;
    }
    if (!QDir().mkpath(documents)) {
        error = u"Cannot make the Documents folder "_qs + documents;
        return std::nullopt;
    }
    const QString path = documents + u"/WUPDATE.INI"_qs;
    TWexIniFile ini = TWexIniFile::FromBytes(path, {});
    ini.WriteString(u"CONFIG"_qs, u"LOGFILENAME"_qs, logFileName);
    // A link in the file's place is replaced, never written through.
    WexFileIo::TWriteOptions options;
    options.ReplaceLink = true;
    std::string reason;
    const QByteArray bytes = ini.ToBytes();
    if (!WexFileIo::WriteFileAtomically(Native(path), std::string_view(bytes.constData(), size_t(bytes.size())), reason,
                                        options)) {
        error = u"Cannot write the hand-over file "_qs + path + u": "_qs + QString::fromStdString(reason);
        return std::nullopt;
    }
    return path;
}

// Refuses a hand-over the updater could not carry out, before anything is
// written.
bool CheckHandOver(const TUpdaterHandOver& handOver, const QString& programFolder, QString& error)
{
    if (handOver.ProcessId <= 0) {
        error = u"The process id "_qs + QString::number(handOver.ProcessId) + u" names no process"_qs;
        return false;
    }
    if (!QDir::isAbsolutePath(programFolder) || !QFileInfo(programFolder).isDir()) {
        error = u"The program folder "_qs + programFolder + u" is not a folder"_qs;
        return false;
    }
    if (!QDir::isAbsolutePath(handOver.DownloadFolder) || !QFileInfo(handOver.DownloadFolder).isDir()) {
        error = u"The download folder \""_qs + handOver.DownloadFolder + u"\" is not a folder"_qs;
        return false;
    }
    for (const QString& name : handOver.Files) {
        if (!IsPlainUpdateFileName(name)) {
            error = u"\""_qs + name + u"\" is not a plain file name"_qs;
            return false;
        }
        struct stat st {};
        if (::lstat(Native(handOver.DownloadFolder + u'/' + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            error = u"The download folder "_qs + handOver.DownloadFolder + u" holds no file "_qs + name;
            return false;
        }
    }
    if (handOver.Restart && handOver.Application.isEmpty()) {
        error = u"No program to restart is given"_qs;
        return false;
    }
    if (handOver.LogFileName.isEmpty()) {
        error = u"No log file name is given"_qs;
        return false;
    }
    return true;
}

QStringList UpdaterArguments(const TUpdaterHandOver& handOver, const QString& programFolder)
{
    QString application = u"null"_qs;
    if (handOver.Restart)
        application = QDir::isAbsolutePath(handOver.Application)
                          ? handOver.Application
                          : QDir::cleanPath(programFolder + u'/' + handOver.Application);
    QString download = handOver.DownloadFolder;
    if (!download.endsWith(u'/'))
        download += u'/';
    // The updater reads a single blank as "no parameter".
    const QString parameter = handOver.Parameter.isEmpty() ? u" "_qs : handOver.Parameter;
    return QStringList{QString::number(handOver.ProcessId), handOver.Log ? u"L"_qs : u"X"_qs, application, parameter,
                       download}
           + handOver.Files;
}

} // namespace

QStringList UpdaterFileNames(const std::vector<TUpdateFile>& downloaded)
{
    QStringList names;
    for (const TUpdateFile& file : downloaded) {
        if (file.Installer == TUpdateInstaller::Updater)
            names << file.Name;
    }
    return names;
}

std::optional<qint64> StartUpdater(const TUpdaterHandOver& handOver, QString& error)
{
    const QString programFolder =
        handOver.ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : handOver.ProgramFolder;
    if (!CheckHandOver(handOver, programFolder, error))
        return std::nullopt;
    const QString updater = handOver.UpdaterProgram.isEmpty()
                                ? QCoreApplication::applicationDirPath() + u"/refitter"_qs
                                : handOver.UpdaterProgram;

    const auto folder = MakeUpdaterFolder(error);
    if (!folder)
        return std::nullopt;
    TWritten writtenFolder(*folder);
    const QString copy = *folder + u"/refitter"_qs;
    if (!CopyUpdater(updater, copy, error))
        return std::nullopt;
    const auto handOverFile = WriteHandOverFile(handOver.LogFileName, error);
    if (!handOverFile)
        return std::nullopt;
    TWritten writtenFile(*handOverFile);

    QProcess process;
    process.setProgram(copy);
    process.setArguments(UpdaterArguments(handOver, programFolder));
    process.setWorkingDirectory(programFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        error = u"Cannot start the updater "_qs + copy + u": "_qs + process.errorString();
        return std::nullopt;
    }
    // The updater runs from its copy and takes the hand-over file itself.
    writtenFolder.Keep();
    writtenFile.Keep();
    return pid;
}
