// The help's rules without a screen: which file is the help file, which page
// a topic is, which topic each page asks for, and that the compiled help file
// holds every topic the program can ask for.
#include "ChmArchive.h"
#include "HelpTopics.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(HelpTopics, EveryTopicTheProgramAsksForIsInTheCompiledHelpFile)
{
    std::string reason;
    const std::optional<TChmArchive> chm = TChmArchive::Open(DORLIX_HELP_FILE, reason);
    ASSERT_TRUE(chm) << reason;
    const QStringList topics = HelpTopics::All();
    EXPECT_EQ(topics.size(), 9);
    for (const QString& topic : topics) {
        const QString page = THelpFile::TopicPage(topic);
        const std::optional<std::string> bytes = chm->Read(page.toStdString());
        EXPECT_TRUE(bytes && bytes->find("<title>") != std::string::npos) << page.toStdString();
    }
}

TEST(HelpTopics, TopicOfEachPage)
{
    const struct {
        int index;
        const char* topic;
    } steps[] = {{0, "Step_1"}, {1, "Step_2"}, {2, "Step_3"}, {3, "Step_4"}, {4, "Step_5"}, {-1, "contents"}, {5, "contents"}};
    for (const auto& s : steps)
        EXPECT_EQ(HelpTopics::ForStepPage(s.index), QLatin1String(s.topic)) << s.index;
    EXPECT_EQ(HelpTopics::ForView(TMainView::StepPages, 2), QStringLiteral("Step_3"));
    EXPECT_EQ(HelpTopics::ForView(TMainView::Introduction, 2), QStringLiteral("NEW_PROJECT"));
    EXPECT_EQ(HelpTopics::ForView(TMainView::MainMenu, 0), QStringLiteral("HLP_CONTENTS"));
}

TEST(HelpFile, TopicPageReplacesOrAddsTheExtension)
{
    const struct {
        const char* topic;
        const char* page;
    } cases[] = {{"Step_1", "Step_1.htm"},
                 {"x.html", "x.htm"},
                 {"Step_2.htm", "Step_2.htm"},
                 {"a.b.txt", "a.b.htm"},
                 {"folder.v2/page", "folder.v2/page.htm"},
                 {"page.htm#anchor", "page.htm"}};
    for (const auto& c : cases)
        EXPECT_EQ(THelpFile::TopicPage(QString::fromLatin1(c.topic)), QLatin1String(c.page)) << c.topic;
}

TEST(HelpFile, TheNameAlwaysResolvesInTheProgramFolder)
{
    const QString folder = QStringLiteral("/opt/dorlix/share");
    for (const char* value : {"DORLIX5K", "DORLIX5K.exe", "/elsewhere/bin/DORLIX5K.hlp", "sub/DORLIX5K.chm"})
        EXPECT_EQ(THelpFile::ChmPath(folder, QString::fromLatin1(value)), QStringLiteral("/opt/dorlix/share/DORLIX5K.chm"))
            << value;
}

TEST(HelpFile, OnlyARegularFileBecomesTheHelpFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString chm = QDir(dir.path()).filePath(QStringLiteral("DORLIX5K.chm"));

    THelpFile help(dir.path());
    help.SetChmFile(QStringLiteral("DORLIX5K"));
    EXPECT_TRUE(help.GetChmFile().isEmpty()); // no file: no help file

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DORLIX5K.chm")));
    help.SetChmFile(QStringLiteral("DORLIX5K"));
    EXPECT_TRUE(help.GetChmFile().isEmpty()); // a folder of that name is no help file
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("DORLIX5K.chm")));

    ASSERT_TRUE(QFile::copy(QStringLiteral(DORLIX_HELP_FILE), chm));
    help.SetChmFile(QStringLiteral("/usr/bin/DORLIX5K.exe"));
    EXPECT_EQ(help.GetChmFile(), chm);

    // A name without its file leaves the help file as it was.
    help.SetChmFile(QStringLiteral("OTHER"));
    EXPECT_EQ(help.GetChmFile(), chm);
}
