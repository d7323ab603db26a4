// Fuzzes what the help window reads out of a help file's pages on arbitrary
// bytes: the decoding (UTF-8, else Windows-1252), the table of contents
// parsed from a sitemap, the title and the plain text the search uses.
// Besides crashes and undefined behaviour it stops when a contents entry
// has no name, or when a page without tags and entities does not read as its
// own text.
#include "ChmHelp.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckEntries(const std::vector<TChmContentsEntry>& entries)
{
    for (const TChmContentsEntry& entry : entries) {
        Require(!entry.Name.isEmpty());
        CheckEntries(entry.Children);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString page = DecodeHelpPage(bytes);
    Require(bytes.empty() == page.isEmpty());
    CheckEntries(ParseChmSitemap(page));
    (void)HtmlTitle(page);
    const QString text = HtmlPlainText(page);
    if (!page.contains(u'<') && !page.contains(u'&'))
        Require(text == page.simplified());
    return 0;
}
