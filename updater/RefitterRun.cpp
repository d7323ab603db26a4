// The run of the updater and the installation of one downloaded file.
#include "RefitterRun.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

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
#include "WexFileIo.h"
#include "WexIniFile.h"
#include "WexShared.h"

namespace fs = std::filesystem;

namespace {

// Installation-list values are held in buffers of this many characters.
constexpr std::size_t kMaxListValue = 128;

// The hand-over file holds one short value.
constexpr std::size_t kMaxHandOverBytes = 64 * 1024;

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

// Names in the download folder compare as the lookup matches them: by their
// Unicode case folding, so "ä.inf" and "Ä.INF" are one name.
QString FoldedName(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toCaseFolded();
}

// The downloaded file of that name: the exact name when it is there, else the
// first (in name order) whose folded name matches. Any kind of file counts,
// so that one which is not a regular file is refused when it is opened.
std::optional<std::string> FindDownloaded(const std::string& D, const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(InFolder(D, name), ec)))
        return name;
    const QString wanted = FoldedName(name);
    std::optional<std::string> found;
    for (fs::directory_iterator it(D.empty() ? fs::path(".") : fs::path(D), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (FoldedName(candidate) == wanted && (!found || candidate < *found))
            found = candidate;
    }
    return found;
}

// A signature is 64 bytes; anything much larger is no signature.
constexpr std::size_t kMaxSignatureBytes = 4096;

// Reads a part of a download (the file or its signature) once, through one
// descriptor that refuses anything but a regular file and does not follow a
// link in the file's place.
bool ReadDownloadPart(const fs::path& path, std::size_t maxBytes, std::string& bytes, struct stat& st,
                      WexFileIo::TReadFailure& failure)
{
    const WexFileIo::TUniqueFd fd = WexFileIo::OpenRegularFile(path.string(), failure, true);
    return fd.IsValid() && fstat(fd.Get(), &st) == 0 && WexFileIo::ReadAll(fd.Get(), maxBytes, bytes, failure);
}

enum class TCheck { Ok, Missing, Refused };

// A downloaded file read once and checked. Everything that is installed, run
// or patched afterwards comes from the checked bytes held here, never from
// the download folder's name again, which anyone may replace in between.
class TVerifiedFile {
public:
    TVerifiedFile(const std::string& D, const std::string& name, const std::optional<TPublicKey>& key,
                  const std::function<void(const std::string&)>& afterCheck = {})
        : m_name(FindDownloaded(D, name).value_or(name)), m_path(InFolder(D, m_name))
    {
        if (name.empty())
            return; // an empty list entry names nothing
        WexFileIo::TReadFailure failure;
        struct stat st {};
        if (!ReadDownloadPart(m_path, kMaxUpdateFileBytes, m_data, st, failure)) {
            if (failure.Error != WexFileIo::TReadError::OsError || failure.Errno != ENOENT)
                Refuse(m_path.string() + ": " + failure.Reason());
            return;
        }
        m_mode = st.st_mode;
        std::string signature;
        const fs::path signaturePath = m_path.string() + ".sig";
        if (!ReadDownloadPart(signaturePath, kMaxSignatureBytes, signature, st, failure)
            && (failure.Error != WexFileIo::TReadError::OsError || failure.Errno != ENOENT)) {
            Refuse(signaturePath.string() + ": " + failure.Reason());
            return;
        }
        if (!key || !VerifyDetached(m_data, signature, *key)) {
            Refuse(m_path.string() + ": no valid signature");
            return;
        }
        m_check = TCheck::Ok;
        if (afterCheck)
            afterCheck(m_path.string());
    }

    TCheck Check() const { return m_check; }
    // The log line of a refused file.
    const std::string& Refusal() const { return m_refusal; }
    const std::string& Name() const { return m_name; }
    const fs::path& DownloadedPath() const { return m_path; }
    // The checked content (empty unless the check passed).
    const std::string& Data() const { return m_data; }
    bool Executable() const { return (m_mode & 0111) != 0; }
    // Removes the file and its signature from the download folder.
    void Remove() const
    {
        std::error_code ec;
        fs::remove(m_path, ec);
        fs::remove(m_path.string() + ".sig", ec);
    }

private:
    void Refuse(const std::string& why)
    {
        m_check = TCheck::Refused;
        m_refusal = "Refitter refused " + why;
        m_data.clear();
    }

    std::string m_name;
    fs::path m_path;
    TCheck m_check = TCheck::Missing;
    std::string m_refusal;
    std::string m_data;
    mode_t m_mode = 0;
};

std::optional<pid_t> ProcessId(const std::string& text)
{
    pid_t pid = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, pid);
    // 0 and negative ids name process groups or every process, never the
    // main program.
    if (text.empty() || ec != std::errc() || ptr != end || pid <= 0)
        return std::nullopt;
    return pid;
}

} // namespace

// A folder only this user can enter (mkdtemp makes it 0700), in the temporary
// folder, for the private copies of checked programs and patches while they
// run; removed with everything in it afterwards.
class TPrivateFolder {
public:
    TPrivateFolder()
    {
        std::string pattern = WinTempDir() + "refitter-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TPrivateFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    // Writes a program the user alone may read and run; its path, or nothing
    // (with a line to note) when it cannot be written.
    std::optional<std::string> Program(const std::string& name, std::string_view bytes, const TNoteSink& note) const
    {
        if (m_path.empty()) {
            note("Refitter write failed " + WinTempDir() + "refitter-XXXXXX: no private folder; nothing was run");
            return std::nullopt;
        }
        const fs::path path = fs::path(m_path) / name;
        if (!InstallFile(path, bytes, true, note) || chmod(path.c_str(), 0700) != 0)
            return std::nullopt;
        return path.string();
    }

private:
    std::string m_path;
};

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

void TRefitter::Note(std::string_view message)
{
    if (!m_blnLogging)
        return;
    try {
        Log(m_strLogFileName, message);
    } catch (const TRefitterError& error) {
        // The files and the restart matter more than their record: without a
        // log the run goes on, and the program says why at its end.
        m_blnLogging = false;
        RunFailed(std::string(error.what()) + "; the run went on without its log");
    }
}

void TRefitter::RunFailed(std::string message)
{
    if (m_strRunError.empty())
        m_strRunError = std::move(message);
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
    std::string handOverProblem;
    if (!docDir.empty()) {
        const std::string handOver = InFolder(docDir, "WUPDATE.INI").string();
        std::string bytes;
        WexFileIo::TReadFailure failure;
        if (WexFileIo::ReadRegularFile(handOver, kMaxHandOverBytes, bytes, failure)) {
            // An empty value would name the Documents folder itself, which
            // cannot be a log file; it counts as missing.
            const std::string value =
                TWexIniFile::FromBytes(QString::fromStdString(handOver),
                                       QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))
                    .ReadString("CONFIG", "LOGFILENAME", QString::fromStdString(logName))
                    .toStdString();
            if (!value.empty())
                logName = value;
        } else if (failure.Error != WexFileIo::TReadError::OsError || failure.Errno != ENOENT) {
            handOverProblem = "Refitter ignored the hand-over file " + handOver + ": " + failure.Reason();
        }
        std::error_code ec;
        fs::remove(handOver, ec);
    }
    m_strLogFileName = PlaceLogFile(logName, docDir);

    std::this_thread::sleep_for(m_settings.Pause);

    m_blnLogging = args.size() >= 2 && args[1] == "L";
    if (m_blnLogging && !docDir.empty() && m_strLogFileName.starts_with(AddBackslash(docDir))) {
        // The log's usual place; the program made it for the hand-over file,
        // but the user may have removed it since.
        std::error_code ec;
        fs::create_directories(docDir, ec);
    }
    const std::string cwd = CurrentFolder();
    Note("Update v2.0.4.1 started");
    Note("Update current directory: " + cwd);
    Note("Update waited from " + FormatLogTime(waitStart, true) + " to " + FormatLogTime(waitEnd, true)
         + " for application close");
    if (!handOverProblem.empty())
        Note(handOverProblem);

    if (args.size() > 5) {
        const std::string D = AddBackslash(args[4]);
        const std::string T = AddBackslash(cwd);
        try {
            for (std::size_t i = 5; i < args.size(); ++i)
                DoExpand(args[i], D, T);
        } catch (const std::exception& error) {
            // Whatever stopped the installation, the user gets the program back.
            RunFailed(std::string("the installation stopped: ") + error.what());
            Note("Refitter installation stopped: " + std::string(error.what()));
        }
    }
    Restart(args);
}

void TRefitter::Restart(const std::vector<std::string>& args)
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
    if (started && m_settings.Restarted)
        m_settings.Restarted(args[2]);
}

void TRefitter::DoExpand(const std::string& F, const std::string& D, const std::string& T)
{
    if (!F.empty() && !IsPlainFileName(F)) {
        Note("Refitter refused " + F + ": not a plain file name");
        return;
    }
    const TNoteSink note = [this](const std::string& line) { Note(line); };

    const std::string upper = AsciiUpper(F);
    const auto marker = upper.find("_NEW");
    if (marker != std::string::npos && marker + 4 == upper.size()) {
        const std::string B = F.substr(0, F.size() - 4);
        if (!FindDownloaded(D, B + "_new"))
            return;
        Note("Refitter copying file : " + D + B + "_NEW to " + T + B);
        const TVerifiedFile file(D, B + "_new", m_settings.Key, m_settings.AfterCheck);
        if (file.Check() == TCheck::Refused) {
            Note(file.Refusal());
            return;
        }
        const bool copied =
            file.Check() == TCheck::Ok && InstallFile(InFolder(T, B), file.Data(), file.Executable(), note);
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

    const TVerifiedFile file(D, F, m_settings.Key, m_settings.AfterCheck);
    if (file.Check() == TCheck::Refused) {
        Note(file.Refusal());
        return;
    }
    const bool present = file.Check() == TCheck::Ok;

    if (cab || zip) {
        const bool extracted =
            present && (cab ? CabExtract(file.Data(), T, note) : ZIPExtract(file.Data(), T, note)) == 0;
        if (extracted)
            file.Remove();
        else
            Note(cab ? "Refitter cabextract failed" : "Udp zip extract failed");
    } else if (!present) {
        return; // nothing to run, patch or expand
    } else if (patch) {
        // The patch tool and the patch run from private copies of their
        // checked bytes.
        const TPrivateFolder folder;
        const std::string patched = RemoveExtension(F) + ".EXE";
        if (const auto patchFile = folder.Program(file.Name(), file.Data(), note)) {
            std::vector<std::string> arguments = {*patchFile, patched};
            if (m_blnLogging)
                arguments = {"-v", *patchFile, patched, ">>WUPDATELOG"};
            ExecAndWait(PatchTool(folder), arguments);
            file.Remove();
        }
    } else if (exe) {
        const TPrivateFolder folder;
        if (const auto program = folder.Program(file.Name(), file.Data(), note)) {
            ExecAndWait(*program, {});
            std::this_thread::sleep_for(m_settings.Pause);
            file.Remove();
        }
    } else {
        const auto source = LzOpen(file.Data(), file.Name());
        if (!source) {
            Note("Refitter lzexpand failed " + F + ": damaged compressed file");
            return;
        }
        if (!IsPlainFileName(source->ExpandedName)) {
            Note("Refitter refused " + F + ": expanded name " + source->ExpandedName + " is not a plain file name");
            return;
        }
        Note("Refitter lzexpand dest. filename " + source->ExpandedName);
        const auto expanded = LzExpand(file.Data(), *source);
        if (!expanded) {
            Note("Refitter lzexpand failed " + F + ": damaged compressed file");
            return;
        }
        InstallFile(InFolder(T, source->ExpandedName), *expanded, false, note);
    }
}

std::string TRefitter::PatchTool(const TPrivateFolder& folder)
{
    // The updater runs from the user's temporary folder, where anyone may have
    // put a program of that name: there it counts only with the maker's
    // signature, and then a private copy of the checked bytes runs; otherwise
    // the tool is searched on the path.
    constexpr const char* name = "patcher.exe";
    if (!m_settings.OwnFolder.empty()) {
        const TVerifiedFile own(AddBackslash(m_settings.OwnFolder), name, m_settings.Key, m_settings.AfterCheck);
        if (own.Check() == TCheck::Ok) {
            if (const auto copy = folder.Program(name, own.Data(), [this](const std::string& line) { Note(line); }))
                return *copy;
        }
    }
    return FindProgram(name, std::string());
}

void TRefitter::InstallList(const std::string& F, const std::string& D)
{
    Note("Refitter inf file: " + D + F);
    // Every spelling of a list is the same list, and a list is opened at most
    // once in a run: lists that name each other in many spellings would
    // otherwise be opened a factorial number of times.
    const QString key = FoldedName(F);
    if (std::find(m_lstOpenLists.begin(), m_lstOpenLists.end(), key) != m_lstOpenLists.end()) {
        Note("Refitter refused " + D + F + ": the installation list names itself");
        return;
    }
    if (m_setSeenLists.count(key) != 0) {
        Note("Refitter refused " + D + F + ": the installation list was already opened in this run");
        return;
    }
    const TVerifiedFile file(D, F, m_settings.Key, m_settings.AfterCheck);
    if (file.Check() == TCheck::Refused) {
        Note(file.Refusal());
        return;
    }
    if (file.Check() == TCheck::Missing)
        return;
    m_setSeenLists.insert(key);

    const auto& data = file.Data();
    const TWexIniFile list = TWexIniFile::FromBytes(QString::fromStdString(file.DownloadedPath().string()),
                                                    QByteArray(data.data(), static_cast<qsizetype>(data.size())));
    const int count = list.ReadInteger("FILES", "COUNT", 0);
    if (count > kMaxListEntries) {
        Note("Refitter refused " + D + F + ": COUNT " + std::to_string(count) + " is more than "
             + std::to_string(kMaxListEntries) + " entries");
        return;
    }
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
