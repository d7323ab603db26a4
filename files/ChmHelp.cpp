// Table of contents, page text and search of a compiled help file.
#include "ChmHelp.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

// Turns the sitemaps and pages of a help archive into a contents tree, an index, plain text and a
// word search. Bytes from the archive are decoded by DecodeHelpPage; sitemaps then go to
// ParseChmSitemap, pages to HtmlTitle and HtmlPlainText. THelpSearch prepares its pages once in
// the constructor, so Find works on stored text without the archive.
QString DecodeEntities(QString text)
{
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    // One pass over the source, never over its own output: "&amp;lt;" becomes "&lt;" and not "<".
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString name = m.captured(1);
        bool ok = false;
        uint code = 0;
        if (name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt(&ok, 10);
        // "&#x41;" gives 0x41, the letter A. Zero, a number past the last Unicode code point or
        // one too big for uint fails here, finds no match in the table below and stays as written.
        if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t character = code;
            out += QString::fromUcs4(&character, 1);
            continue;
        }
        static const std::pair<const char*, char16_t> named[] = {
            {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u' '},
            {"ndash", u'–'}, {"mdash", u'—'}, {"rarr", u'→'}, {"deg", u'°'}, {"times", u'×'}, {"euro", u'€'}};
        const auto known = std::find_if(std::begin(named), std::end(named),
                                        [&](const auto& n) { return name == QLatin1String(n.first); });
        out += known != std::end(named) ? QString(QChar(known->second)) : m.captured(0);
    }
    out += QStringView(text).mid(last);
    return out;
}

// The attributes of a tag's inside ("name=\"Local\" value='x.htm'").
QString Attribute(const QString& attributes, QLatin1String name)
{
    static const QRegularExpression pair(QStringLiteral(R"re((\w+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re"));
    for (auto it = pair.globalMatch(attributes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(name, Qt::CaseInsensitive) == 0) {
            // Only one of the three value forms takes part in a match; the others report a start
            // of -1. Testing the start, not the text, lets value="" count as found and empty.
            for (int group : {2, 3, 4})
                if (m.capturedStart(group) >= 0)
                    return DecodeEntities(m.captured(group));
        }
    }
    return {};
}

} // namespace

// Walks the tags in order with a stack of open lists. For a list holding A, a nested list holding
// B, then C, the result is A with child B, followed by C. Entries are added only to the top list,
// so growing it cannot move a vector that a lower pointer refers to.
std::vector<TChmContentsEntry> ParseChmSitemap(const QString& sitemap)
{
    static const QRegularExpression tag(QStringLiteral(R"(<\s*(/?)\s*(ul|object|param)\b([^>]*)>)"),
                                        QRegularExpression::CaseInsensitiveOption);
    std::vector<TChmContentsEntry> root;
    // The lists open at this point; a list opened right after an entry holds
    // that entry's children.
    std::vector<std::vector<TChmContentsEntry>*> lists;
    std::optional<TChmContentsEntry> entry;
    bool inSitemapObject = false;
    for (auto it = tag.globalMatch(sitemap); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        if (name == QLatin1String("ul")) {
            if (closing) {
                // A closing tag with no open list is ignored.
                if (!lists.empty())
                    lists.pop_back();
            } else if (lists.empty()) {
                lists.push_back(&root);
            } else {
                std::vector<TChmContentsEntry>* current = lists.back();
                // A list nested before any entry has no parent to hang from, so its entries join
                // the current list.
                lists.push_back(current->empty() ? current : &current->back().Children);
            }
        } else if (name == QLatin1String("object")) {
            if (!closing) {
                inSitemapObject =
                    Attribute(m.captured(3), QLatin1String("type")).compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0;
                // Each opening object starts afresh, dropping whatever an unclosed one had
                // gathered.
                entry = TChmContentsEntry{};
            } else if (entry && inSitemapObject) {
                // The sitemap's own properties sit in an object outside every list.
                if (!lists.empty() && !entry->Name.isEmpty())
                    lists.back()->push_back(std::move(*entry));
                entry.reset();
                inSitemapObject = false;
            }
        } else if (!closing && entry && inSitemapObject) {
            const QString key = Attribute(m.captured(3), QLatin1String("name"));
            if (key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                entry->Name = Attribute(m.captured(3), QLatin1String("value"));
            else if (key.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0)
                entry->Local = Attribute(m.captured(3), QLatin1String("value"));
        }
    }
    return root;
}

namespace {

// The first object whose name ends in extension, parsed as a sitemap.
std::vector<TChmContentsEntry> FirstSitemap(const TChmArchive& archive, QLatin1String extension)
{
    // The first matching name decides: if it cannot be read, the result is empty and no later
    // match is tried.
    for (const std::string& path : archive.List()) {
        if (QString::fromStdString(path).endsWith(extension, Qt::CaseInsensitive)) {
            if (const std::optional<std::string> bytes = archive.Read(path))
                return ParseChmSitemap(DecodeHelpPage(*bytes));
            return {};
        }
    }
    return {};
}

} // namespace

std::vector<TChmContentsEntry> ChmContents(const TChmArchive& archive)
{
    return FirstSitemap(archive, QLatin1String(".hhc"));
}

std::vector<TChmContentsEntry> ChmIndex(const TChmArchive& archive)
{
    return FirstSitemap(archive, QLatin1String(".hhk"));
}

QString DecodeHelpPage(const std::string& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Valid only after the decoding above. The bytes E9 74 are no UTF-8, since E9 needs
    // continuation bytes, so they fall through to windows-1252 and read "ét".
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Used when Qt offers no windows-1252 decoder. Latin-1 accepts any byte, but differs for 80 to
    // 9F, where windows-1252 has the euro sign and curly quotes.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString HtmlTitle(const QString& html)
{
    static const QRegularExpression title(QStringLiteral(R"(<title[^>]*>(.*?)</title\s*>)"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(html);
    return m.hasMatch() ? DecodeEntities(m.captured(1)).simplified() : QString();
}

QString HtmlPlainText(const QString& html)
{
    static const QRegularExpression hidden(QStringLiteral(R"(<(script|style|head)\b.*?</\1\s*>|<!--.*?-->)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    // Must run before the tags are stripped, or script and style text would be left behind as
    // words.
    text.replace(hidden, QStringLiteral(" "));
    // A space keeps "one<br>two" from joining into "onetwo".
    text.replace(tag, QStringLiteral(" "));
    // Entities come last, so an escaped "&lt;b&gt;" survives as the text "<b>" and is not stripped
    // as a tag.
    return DecodeEntities(text).simplified();
}

THelpSearch::THelpSearch(const TChmArchive& archive)
{
    static const QRegularExpression page(QStringLiteral(R"(\.html?$)"), QRegularExpression::CaseInsensitiveOption);
    for (const std::string& path : archive.List()) {
        // Drops the leading "/" that List gives; Read below still gets the full path.
        const QString name = QString::fromStdString(path).mid(1);
        if (!page.match(name).hasMatch())
            continue;
        const std::optional<std::string> bytes = archive.Read(path);
        if (!bytes)
            continue;
        const QString html = DecodeHelpPage(*bytes);
        QString title = HtmlTitle(html);
        if (title.isEmpty())
            title = name;
        // The title is put in front because HtmlPlainText removes the head that holds it.
        m_topics.push_back({{name, title}, (title + u' ' + HtmlPlainText(html)).toCaseFolded()});
    }
    // Find keeps this order, so hits come out by title, ignoring case.
    std::sort(m_topics.begin(), m_topics.end(), [](const TTopic& a, const TTopic& b) {
        return a.Hit.Title.compare(b.Hit.Title, Qt::CaseInsensitive) < 0;
    });
}

std::vector<THelpSearchHit> THelpSearch::Find(const QString& words) const
{
    const QStringList wanted = words.simplified().toCaseFolded().split(u' ', Qt::SkipEmptyParts);
    std::vector<THelpSearchHit> hits;
    // Without this, all_of over no words would be true and every topic would match.
    if (wanted.isEmpty())
        return hits;
    // Each word may occur anywhere, even inside a longer one: "pump cost" finds "Cost of pumps".
    // Both sides are case-folded.
    for (const TTopic& topic : m_topics)
        if (std::all_of(wanted.begin(), wanted.end(), [&](const QString& w) { return topic.Text.contains(w); }))
            hits.push_back(topic.Hit);
    return hits;
}
