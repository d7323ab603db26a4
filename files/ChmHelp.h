// What a help viewer needs from a compiled help file beyond its bytes: the
// table of contents (the sitemap ".hhc" inside the file), a topic's text
// decoded as its author wrote it, its title and plain text, and a search
// over the text of every topic. QtCore only, so the rules are tested
// without a screen.
#pragma once

#include "ChmArchive.h"

#include <QString>

#include <string>
#include <vector>

// One line of the table of contents: the text shown and the page it opens
// (empty for a heading without a page of its own).
struct TChmContentsEntry {
    QString Name;
    QString Local;
    std::vector<TChmContentsEntry> Children;
};

// The entries of a sitemap file (".hhc"), nested as its lists are. Text
// that is no sitemap gives no entries.
std::vector<TChmContentsEntry> ParseChmSitemap(const QString& sitemap);

// The table of contents of an archive: its first ".hhc" object, parsed.
std::vector<TChmContentsEntry> ChmContents(const TChmArchive& archive);
// The keyword index of an archive: its first ".hhk" object, parsed.
std::vector<TChmContentsEntry> ChmIndex(const TChmArchive& archive);

// A page's bytes as text: UTF-8 when they are valid UTF-8, else Windows-1252
// (the code page older help pages were written in).
QString DecodeHelpPage(const std::string& bytes);

// A page's <title>, its entities decoded; empty without one.
QString HtmlTitle(const QString& html);
// A page's words as plain text: tags, scripts and styles left out, entities
// decoded, runs of white space as one blank.
QString HtmlPlainText(const QString& html);

struct THelpSearchHit {
    QString Page;  // the object path without its leading "/" ("Step_3.htm")
    QString Title; // the page's title, else its path
    bool operator==(const THelpSearchHit&) const = default;
};

// The text of every HTML topic of an archive, read once, and the topics
// that contain all of some words.
class THelpSearch {
public:
    explicit THelpSearch(const TChmArchive& archive);
    // The topics whose title or text contains every word of words (blank-
    // separated, any letter case), ordered by title. No words, no topics.
    std::vector<THelpSearchHit> Find(const QString& words) const;

private:
    struct TTopic {
        THelpSearchHit Hit;
        QString Text; // the title and the plain text, case folded
    };
    std::vector<TTopic> m_topics;
};
