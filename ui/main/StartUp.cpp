// What the program settles before its windows exist.
#include "StartUp.h"

#include "WexFileIo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QPalette>
#include <QStyleFactory>

#include <algorithm>
#include <sys/stat.h>
#include <utility>
#include <vector>

QString CommandLineProjectFile(const QStringList& arguments, const std::function<bool(const QString&)>& isFile)
{
    if (arguments.size() < 2)
        return {};
    if (isFile(arguments[1]))
        return arguments[1];
    const QString joined = arguments.mid(1).join(u' ');
    return isFile(joined) ? joined : QString();
}

QString ProgramDataFolder(const QString& programDir, const QString& buildDataDir)
{
    const QString named = qEnvironmentVariable("DORLIX5KZ_DATA_DIR");
    if (!named.isEmpty() && QFileInfo(named).isDir())
        return QDir::cleanPath(named);
    const QString installed = QDir::cleanPath(programDir + QStringLiteral("/../share/dorlix5kz"));
    if (QFileInfo(installed).isDir())
        return installed;
    if (!buildDataDir.isEmpty() && QFileInfo(buildDataDir).isDir())
        return QDir::cleanPath(buildDataDir);
    return QDir::cleanPath(programDir);
}

namespace {

// The file a skin's url() may name: a regular file inside the data folder,
// as its absolute path; nothing for anything else. Qt's style sheet machinery
// opens every image a sheet names, blocking on a FIFO and reading a device
// without end, so only files of the program's own folder get that far.
std::optional<QString> SkinFile(const QString& url, const QString& dataFolder)
{
    // A path that would need escaping in the sheet, or a resource or other
    // scheme, is no file of the data folder.
    if (url.isEmpty() || url.contains(u'\\') || url.contains(u'"') || url.contains(u':') || url.contains(u'\n'))
        return std::nullopt;
    const QFileInfo file(QDir(dataFolder).absoluteFilePath(url));
    const QString folder = QFileInfo(dataFolder).canonicalFilePath();
    const QString path = file.canonicalFilePath(); // links resolved; empty when missing
    if (folder.isEmpty() || !path.startsWith(folder + u'/'))
        return std::nullopt;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return path;
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_';
}

// The index after the string or comment that starts at i; i when none does.
qsizetype AfterStringOrComment(QStringView text, qsizetype i)
{
    const qsizetype n = text.size();
    if (text.sliced(i).startsWith(u"/*")) {
        const qsizetype close = text.indexOf(u"*/", i + 2);
        return close < 0 ? n : close + 2;
    }
    const QChar quote = text.at(i);
    if (quote != u'"' && quote != u'\'')
        return i;
    qsizetype j = i + 1;
    while (j < n && text.at(j) != quote && text.at(j) != u'\n')
        j += text.at(j) == u'\\' ? 2 : 1;
    return std::min(j + 1, n);
}

// The first of `stops` at or after i outside strings, comments and (when
// nested is set) inner braces; the text's size when there is none.
qsizetype FindOutside(QStringView text, qsizetype i, QStringView stops, bool nested = false)
{
    int depth = 0;
    while (i < text.size()) {
        const qsizetype after = AfterStringOrComment(text, i);
        if (after != i) {
            i = after;
            continue;
        }
        const QChar c = text.at(i);
        if (depth == 0 && stops.contains(c))
            return i;
        if (nested && c == u'{')
            ++depth;
        else if (nested && c == u'}' && depth > 0)
            --depth;
        ++i;
    }
    return text.size();
}

// The text without its comments, blanks folded.
QString Clean(QStringView text)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype after = AfterStringOrComment(text, i);
        if (after == i) {
            out += text.at(i++);
            continue;
        }
        if (text.at(i) != u'/')
            out += text.sliced(i, after - i); // a string stays
        else
            out += u' ';
        i = after;
    }
    return out.simplified();
}

// The value with each url() made absolute; nothing when a url names anything
// but a file of the data folder, or when the value holds a backslash outside
// a string (an escape that could spell "url" past this check: a skin needs none).
std::optional<QString> WithSafeUrls(const QString& value, const QString& dataFolder)
{
    QString out;
    const qsizetype n = value.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype after = AfterStringOrComment(value, i);
        if (after != i) {
            out += QStringView(value).sliced(i, after - i);
            i = after;
            continue;
        }
        const QChar c = value.at(i);
        if (c == u'\\')
            return std::nullopt;
        if ((c != u'u' && c != u'U') || (i > 0 && IsNameChar(value.at(i - 1)))
            || !QStringView(value).sliced(i).startsWith(u"url(", Qt::CaseInsensitive)) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i + 4;
        while (j < n && value.at(j).isSpace())
            ++j;
        QString url;
        if (j < n && (value.at(j) == u'"' || value.at(j) == u'\'')) {
            const qsizetype end = AfterStringOrComment(value, j);
            url = value.mid(j + 1, end - j - 2);
            j = end;
        } else {
            const qsizetype from = j;
            while (j < n && value.at(j) != u')' && !value.at(j).isSpace())
                ++j;
            url = value.mid(from, j - from);
        }
        while (j < n && value.at(j).isSpace())
            ++j;
        const auto file = j < n && value.at(j) == u')' ? SkinFile(url, dataFolder) : std::nullopt;
        if (!file)
            return std::nullopt;
        out += QStringLiteral("url(\"%1\")").arg(*file);
        i = j + 1;
    }
    return out;
}

// The skin read once into its declarations and written again as Qt is to
// read it. Qt matches every rule against every widget and keeps, for each
// widget, every rule that matched: a sheet that repeats its rules (a skin
// of 1 MB that says "QWidget { ... }" thousands of times) costs minutes and
// gigabytes at start-up. Only the last declaration of a property for a
// selector counts, so only that one is kept, at its place in the sheet:
// what the skin shows stays the same. Declarations naming unsafe urls,
// comments and at-rules (which Qt does not apply) are left out.
QString ReadSkin(const QString& sheet, const QString& dataFolder)
{
    struct TDeclaration {
        QString Selector, Property, Value;
        bool Superseded = false;
    };
    std::vector<TDeclaration> declarations;
    QHash<std::pair<QString, QString>, std::size_t> last; // (selector, property) -> its latest declaration
    const QStringView text(sheet);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = FindOutside(text, i, u"{};");
        if (open == text.size())
            break;
        if (text.at(open) != u'{') { // a statement ("@import ...;") or a stray brace
            i = open + 1;
            continue;
        }
        const QString selector = Clean(text.sliced(i, open - i));
        const qsizetype close = FindOutside(text, open + 1, u"}", true);
        i = std::min(close + 1, text.size());
        if (selector.isEmpty() || selector.startsWith(u'@'))
            continue;
        const QStringView body = text.sliced(open + 1, close - open - 1);
        qsizetype from = 0;
        while (from < body.size()) {
            const qsizetype end = FindOutside(body, from, u";");
            const QStringView declaration = body.sliced(from, end - from);
            from = end + 1;
            const qsizetype colon = FindOutside(declaration, 0, u":");
            if (colon == declaration.size())
                continue;
            const QString property = Clean(declaration.first(colon)).toLower();
            const auto value = WithSafeUrls(Clean(declaration.sliced(colon + 1)), dataFolder);
            if (property.isEmpty() || !value || value->isEmpty())
                continue;
            const std::pair<QString, QString> key{selector, property};
            if (const auto it = last.constFind(key); it != last.cend())
                declarations[it.value()].Superseded = true;
            last.insert(key, declarations.size());
            declarations.push_back({selector, property, *value});
        }
    }
    // Qt's cost grows with the rules that match each widget; distinct
    // selectors that all match every widget (pseudo-state combinations)
    // would still cost minutes. A skin of the program's has a few hundred
    // rules: those past MaxSkinRules are dropped.
    constexpr int MaxSkinRules = 2000;
    QSet<QString> selectors;
    QString out;
    const TDeclaration* open = nullptr; // the rule being written
    for (const TDeclaration& d : declarations) {
        if (d.Superseded)
            continue;
        if (!selectors.contains(d.Selector)) {
            if (selectors.size() >= MaxSkinRules)
                continue;
            selectors.insert(d.Selector);
        }
        if (!open || open->Selector != d.Selector) {
            if (open)
                out += QStringLiteral(" }\n");
            out += d.Selector + QStringLiteral(" {");
        }
        out += u' ' + d.Property + QStringLiteral(": ") + d.Value + u';';
        open = &d;
    }
    if (open)
        out += QStringLiteral(" }\n");
    return out;
}

} // namespace

std::optional<QString> SkinStyleSheet(const QString& programFolder)
{
    // A skin is a small text file; anything else (a folder, a FIFO, a huge
    // file) is no skin.
    constexpr std::size_t MaxSkinBytes = 1024 * 1024;
    const QString path = programFolder + QStringLiteral("/Torveld.bsk");
    std::string bytes;
    WexFileIo::TReadFailure failure;
    if (!WexFileIo::ReadRegularFile(QFile::encodeName(path).toStdString(), MaxSkinBytes, bytes, failure))
        return std::nullopt;
    return ReadSkin(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())), programFolder);
}

void ApplyProgramLook(QApplication& app, const std::optional<QString>& skin)
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xf4, 0xf6, 0xf9));
    light.setColor(QPalette::WindowText, QColor(0x1f, 0x29, 0x37));
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::AlternateBase, QColor(0xee, 0xf2, 0xf7));
    light.setColor(QPalette::Text, QColor(0x1f, 0x29, 0x37));
    light.setColor(QPalette::Button, QColor(0xfb, 0xfc, 0xfd));
    light.setColor(QPalette::ButtonText, QColor(0x1f, 0x29, 0x37));
    light.setColor(QPalette::Highlight, QColor(0x2b, 0x5a, 0x8c));
    light.setColor(QPalette::HighlightedText, Qt::white);
    light.setColor(QPalette::ToolTipBase, QColor(0xff, 0xfd, 0xe8));
    light.setColor(QPalette::ToolTipText, QColor(0x1f, 0x29, 0x37));
    light.setColor(QPalette::Link, QColor(0x1d, 0x4e, 0xd8));
    // A control that cannot be used must look so: greyed text on a greyed
    // field (the colours above are set for every state alike).
    const QColor greyText(0x8a, 0x94, 0xa3);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        light.setColor(QPalette::Disabled, role, greyText);
    light.setColor(QPalette::Disabled, QPalette::Base, QColor(0xee, 0xf0, 0xf3));
    light.setColor(QPalette::Disabled, QPalette::Button, QColor(0xee, 0xf0, 0xf3));
    app.setPalette(light);
    app.setStyleSheet(skin.value_or(QString()));
}
