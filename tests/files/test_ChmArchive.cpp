// The compiled-help-file reader and what the help window takes from it, on
// the help file the build compiles and on files a user could put in its
// place.
#include "ChmArchive.h"
#include "ChmHelp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <sys/stat.h>

namespace {

const std::string HelpFile = DORLIX_HELP_FILE;

// A gtest fatal assertion may only stand in a function returning void, so a help file that fails
// to open is reported by throwing; gtest turns the exception into a failure of the calling test.
// The archive is moved out of the optional because returning *archive by itself would ask for a
// copy.
TChmArchive OpenHelp()
{
    std::string reason;
    std::optional<TChmArchive> archive = TChmArchive::Open(HelpFile, reason);
    if (!archive)
        throw std::runtime_error(HelpFile + ": " + reason);
    return std::move(*archive);
}

// Flattens one level into "Name=Local" strings so a whole list compares in one step. Children are
// not visited, so nested entries need a call of their own, and an entry without a page ends in a
// bare "=".
std::vector<std::string> Names(const std::vector<TChmContentsEntry>& entries)
{
    std::vector<std::string> names;
    for (const TChmContentsEntry& e : entries)
        names.push_back(e.Name.toStdString() + "=" + e.Local.toStdString());
    return names;
}

} // namespace

TEST(ChmArchive, ListsAndReadsTheCompiledTopicsAndPictures)
{
    const TChmArchive chm = OpenHelp();
    // List gives each path with its leading "/", so the names searched for below carry it too.
    const std::vector<std::string> list = chm.List();
    for (const char* path : {"/HLP_CONTENTS.htm", "/Step_3.htm", "/help.css", "/pictures/app-fan.png", "/DORLIX5K.hhc"})
        EXPECT_NE(std::find(list.begin(), list.end(), path), list.end()) << path;
    // The compiler's own tables are not topics.
    EXPECT_TRUE(std::none_of(list.begin(), list.end(), [](const std::string& p) { return p.rfind("/#", 0) == 0; }));

    const std::optional<std::string> page = chm.Read("Step_3.htm"); // the leading "/" is optional
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("<title>Step 3: Define system</title>"), std::string::npos);
    const std::optional<std::string> png = chm.Read("/pictures/app-fan.png");
    ASSERT_TRUE(png);
    // The PNG signature holds both a CR LF and a lone LF, so matching it also shows that Read
    // returns the bytes without translating line ends.
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    EXPECT_TRUE(chm.Contains("NEW_PROJECT.htm"));
    // Contains and Read have to agree on a topic that is not there: Read gives an empty optional,
    // not an empty string that would look like a blank page.
    EXPECT_FALSE(chm.Contains("/Step_6.htm"));
    EXPECT_FALSE(chm.Read("/Step_6.htm"));
}

TEST(ChmArchive, RefusesWhatIsNoRegularCompiledHelpFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string fifo = QDir(dir.path()).filePath(QStringLiteral("fifo.chm")).toStdString();
    // Nobody opens the other end of this FIFO, so a plain blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string text = QDir(dir.path()).filePath(QStringLiteral("text.chm")).toStdString();
    {
        // The inner block ends the life of the QFile, which flushes and closes it. Without that
        // the text could still sit in its buffer when Open looks at the file below.
        QFile f(QString::fromStdString(text));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html>not compiled</html>");
    }
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {fifo, "not a regular file"}, // refused at once, never waited on
        {"/dev/zero", "not a regular file"},
        {dir.path().toStdString(), "Is a directory"},
        {dir.path().toStdString() + "/missing.chm", "No such file or directory"},
        {text, "not a compiled help file"},
    };
    for (const auto& c : cases) {
        // Declared anew for each case, so a reason left by the case before cannot satisfy the
        // comparison.
        std::string reason;
        EXPECT_FALSE(TChmArchive::Open(c.path, reason)) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
    }
}

TEST(ChmArchive, ReadsTheFileCheckedEvenWhenItsNameIsSwappedAfterwards)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("DORLIX5K.chm"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(HelpFile), path));
    std::string reason;
    std::optional<TChmArchive> chm = TChmArchive::Open(path.toStdString(), reason);
    ASSERT_TRUE(chm) << reason;
    // A folder now sits at the name; the archive still reads the file it opened.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DORLIX5K.chm")));
    EXPECT_TRUE(chm->Read("/Step_1.htm"));
}

TEST(ChmHelp, ContentsFollowTheSitemapsNesting)
{
    // The text mixes the spellings the parser has to take: tags and attributes in either case,
    // single quotes, and a value without quotes. The "text/site properties" object is no entry,
    // and the inner list belongs to the item just before it, so "Child" goes below "Start & more".
    const QString sitemap = QStringLiteral(R"(<HTML><BODY>
<OBJECT type="text/site properties"><param name="Window Styles" value="0x800025"></OBJECT>
<UL>
 <LI> <OBJECT type="text/sitemap"><param name="Name" value="Start &amp; more"><param name="Local" value="a.htm"></OBJECT>
 <UL>
  <LI> <object type='text/sitemap'><PARAM NAME=Name VALUE="Child"><param name="Local" value="b.htm#x"></object>
 </UL>
 <LI> <OBJECT type="text/sitemap"><param name="Name" value="Heading"></OBJECT>
</UL></BODY></HTML>)");
    const std::vector<TChmContentsEntry> toc = ParseChmSitemap(sitemap);
    EXPECT_EQ(Names(toc), (std::vector<std::string>{"Start & more=a.htm", "Heading="}));
    // Asserted, not merely expected, because toc[0] is read next.
    ASSERT_EQ(toc.size(), 2u);
    EXPECT_EQ(Names(toc[0].Children), (std::vector<std::string>{"Child=b.htm#x"}));
    EXPECT_TRUE(ParseChmSitemap(QStringLiteral("plain text, no lists")).empty());
}

TEST(ChmHelp, TheCompiledContentsReachEveryStepAndTheIndexItsPages)
{
    const TChmArchive chm = OpenHelp();
    const std::vector<std::string> index = Names(ChmIndex(chm));
    EXPECT_NE(std::find(index.begin(), index.end(), "Duty cycle=Step_3.htm"), index.end());
    for (const TChmContentsEntry& keyword : ChmIndex(chm))
        EXPECT_TRUE(chm.Contains(keyword.Local.toStdString())) << keyword.Name.toStdString();

    const std::vector<TChmContentsEntry> toc = ChmContents(chm);
    std::vector<QString> pages;
    // A lambda cannot name itself, so it receives itself as its first argument. The written return
    // type is needed: the recursive call stands in the body before a return type could be deduced.
    const auto walk = [&](const auto& self, const std::vector<TChmContentsEntry>& entries) -> void {
        for (const TChmContentsEntry& e : entries) {
            pages.push_back(e.Local);
            self(self, e.Children);
        }
    };
    walk(walk, toc);
    for (int step = 1; step <= 5; ++step)
        EXPECT_NE(std::find(pages.begin(), pages.end(), QStringLiteral("Step_%1.htm").arg(step)), pages.end()) << step;
}

TEST(ChmHelp, PageTextTitleAndEncoding)
{
    // The literal is split before the "e" because a hex escape takes every hex digit that follows
    // it; unsplit, "\x9fe" would be one escape too large for a char.
    EXPECT_EQ(DecodeHelpPage("Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac"), QStringLiteral(u"Größe €"));
    // Not UTF-8: the Windows code page of older pages.
    EXPECT_EQ(DecodeHelpPage("Gr\xf6\xdf" "e \x80"), QStringLiteral(u"Größe €"));

    const QString html = QStringLiteral("<html><head><title>A &amp; B</title><style>p{x}</style></head>"
                                        "<body><p>Flow&nbsp;%</p><script>var hidden;</script><!-- note -->\n<b>5&#8211;6</b></body></html>");
    // The title is read on its own and must not turn up in the plain text below, which also leaves
    // out style, script and comment. The line break between the elements becomes one blank, and
    // the numeric entity 8211 becomes the en dash in "5–6".
    EXPECT_EQ(HtmlTitle(html), QStringLiteral("A & B"));
    EXPECT_EQ(HtmlPlainText(html), QStringLiteral(u"Flow % 5–6"));
}

TEST(ChmHelp, SearchListsTheTopicsHoldingEveryWord)
{
    const TChmArchive chm = OpenHelp();
    const THelpSearch search(chm);
    // Blanks around and between the words carry no meaning, and case is ignored: the query still
    // reaches the topic with "minimum" and "head" in it.
    const std::vector<THelpSearchHit> hits = search.Find(QStringLiteral("  minimum   HEAD "));
    ASSERT_FALSE(hits.empty());
    EXPECT_NE(std::find(hits.begin(), hits.end(), THelpSearchHit{QStringLiteral("Step_3.htm"), QStringLiteral("Step 3: Define system")}),
              hits.end());
    // Every word must be in the topic, not just one of them.
    EXPECT_TRUE(search.Find(QStringLiteral("minimum zzzunknownword")).empty());
    // A query of blanks has no words, so "every word is in the topic" would hold for all topics;
    // it has to give no hits instead.
    EXPECT_TRUE(search.Find(QStringLiteral("   ")).empty());
    // Tags are no text.
    EXPECT_TRUE(search.Find(QStringLiteral("stylesheet")).empty());
}
