// The run of the updater and the installation of one downloaded file.
#include "RefitterRun.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "RefitterArchives.h"
#include "RefitterProcess.h"
#include "Ulog.h"
#include "WexIniFile.h"
#include "WexShared.h"

namespace fs = std::filesystem;

namespace {

// Installation-list values are held in buffers of this many characters.
constexpr std::size_t kMaxListValue = 128;

// Length in characters of UTF-8 text.
std::size_t CharacterCount(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string AsciiUpper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The extension with its dot, in upper case ("" when there is none).
std::string UpperExtension(std::string_view name)
{
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : AsciiUpper(name.substr(dot));
}

std::string CurrentFolder()
{
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec ? std::string() : cwd.string();
}

fs::path InFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() ? fs::path(name) : fs::path(folder) / name;
}

// File names in the download folder compare without regard to case: the exact
// name when it is there, else the first (in name order) that matches.
std::optional<std::string> FindDownloaded(const std::string& D, const std::string& name)
{
    std::error_code ec;
    if (fs::is_regular_file(InFolder(D, name), ec))
        return name;
    const QString wanted = QString::fromStdString(name);
    std::optional<std::string> found;
    for (fs::directory_iterator it(D.empty() ? fs::path(".") : fs::path(D), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (QString::fromStdString(candidate).compare(wanted, Qt::CaseInsensitive) == 0
            && it->is_regular_file(ec) && (!found || candidate < *found))
            found = candidate;
    }
    return found;
}

std::optional<std::vector<unsigned char>> ReadWhole(int fd)
{
    std::vector<unsigned char> data;
    unsigned char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return data;
        data.insert(data.end(), buffer, buffer + n);
    }
}

class TFileHandle {
public:
    explicit TFileHandle(const fs::path& path) : m_fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) {}
    ~TFileHandle()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    int Fd() const { return m_fd; }
    bool IsRegular() const
    {
        struct stat st {};
        return m_fd >= 0 && fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
    }

private:
    int m_fd;
};

enum class TCheck { Ok, Missing, Refused };

// A downloaded file that was read and checked once and is then used through
// the same open handle, so the file that is installed is the file that was
// checked even if the name is replaced in between.
class TVerifiedFile {
public:
    TVerifiedFile(const std::string& D, const std::string& name, const TPublicKey& key)
        : m_name(FindDownloaded(D, name).value_or(name)), m_path(InFolder(D, m_name)), m_file(m_path)
    {
        if (!m_file.IsRegular()) {
            m_check = TCheck::Missing;
            return;
        }
        TFileHandle signatureFile(m_path.string() + ".sig");
        auto data = ReadWhole(m_file.Fd());
        const auto signature = signatureFile.IsRegular() ? ReadWhole(signatureFile.Fd()) : std::nullopt;
        m_check = data && signature && VerifyDetached(*data, *signature, key) ? TCheck::Ok : TCheck::Refused;
        if (m_check == TCheck::Ok)
            m_data = std::move(*data);
    }

    TCheck Check() const { return m_check; }
    const std::string& Name() const { return m_name; }
    const fs::path& DownloadedPath() const { return m_path; }
    // The checked content (empty unless the check passed).
    const std::vector<unsigned char>& Data() const { return m_data; }
    // The checked content by its open handle.
    std::string Path() const
    {
        const std::string byHandle = "/proc/self/fd/" + std::to_string(m_file.Fd());
        std::error_code ec;
        return fs::exists(byHandle, ec) ? byHandle : m_path.string();
    }
    bool Executable() const
    {
        struct stat st {};
        return fstat(m_file.Fd(), &st) == 0 && (st.st_mode & 0111) != 0;
    }
    // Removes the file and its signature from the download folder.
    void Remove() const
    {
        std::error_code ec;
        fs::remove(m_path, ec);
        fs::remove(m_path.string() + ".sig", ec);
    }

private:
    std::string m_name;
    fs::path m_path;
    TFileHandle m_file;
    TCheck m_check = TCheck::Missing;
    std::vector<unsigned char> m_data;
};

std::string UnsignedLine(const TVerifiedFile& file)
{
    return "Refitter refused " + file.DownloadedPath().string() + ": no valid signature";
}

std::optional<pid_t> ProcessId(const std::string& text)
{
    pid_t pid = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, pid);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return pid;
}

} // namespace

std::string AddBackslash(std::string_view text)
{
    std::string result(text);
    if (!result.empty() && result.back() != '/')
        result += '/';
    return result;
}

std::string RemoveBackslash(std::string_view folder)
{
    std::string result = AddBackslash(folder);
    if (result.size() < 4)
        return result + "."; // the root "/" becomes "/."
    result.pop_back();
    return result;
}

std::string WinTempDir() { return AddBackslash(QDir::tempPath().toStdString()); }

std::string UserDocDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

std::string PlaceLogFile(const std::string& name, const std::string& docDir)
{
    if (name.find_first_of("\\/:") != std::string::npos)
        return name;
    return InFolder(docDir, name).string();
}

TRefitter::TRefitter(TRefitterSettings settings) : m_settings(std::move(settings)) {}

void TRefitter::SetLog(std::string logfilename, bool logging)
{
    m_strLogFileName = std::move(logfilename);
    m_blnLogging = logging;
}

void TRefitter::Note(std::string_view message) const
{
    if (m_blnLogging)
        Log(m_strLogFileName, message);
}

std::string TRefitter::ConvertPrefix(const std::string& name) const
{
    // The system folders of the Windows layout map onto their nearest Linux
    // counterparts: add-on programs live in /opt, system settings in /etc and
    // system libraries in /usr/lib.
    if (name == "APP")
        return RemoveBackslash(CurrentFolder());
    if (name == "TMP")
        return RemoveBackslash(WinTempDir());
    if (name == "PF")
        return RemoveBackslash("/opt");
    if (name == "WIN")
        return RemoveBackslash("/etc");
    if (name == "SYS")
        return RemoveBackslash("/usr/lib");
    return {};
}

std::string TRefitter::ExpandPath(const std::string& target) const
{
    std::string result = target;
    std::size_t open = std::string::npos;
    std::size_t i = 0;
    while (i < result.size()) {
        if (result[i] == '{' && open == std::string::npos) {
            open = i++;
        } else if (result[i] == '}' && open != std::string::npos) {
            const std::string folder = ConvertPrefix(AsciiUpper(result.substr(open + 1, i - open - 1)));
            if (folder.empty()) {
                ++i;
            } else {
                // The scan goes on after the inserted folder: a folder whose
                // name holds a macro must not be expanded again and again.
                result.replace(open, i - open + 1, folder);
                i = open + folder.size();
            }
            open = std::string::npos;
        } else {
            ++i;
        }
    }
    return AddBackslash(result);
}

void TRefitter::StartUpdate(const std::vector<std::string>& args)
{
    const auto pid = args.empty() ? std::nullopt : ProcessId(args[0]);
    if (!pid)
        return;

    const QDateTime waitStart = QDateTime::currentDateTime();
    WaitForProcessEnd(*pid);
    const QDateTime waitEnd = QDateTime::currentDateTime();

    const std::string docDir = UserDocDir();
    std::string logName = "WUPDATE.LOG";
    if (!docDir.empty()) {
        const std::string handOver = InFolder(docDir, "WUPDATE.INI").string();
        // An empty value would name the Documents folder itself, which cannot
        // be a log file; it counts as missing.
        const std::string value = TWexIniFile(QString::fromStdString(handOver))
                                      .ReadString("CONFIG", "LOGFILENAME", QString::fromStdString(logName))
                                      .toStdString();
        if (!value.empty())
            logName = value;
        std::error_code ec;
        fs::remove(handOver, ec);
    }
    m_strLogFileName = PlaceLogFile(logName, docDir);

    std::this_thread::sleep_for(m_settings.Pause);

    m_blnLogging = args.size() >= 2 && args[1] == "L";
    const std::string cwd = CurrentFolder();
    Note("Update v2.0.4.1 started");
    Note("Update current directory: " + cwd);
    Note("Update waited from " + FormatLogTime(waitStart, true) + " to " + FormatLogTime(waitEnd, true)
         + " for application close");

    if (args.size() > 5) {
        const std::string D = AddBackslash(args[4]);
        const std::string T = AddBackslash(cwd);
        for (std::size_t i = 5; i < args.size(); ++i)
            DoExpand(args[i], D, T);
    }
    Restart(args);
}

void TRefitter::Restart(const std::vector<std::string>& args) const
{
    // Without a program (argument 3 missing or empty) there is nothing to start.
    if (args.size() < 3 || args[2].empty() || args[2] == "null")
        return;
    const std::string parameter = args.size() >= 4 ? args[3] : std::string();
    Note("Update restart " + args[2] + " " + parameter);
    QStringList arguments;
    if (!parameter.empty() && parameter != " ")
        arguments << QString::fromStdString(parameter);
    // Started directly, never through a shell, in the updater's current folder.
    const bool started = QProcess::startDetached(QString::fromStdString(args[2]), arguments,
                                                 QString::fromStdString(CurrentFolder()));
    Note(started ? "Update has EXE restarted" : "Update restart failed");
}

void TRefitter::DoExpand(const std::string& F, const std::string& D, const std::string& T)
{
    if (!F.empty() && !IsPlainFileName(F)) {
        Note("Refitter refused " + F + ": not a plain file name");
        return;
    }
    const auto refused = [this](const std::string& line) { Note(line); };
    const auto refuseUnsigned = [this](const TVerifiedFile& file) { Note(UnsignedLine(file)); };

    const std::string upper = AsciiUpper(F);
    const auto marker = upper.find("_NEW");
    if (marker != std::string::npos && marker + 4 == upper.size()) {
        const std::string B = F.substr(0, F.size() - 4);
        if (!FindDownloaded(D, B + "_new"))
            return;
        Note("Refitter copying file : " + D + B + "_NEW to " + T + B);
        const TVerifiedFile file(D, B + "_new", m_settings.Key);
        if (file.Check() == TCheck::Refused) {
            refuseUnsigned(file);
            return;
        }
        const std::string from = file.Path();
        const bool copied = file.Check() == TCheck::Ok
            && ReplaceFile(InFolder(T, B), [&](const std::string& temp) {
                   std::error_code ec;
                   return fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
               }, file.Executable());
        if (!copied)
            Note("Refitter copy error " + D + B + "_NEW to " + T + B);
        return;
    }

    const std::string extension = UpperExtension(F);
    if (extension == ".INF") {
        InstallList(F, D);
        return;
    }
    const bool cab = extension == ".CAB";
    const bool zip = extension == ".ZIP";
    const bool exe = extension == ".EXE";
    const bool patch = extension == ".PAT";
    if (cab)
        Note("Refitter cab extract " + F + " " + T);
    else if (zip)
        Note("Refitter zip extract" + F + " " + T);
    else if (exe)
        Note("Refitter execute " + F + " " + T);
    else if (!patch)
        Note("Refitter lzexpand " + F + " " + T);

    const TVerifiedFile file(D, F, m_settings.Key);
    if (file.Check() == TCheck::Refused) {
        refuseUnsigned(file);
        return;
    }
    const bool present = file.Check() == TCheck::Ok;

    if (cab || zip) {
        const bool extracted =
            present && (cab ? CabExtract(file.Path(), T, refused) : ZIPExtract(file.Path(), T, refused)) == 0;
        if (extracted)
            file.Remove();
        else
            Note(cab ? "Refitter cabextract failed" : "Udp zip extract failed");
    } else if (!present) {
        return; // nothing to run, patch or expand
    } else if (patch) {
        const std::string patched = RemoveExtension(F) + ".EXE";
        const std::string patchFile = D + file.Name();
        std::vector<std::string> arguments = {patchFile, patched};
        if (m_blnLogging)
            arguments = {"-v", patchFile, patched, ">>WUPDATELOG"};
        ExecAndWait(PatchTool(), arguments);
        file.Remove();
    } else if (exe) {
        // Downloads arrive without the execute permission a program needs here.
        std::error_code ec;
        const fs::path program = fs::absolute(file.DownloadedPath(), ec);
        fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add, ec);
        ExecAndWait(program.string(), {});
        std::this_thread::sleep_for(m_settings.Pause);
        file.Remove();
    } else {
        const auto source = LzOpen(file.Path(), file.Name());
        if (!source)
            return;
        if (!IsPlainFileName(source->ExpandedName)) {
            Note("Refitter refused " + F + ": expanded name " + source->ExpandedName + " is not a plain file name");
            return;
        }
        Note("Refitter lzexpand dest. filename " + source->ExpandedName);
        LzCopy(file.Path(), *source, InFolder(T, source->ExpandedName));
    }
}

std::string TRefitter::PatchTool() const
{
    // The updater runs from the user's temporary folder, where anyone may have
    // put a program of that name: there it counts only with the maker's
    // signature; otherwise the tool is searched on the path.
    constexpr const char* name = "patcher.exe";
    const std::string own = m_settings.OwnFolder.empty() ? std::string() : AddBackslash(m_settings.OwnFolder);
    const bool signedHere = !own.empty() && TVerifiedFile(own, name, m_settings.Key).Check() == TCheck::Ok;
    return FindProgram(name, signedHere ? m_settings.OwnFolder : std::string());
}

void TRefitter::InstallList(const std::string& F, const std::string& D)
{
    Note("Refitter inf file: " + D + F);
    const std::string key = AsciiUpper(F);
    if (std::find(m_lstOpenLists.begin(), m_lstOpenLists.end(), key) != m_lstOpenLists.end()) {
        Note("Refitter refused " + D + F + ": the installation list names itself");
        return;
    }
    const TVerifiedFile file(D, F, m_settings.Key);
    if (file.Check() == TCheck::Refused) {
        Note(UnsignedLine(file));
        return;
    }
    if (file.Check() == TCheck::Missing)
        return;

    const auto& data = file.Data();
    const TWexIniFile list = TWexIniFile::FromBytes(
        QString::fromStdString(file.DownloadedPath().string()),
        QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
    const int count = list.ReadInteger("FILES", "COUNT", 0);
    m_lstOpenLists.push_back(key);
    for (int j = 1; j <= count; ++j) {
        const std::string number = std::to_string(j);
        const std::string name = list.ReadString("FILES", QString::fromStdString("FILE" + number)).toStdString();
        const std::string target = list.ReadString("FILES", QString::fromStdString("TARGET" + number)).toStdString();
        if (CharacterCount(name) > kMaxListValue || CharacterCount(target) > kMaxListValue) {
            Note("Refitter refused inf entry " + number + " of " + D + F + ": value longer than 128 characters");
            continue;
        }
        Note("refitter inf " + number + " : " + name + " " + target);
        DoExpand(name, D, ExpandPath(target));
    }
    m_lstOpenLists.pop_back();
}
