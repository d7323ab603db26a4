// The links' actions through a stand-in desktop opener first on PATH: the
// feedback question and form, the maker's pages from the settings, and the
// literature documents of the program folder (present, missing, or a name
// taken by a folder or a FIFO).
#include "LinkActions.h"
#include "ScriptedDialogs.h"
#include "SnapshotOptionsStore.h"
#include "StandInOpener.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

const QString Marker = QStringLiteral("marker:nothing-before-this");

class LinkActionsTest : public ::testing::Test {
protected:
    TStandInOpener opener;
    QTemporaryDir programFolder;
    TSnapshotOptionsStore store{false};
    TScriptedDialogs dialogs;
    TLinkActions links{store, dialogs, programFolder.path()};

    // What was opened up to a marker the test opens last: a wrong open
    // started before it shows up in front of it.
    QStringList OpenedThenMarker()
    {
        EXPECT_TRUE(OpenWithDesktop(Marker));
        return opener.Opened(1);
    }
    void WriteDocument(const QString& name)
    {
        QFile file(QDir(programFolder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
};

TEST_F(LinkActionsTest, FeedbackCancelledOpensNothing)
{
    dialogs.Answers = {TSessionButton::Cancel};
    EXPECT_FALSE(links.SubmitFeedback());
    const TShownMessage question{
        "Click \"Ok\" to Submit comments, suggestion or bugs via web feedback form (Internet access required).",
        TSessionMessageKind::Confirmation,
        {TSessionButton::Ok, TSessionButton::Cancel}};
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>{question});
    EXPECT_EQ(OpenedThenMarker(), QStringList{Marker});
}

TEST_F(LinkActionsTest, FeedbackOkOpensTheFormWithItsBlanks)
{
    store.WriteString("LINKS", "FEEDBACKHOST", "https://forms.example");
    dialogs.Answers = {TSessionButton::Ok};
    EXPECT_TRUE(links.SubmitFeedback());
    // One argument, exactly as built: the blanks reach the opener as blanks.
    EXPECT_EQ(opener.Runs(1), QList<QStringList>{{"https://forms.example/TorveldForm/drivesfeedback/software"
                                                  "?ver=2.2.0.8&type=Enervisor - Medium Voltage"}});
}

TEST_F(LinkActionsTest, AnAddressGoesToTheOpenerAsItStands)
{
    // An address that looks like an option stays the opener's argument.
    EXPECT_TRUE(links.OpenAddress("--help"));
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_EQ(opener.Opened(1), QStringList{"--help"});
    EXPECT_FALSE(links.OpenAddress({}));
}

TEST_F(LinkActionsTest, DocumentsAreLookedUpInTheProgramFolder)
{
    ASSERT_EQ(LiteratureDocuments().size(), 3u);
    const char* files[] = {"BL.TQ5000.01.pdf", "BL.TQ5000.02.pdf", "BL.TQ5000.03.pdf"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(links.DocumentPath(i), programFolder.path() + "/" + files[i]);
    EXPECT_EQ(links.DocumentPath(3), QString());

    WriteDocument("BL.TQ5000.01.pdf");
    EXPECT_TRUE(links.OpenDocument(0));
    EXPECT_TRUE(dialogs.Shown.empty());
    EXPECT_EQ(opener.Opened(1), QStringList{programFolder.path() + "/BL.TQ5000.01.pdf"});
}

// A missing brochure, or its name taken by a folder or a FIFO: the message,
// and nothing goes to the opener (a viewer would wait on a FIFO for ever).
TEST_F(LinkActionsTest, WhatIsNoDocumentIsNotOpened)
{
    EXPECT_FALSE(links.OpenDocument(1)); // missing
    ASSERT_TRUE(QDir(programFolder.path()).mkdir("BL.TQ5000.02.pdf"));
    EXPECT_FALSE(links.OpenDocument(1));
    ASSERT_EQ(mkfifo(QFile::encodeName(links.DocumentPath(2)).constData(), 0600), 0);
    EXPECT_FALSE(links.OpenDocument(2));
    EXPECT_FALSE(links.OpenDocument(-1));

    const TShownMessage notFound{"Unable to locate document.", TSessionMessageKind::Plain, {TSessionButton::Ok}};
    EXPECT_EQ(dialogs.Shown, std::vector<TShownMessage>(4, notFound));
    EXPECT_EQ(OpenedThenMarker(), QStringList{Marker});
}

} // namespace
