// The files the update client installs itself (see ClientInstall.h).
#include "ClientInstall.h"

#include "PosixText.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What stands at name in the folder, when it cannot take a regular file.
std::optional<QString> RefusedEntry(int folderFd, const QString& name)
{
    struct stat st {};
    // The entry is looked up relative to the open folder and without following a link, so a link
    // is reported as a link and not as what it points to. A name that does not exist yet is
    // acceptable; any other failure of the look counts as a refusal, with the system's text as the
    // reason.
    if (::fstatat(folderFd, Native(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<QString>(SystemText(errno));
    if (S_ISLNK(st.st_mode))
        return u"is a symbolic link"_qs;
    if (S_ISDIR(st.st_mode))
        return u"is a folder"_qs;
    if (!S_ISREG(st.st_mode))
        return u"is not a regular file"_qs;
    return std::nullopt;
}

} // namespace

// Works on the text alone and touches no disk. An empty list is a success that means the data
// folder itself, so callers must test the optional and not the list.
std::optional<QStringList> ClientTargetFolders(const QString& target, QString& error)
{
    const auto refuse = [&](const QString& why) {
        error = u"the target \""_qs + target + u"\" is refused: "_qs + why;
        return std::nullopt;
    };
    if (target.isEmpty())
        return QStringList();
    // The macro must end the target or be followed by a slash: "{data}/A" passes, "{DATA}x" does
    // not. The size comparison comes first because at() must not be asked for a character past the
    // end.
    if (!target.startsWith(DataFolderMacro, Qt::CaseInsensitive)
        || (target.size() > DataFolderMacro.size() && target.at(DataFolderMacro.size()) != u'/'))
        return refuse(u"the program installs files only into its data folder "_qs + DataFolderMacro
                      + u" and the folders below it"_qs);
    // Doubled and trailing slashes vanish here: "{DATA}//A/B/" gives "A" and "B".
    const QStringList folders = target.mid(DataFolderMacro.size()).split(u'/', Qt::SkipEmptyParts);
    // Whole names are compared, so "..a" is still an ordinary folder name, while ".." would lead
    // back up out of the data folder.
    for (const QString& folder : folders)
        if (folder == u"." || folder == u"..")
            return refuse(u"it names the folder \""_qs + folder + u'"');
    return folders;
}

bool TClientInstall::Add(const TUpdateFile& file, QString& error)
{
    const auto refuse = [&](const QString& why) {
        error = file.Name + u": "_qs + why;
        return false;
    };
    QString why;
    const std::optional<QStringList> folders = ClientTargetFolders(file.Target, why);
    if (!folders)
        return refuse(why);
    if (m_dataFolder.isEmpty())
        return refuse(u"the program has no data folder to install it into"_qs);

    // The data folder itself is the program's to choose and may be a link;
    // below it nothing is followed.
    const WexFileIo::TUniqueFd data = WexFileIo::OpenFolder(Native(m_dataFolder));
    if (!data.IsValid())
        return refuse(u"the data folder "_qs + m_dataFolder + u" cannot be opened: "_qs + SystemText(errno));
    std::vector<std::string> names;
    for (const QString& name : *folders)
        names.push_back(Native(name));
    WexFileIo::TFolderFailure failure;
    WexFileIo::TUniqueFd folder = WexFileIo::OpenFolderBelow(data.Get(), names, true, failure);
    // Only the first failure.Depth names go into the path: with the data folder /d, the names A
    // and B and a depth of 1 it reads /d/A. The same text is kept in the entry for later messages.
    const QString path = (QStringList{m_dataFolder} + folders->first(qsizetype(failure.Depth))).join(u'/');
    if (!folder.IsValid())
        return refuse(u"the target folder "_qs + path + u' ' + QString::fromStdString(failure.Reason()));
    if (const std::optional<QString> refused = RefusedEntry(folder.Get(), file.Name))
        return refuse(path + u'/' + file.Name + u' ' + *refused);
    // The open descriptor moves into the entry, which owns it from here on; Stage writes through
    // it.
    m_entries.push_back({file.Name, path, std::move(folder)});
    return true;
}

const TClientInstall::TEntry* TClientInstall::Find(const QString& name) const
{
    // The comparison is case-sensitive, and the first entry wins if a name was added twice. The
    // pointer returned is good only until the next Add, which may move the entries.
    for (const TEntry& entry : m_entries)
        if (entry.Name == name)
            return &entry;
    return nullptr;
}

QString TClientInstall::TargetPath(const QString& name) const
{
    const TEntry* entry = Find(name);
    return entry ? entry->Folder + u'/' + name : QString();
}

bool TClientInstall::Stage(const QString& name, std::string_view bytes, QString& error)
{
    const TEntry* entry = Find(name);
    if (!entry) {
        error = name + u": not checked for installing"_qs;
        return false;
    }
    if (const std::optional<QString> refused = RefusedEntry(entry->FolderFd.Get(), name)) {
        error = name + u": "_qs + TargetPath(name) + u' ' + *refused;
        return false;
    }
    // A link that appears at the target after the look above is replaced by
    // the file, never followed.
    WexFileIo::TWriteOptions options;
    options.ReplaceLink = true;
    WexFileIo::TStagedFile staged;
    std::string reason;
    // The path is built from the descriptor and not from the entry's Folder text, which serves
    // messages only.
    const std::string path = WexFileIo::PathInFolder(entry->FolderFd.Get(), Native(name));
    if (!WexFileIo::StageFile(path, bytes, staged, reason, options)) {
        error = name + u": cannot be installed as "_qs + TargetPath(name) + u": "_qs + QString::fromStdString(reason);
        return false;
    }
    // Both lists grow together, and only after a successful staging, so that one index means the
    // same file in each; Commit depends on this to name the file that failed.
    m_staged.push_back(std::move(staged));
    m_stagedNames << name;
    return true;
}

bool TClientInstall::Commit(QString& error)
{
    // Nothing staged counts as success; it also keeps the size() - 1 below from wrapping around.
    if (m_staged.empty())
        return true;
    std::size_t committed = 0;
    std::string reason;
    if (WexFileIo::CommitStagedFiles(m_staged, committed, reason)) {
        m_staged.clear();
        m_stagedNames.clear();
        return true;
    }
    // A failed folder sync comes after every rename: it names the last file.
    const QString name = m_stagedNames.value(qsizetype(std::min(committed, m_staged.size() - 1)));
    error = name + u": cannot be installed as "_qs + TargetPath(name) + u": "_qs + QString::fromStdString(reason);
    // The entries stay, so another attempt needs Stage again but not Add.
    m_staged.clear();
    m_stagedNames.clear();
    return false;
}
