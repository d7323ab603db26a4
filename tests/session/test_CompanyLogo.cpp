// The company-logo dialog's state on real files in a temporary folder, with
// a picture box that really decodes them: what is loaded, what is warned
// about and which name goes back to the program setup.
#include "CompanyLogo.h"
#include "ScriptedDialogs.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

// Runs a TCompanyLogoModel through Show, SelectFileClick, OkClick and CancelClick, and checks the
// name that Result gives back. The fixture hands the model a scripted message box, a queue of
// file-dialog answers and a callback that decodes the named file into box. The tests therefore see
// the model's effects in three places: box, the recorded warnings and the recorded file requests.
// Each test queues its answers before the click that uses them, and Result is read after OK or
// Cancel.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class TQueuedFileDialogs : public IFileDialogs {
public:
    std::deque<std::optional<QString>> Answers;
    std::vector<TFileDialogRequest> Requests;
    std::optional<QString> OpenFile(const TFileDialogRequest& r) override
    {
        Requests.push_back(r);
        std::optional<QString> a;
        // An empty queue answers nullopt, the same as a cancelled dialog, so a click without a
        // queued answer chooses no file.
        if (!Answers.empty()) {
            a = std::move(Answers.front());
            Answers.pop_front();
        }
        return a;
    }
    std::optional<QString> SaveFile(const TFileDialogRequest&) override { return std::nullopt; }
};

class CompanyLogoTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    TQueuedFileDialogs files;
    QImage box; // what the picture box shows
    // Declared after dialogs, files and box, since it is built from the first two and its callback
    // writes the third. The callback returns false for an empty name as well as for a file that
    // QImage can't decode.
    TCompanyLogoModel logo{dialogs, files, [this](const QString& name) {
                               box = name.isEmpty() ? QImage() : QImage(name);
                               return !box.isNull();
                           }};
    QString picture, notAPicture;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        picture = dir.filePath("logo.bmp");
        QImage image(250, 100, QImage::Format_RGB32);
        image.fill(QColor(0, 86, 185));
        ASSERT_TRUE(image.save(picture));
        notAPicture = dir.filePath("notes.jpg");
        QFile text(notAPicture);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // The text reaches the disk when the QFile is destroyed at the end of SetUp, before a test
        // body reads it.
        text.write("Torveld company logo, drawn later\n");
    }

    std::vector<TShownMessage> Warning() const
    {
        // Compared with the whole list, so a second box would fail the test too.
        return {{InvalidLogoText, TSessionMessageKind::Warning, {TSessionButton::Ok}}};
    }
};

TEST_F(CompanyLogoTest, TheHandedOverPictureIsShownAndGivenBackOnOk)
{
    logo.Show(picture);
    EXPECT_TRUE(logo.Loaded());
    EXPECT_EQ(box.size(), QSize(250, 100));
    logo.OkClick();
    EXPECT_EQ(logo.Result(), picture);
    EXPECT_TRUE(dialogs.Shown.empty());

    // Shown again, the flags start cleared: closing with "&Cancel" gives nothing back.
    logo.Show(picture);
    EXPECT_FALSE(logo.Accepted());
    logo.CancelClick();
    EXPECT_EQ(logo.Result(), std::nullopt);
}

TEST_F(CompanyLogoTest, AFileThatIsNoPictureIsWarnedAboutAndNotGivenBack)
{
    logo.Show(notAPicture);
    EXPECT_EQ(dialogs.Shown, Warning());
    EXPECT_TRUE(box.isNull());
    EXPECT_FALSE(logo.Loaded());
    logo.OkClick();
    EXPECT_EQ(logo.Result(), std::nullopt);

    // Chosen in the dialog after a picture had loaded: the box empties too.
    dialogs.Shown.clear();
    logo.Show(picture);
    files.Answers = {notAPicture};
    logo.SelectFileClick();
    EXPECT_EQ(dialogs.Shown, Warning());
    EXPECT_TRUE(box.isNull());
    // The rejected name stays in FileName, yet OK gives nothing back.
    EXPECT_EQ(logo.FileName(), notAPicture);
    logo.OkClick();
    EXPECT_EQ(logo.Result(), std::nullopt);
}

TEST_F(CompanyLogoTest, AMissingOrEmptyNameEmptiesTheBoxWithoutAWord)
{
    for (const QString& name : {QString(), dir.filePath("gone.bmp"), dir.path()}) {
        // Filled beforehand, so a null box afterwards proves that Show emptied it.
        box = QImage(4, 4, QImage::Format_RGB32);
        logo.Show(name);
        EXPECT_TRUE(box.isNull()) << name.toStdString();
        logo.OkClick();
        EXPECT_EQ(logo.Result(), std::nullopt);
    }
    EXPECT_TRUE(dialogs.Shown.empty());
}

TEST_F(CompanyLogoTest, SelectFileAsksInTheLogosFolderAndCancelRestoresTheName)
{
    const QString other = dir.filePath("other.bmp");
    // Both files hold the same picture, so only the names tell them apart.
    ASSERT_TRUE(QFile::copy(picture, other));
    logo.Show(picture);
    files.Answers = {std::nullopt, other};
    logo.SelectFileClick(); // cancelled: nothing changes
    EXPECT_EQ(logo.FileName(), picture);
    EXPECT_TRUE(logo.Loaded());
    logo.SelectFileClick();
    EXPECT_EQ(logo.FileName(), other);
    // The cancelled click counts as well; the size is asserted because Requests[0] is read next.
    ASSERT_EQ(files.Requests.size(), 2u);
    EXPECT_EQ(files.Requests[0].Filter, LogoFileFilter);
    EXPECT_EQ(files.Requests[0].InitialFolder, dir.path());

    logo.CancelClick();
    EXPECT_EQ(logo.FileName(), picture);
    EXPECT_EQ(logo.Result(), std::nullopt);

    logo.Show(picture);
    files.Answers = {other};
    logo.SelectFileClick();
    logo.OkClick();
    EXPECT_EQ(logo.Result(), other);
}

} // namespace
