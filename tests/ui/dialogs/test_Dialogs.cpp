// The small dialogs of the program, clicked as a user would: the
// application select starting projects through the real session, the project
// information of a real project printed to a PDF file, the company logo with
// real picture files and the setup taking it back, the busy message and the
// calculator window.
#include "ModalClicks.h"
#include "AppSelectDialog.h"
#include "CLogo.h"
#include "Calcu.h"
#include "ProgramModel.h"
#include "ProjInfo.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"
#include "WXMessage.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

// QStringLiteral joins the two pieces at compile time, so DORLIX_DATA_DIR has to be a string
// literal.
const QString Examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");

// The program without its main window: the real session with the real
// dialogs of this library, message boxes and file dialogs answered from queues.
struct TProgram {
    // The members are built in this order and destroyed in reverse. The model comes last because
    // it is given the others, which must exist before it and outlive it.
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    TAppSel2 appSelect;
    TSnapshotOptionsStore store{false};
    TProgramModel model;

    explicit TProgram(TFeatureQuery featureDisabled = {})
        : model(QLocale::c(), store, Inv_Array{},
                TProgramServices{dialogs, files, appSelect, nullptr, std::move(featureDisabled)})
    {
        // Does what the main window's first display would do, so a test gets a session that is
        // ready for use.
        model.Session().LifeCycle().FirstDisplay({});
    }
    TProjectSession& Session() { return model.Session(); }
};


// A missing control ends the whole run through qFatal, with its name, so callers get a reference
// and need no null check. A control of that name but of another class than T counts as missing
// too.
template <class T = QWidget>
T& Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    if (!child)
        qFatal("no control %s", name);
    return *child;
}

// Sends a real mouse press and release to the middle of the control. Unlike a click made in code
// it also works on pictures, and a disabled control ignores it, which some tests rely on.
void Click(QWidget& parent, const char* name)
{
    QTest::mouseClick(&Child(parent, name), Qt::LeftButton);
}

// The selection frame lies around the picture, and nowhere else.
bool FrameHugs(QWidget& dialog, const char* picture)
{
    auto& frame = Child<QFrame>(dialog, "shpSele");
    QWidget& p = Child(dialog, picture);
    // The picture may lie inside other widgets, so its place is mapped into the dialog. The
    // frame's geometry is used as it is, which holds as long as the frame is a direct child of the
    // dialog.
    const QRect place(p.mapTo(&dialog, QPoint(0, 0)), p.size());
    const QRect f = frame.geometry();
    // For a picture of 100 by 80 the frame must enclose it and stay below 120 by 100, so a frame
    // around a neighbouring picture or the whole row does not pass.
    return frame.isVisible() && f.contains(place) && f.width() < place.width() + 20 && f.height() < place.height() + 20;
}

QString LabelText(QWidget& parent, const char* name)
{
    return Child<QLabel>(parent, name).text();
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this first and skips the other tests if it fails, as several of them write
    // files into the folder.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // ---- application select ----

    void StartWithoutAClickStartsASingleSystemFanProject()
    {
        TProgram program;
        QStringList list;
        // Starts with the value that fails the test, so clicks that never got as far as reading
        // the frame do not pass unnoticed.
        bool frameShown = true;
        // The clicks are set up before NewProject, which blocks while its dialog is open. A failed
        // check in them leaves just this lambda, so what was seen is kept outside and checked once
        // the dialog has closed.
        WhenModal([&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Torveld Enervisor"));
            auto& select = Child<QComboBox>(d, "SystemSelect");
            QVERIFY(!select.isVisible());
            for (int i = 0; i < select.count(); ++i)
                list << select.itemText(i);
            frameShown = Child(d, "shpSele").isVisible();
            Click(d, "BitBtn1");
        });
        QVERIFY(program.Session().LifeCycle().NewProject());
        QCOMPARE(list, (QStringList{"Fan", "Pump", "Cooling Tower"}));
        QVERIFY(!frameShown);
        QVERIFY(program.Session().ProjectStatus().ProjectActive());
        QCOMPARE(program.Session().ProjectStatus().ProjectType(), 0);
        QCOMPARE(program.Session().State().SelectedApplicationType, 0);
        // The choice has to reach three places: the project's type, the session's state and the
        // form's own field.
        QCOMPARE(program.model.Fields().AppType.SelectedId(-1), 0);
    }

    void AfterTheMultiSystemPictureStartStaysDisabledUntilATypeIsClicked()
    {
        TProgram program;
        WhenModal([&](QDialog& d) {
            QVERIFY(Child(d, "BitBtn1").isEnabled());
            Click(d, "imgMultiSystem");
            QVERIFY(!Child(d, "BitBtn1").isEnabled());
            QVERIFY(FrameHugs(d, "imgMultiSystem"));
            // Escape cancels the dialog, so NewProject reports false and no project becomes
            // active.
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QVERIFY(!program.Session().LifeCycle().NewProject());
        QVERIFY(!program.Session().ProjectStatus().ProjectActive());

        // The second dialog belongs to the same program, so it is expected to open with the
        // multi-system choice of the cancelled one, frame and disabled start button included.
        bool disabledOnReopen = false, framedOnReopen = false;
        WhenModal([&](QDialog& d) {
            disabledOnReopen = !Child(d, "BitBtn1").isEnabled();
            framedOnReopen = FrameHugs(d, "imgMultiSystem");
            Click(d, "BitBtn1"); // disabled: nothing happens
            QVERIFY(d.isVisible());
            Click(d, "imgPump");
            QVERIFY(Child(d, "BitBtn1").isEnabled());
            QVERIFY(FrameHugs(d, "imgPump"));
            QCOMPARE(Child<QComboBox>(d, "SystemSelect").currentText(), QStringLiteral("Pump"));
            Click(d, "BitBtn1");
        });
        QVERIFY(program.Session().LifeCycle().NewProject());
        QVERIFY(disabledOnReopen);
        QVERIFY(framedOnReopen);
        // Choosing a type after the multi-system picture leads back to a single-system project.
        // Pump is the second entry of the type list, hence 1.
        QCOMPARE(program.Session().ProjectStatus().ProjectType(), 0);
        QCOMPARE(program.Session().State().SelectedApplicationType, 1);
    }

    // Every choice by keyboard alone: Tab walks the pictures and the start
    // buttons (a dotted frame shows which picture has the focus), Space or
    // Enter chooses a picture or presses a button.
    void EveryPictureIsChosenByKeyboard()
    {
        const Qt::Key tab = Qt::Key_Tab, space = Qt::Key_Space, enter = Qt::Key_Return;
        // The keys start from the fan picture. In the first case Tab moves to the pump, Space
        // chooses it, two more Tabs pass the cooling tower and reach the start button, and Space
        // presses it. A new control in the tab order changes these counts. An application type of
        // -1 is not compared.
        const struct {
            std::vector<Qt::Key> keys;
            int projectType, applicationType;
        } cases[] = {
            {{tab, space, tab, tab, space}, 0, 1},         // pump
            {{tab, tab, enter, tab, enter}, 0, 2},         // cooling tower
            {{tab, space, tab, tab, tab, tab, space, tab, space}, 1, -1}, // several systems
        };
        for (const auto& c : cases) {
            TProgram program;
            bool focusShown = false;
            WhenModal([&](QDialog& d) {
                // Keyboard focus is settled only once the window is active, and without that the
                // first Tab would start from an unknown place.
                QVERIFY(QTest::qWaitForWindowActive(&d));
                QCOMPARE(d.focusWidget(), &Child(d, "imgFan"));
                for (const Qt::Key key : c.keys) {
                    // Goes to whatever has the focus at that moment, since a Tab moves it between
                    // two keys.
                    QTest::keyClick(d.focusWidget(), key);
                    // The last key closes the dialog, so its visibility is asked first. Labels are
                    // the pictures here; buttons are left out. The flag stays set once a picture
                    // was seen with the dotted frame around it, so one sighting per case is
                    // enough.
                    if (QWidget* focus = d.focusWidget(); d.isVisible() && qobject_cast<QLabel*>(focus))
                        focusShown |= Child(d, "shpFocus").isVisible() &&
                                      Child(d, "shpFocus").geometry().contains(
                                          QRect(focus->mapTo(&d, QPoint(0, 0)), focus->size()));
                }
            });
            QVERIFY(program.Session().LifeCycle().NewProject());
            QVERIFY(focusShown);
            QCOMPARE(program.Session().ProjectStatus().ProjectType(), c.projectType);
            if (c.applicationType >= 0)
                QCOMPARE(program.Session().State().SelectedApplicationType, c.applicationType);
        }
    }

    void WithEveryTypeSwitchedOffOnlyTheMultiSystemStartLeaves()
    {
        // Three more features are reported as disabled and the other numbers keep their usual
        // answer. Together the three leave the type list empty.
        TProgram program([](int n) { return n == 12 || n == 32 || n == 6 || FeatureDisabled(n); });
        bool stayedOpen = false;
        WhenModal([&](QDialog& d) {
            QCOMPARE(Child<QComboBox>(d, "SystemSelect").count(), 0);
            Click(d, "imgFan");
            Click(d, "BitBtn1");
            // Read before the multi-system start is clicked, as that closes the dialog. It shows
            // that neither the fan picture nor the single-system start did anything.
            stayedOpen = d.isVisible();
            Click(d, "BitBtn2");
        });
        QVERIFY(program.Session().LifeCycle().NewProject());
        QVERIFY(stayedOpen);
        QCOMPARE(program.Session().ProjectStatus().ProjectType(), 1);
        // With several systems the project has no application type of its own, which the session
        // shows as -1.
        QCOMPARE(program.Session().State().SelectedApplicationType, -1);
    }

    void HelpAsksForTheNewProjectTopic()
    {
        TAppSel2 dialog;
        QSignalSpy help(&dialog, &TAppSel2::HelpRequested);
        Click(dialog, "btnHelp");
        QCOMPARE(help.size(), 1);
        // The first index picks the signal's first emission, the second its first argument. The
        // dialog does not have to be shown for this.
        QCOMPARE(help.at(0).at(0).toString(), QStringLiteral("NEW_PROJECT"));
    }

    // ---- project information ----

    void ProjectInformationShowsTheSessionsTextsAndPrintsOnePage()
    {
        TProgram program;
        QVERIFY(program.Session().LifeCycle().OpenProjectFile(Examples + "plant.DRLX5KProj", false));
        // Fills the result cells that the project information reads on the next line.
        program.Session().Calculation().PrepareCalculation();
        const auto info = program.Session().ProjectStatus().ProjectInformationDialog(program.model.Results().Cells, "lbs");
        QVERIFY(info);
        // Rules out empty texts and the "<NA>" placeholder first; otherwise the labels below could
        // match without showing a figure.
        QVERIFY(!info->PresentUsage.isEmpty() && info->PresentUsage != "<NA>");
        QVERIFY(!info->Payback.isEmpty() && info->Payback != "<NA>");

        TProjectInfo dialog;
        dialog.SetInformation(*info);
        // Pairs a label's name with its text. Most texts come from the session's information, and
        // the fixed ones are what this example plant must give, such as its 5 systems.
        const std::pair<const char*, QString> shown[] = {
            {"lblProject_Valu", info->Project},           {"lblContact_Valu", info->Contact},
            {"lblTitle_Valu", info->Title},               {"lblCompany_Valu", info->Company},
            {"lblProjectKind_Valu", "Multi System Project"}, {"lblDefinedSystems_Valu", "5"},
            {"lblEnergyPresent_Valu", info->PresentUsage}, {"lblEnergyDrive_Valu", info->DriveUsage},
            {"lblEnergySavings_Valu", info->EnergySavings}, {"lblCo2Present_Valu", info->PresentCo2},
            {"lblCo2Drive_Valu", info->DriveCo2},         {"lblCo2Savings_Valu", info->Co2Savings},
            {"lblPayback_Valu", info->Payback},           {"lblEnergyPresentTitle", "Present System"},
            {"lblCo2DriveTitle", "Drive System"},         {"lblCarbonNote", info->CarbonNote},
            {"lblWeightNote", "lbs"}};
        // The label's name is the failure message, since one line checks them all.
        for (const auto& [name, text] : shown)
            QVERIFY2(LabelText(dialog, name) == text, name);

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = dir.filePath("information.pdf");
        printer.setOutputFileName(pdf);
        dialog.show();
        QVERIFY(dialog.PrintTo(printer));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        int pages = 0;
        // Counts the page objects in the PDF's raw bytes. The look-ahead leaves out "/Type
        // /Pages", the node that holds the pages, so one printed page gives 1 and not 2. Latin-1
        // turns each byte into one character, so binary parts do no harm.
        for (auto m = QRegularExpression("/Type\\s*/Page(?!s)").globalMatch(QString::fromLatin1(bytes)); m.hasNext(); m.next())
            ++pages;
        QCOMPARE(pages, 1);
        // An image object in the file shows that the page contains a picture and not just text.
        QVERIFY(bytes.contains("/Subtype /Image"));
    }

    void ProjectInformationOfAProjectWithoutSystems()
    {
        TProgram program;
        // Starting as a multi-system project straight away gives a project that has no systems
        // yet.
        WhenModal([](QDialog& d) { Click(d, "BitBtn2"); });
        QVERIFY(program.Session().LifeCycle().NewProject());
        const auto info = program.Session().ProjectStatus().ProjectInformationDialog(program.model.Results().Cells, "lbs");
        QVERIFY(info);
        TProjectInfo dialog;
        dialog.SetInformation(*info);
        // There is nothing to add up, so the figures read "<NA>" and not zero, which would look
        // like a result.
        for (const char* name : {"lblEnergyPresent_Valu", "lblEnergyDrive_Valu", "lblEnergySavings_Valu",
                                 "lblCo2Present_Valu", "lblCo2Drive_Valu", "lblCo2Savings_Valu", "lblPayback_Valu"})
            QVERIFY2(LabelText(dialog, name) == "<NA>", name);
        QCOMPARE(LabelText(dialog, "lblProjectKind_Valu"), QStringLiteral("<Not Defined>"));
        QCOMPARE(LabelText(dialog, "lblEnergyPresentTitle"), QString());
        QCOMPARE(LabelText(dialog, "lblCarbonNote"), QString());

        QSignalSpy help(&dialog, &TProjectInfo::HelpRequested);
        Click(dialog, "btnHelp");
        QCOMPARE(help.at(0).at(0).toString(), QStringLiteral("Project_Information"));
    }

    // ---- company logo ----

    void ALogoThatIsNoPictureIsWarnedAboutAndNotHandedBack()
    {
        TQtSessionDialogs dialogs;
        TQtFileDialogs files;
        TCLg logo(dialogs, files);
        const QString notAPicture = dir.filePath("logo.jpg");
        QFile text(notAPicture);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // The name ends in .jpg but the content is text, so a check of the extension alone would
        // not be enough to pass.
        text.write("not a picture");
        text.close();

        // The answer is queued before the dialog opens, because the warning asks for it while the
        // dialog is being worked on.
        dialogs.QueueAnswers({TSessionButton::Ok});
        bool boxEmpty = false;
        WhenModal([&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Company Logo"));
            boxEmpty = Child<QLabel>(d, "imgLogo").pixmap().isNull();
            Click(d, "btnOK");
        });
        // "OK" was clicked, yet no file name comes back: the caller sees the same result as after
        // a cancel and keeps what it had.
        QCOMPARE(logo.Execute(notAPicture), std::nullopt);
        QVERIFY(boxEmpty);
        QVERIFY(logo.Picture().isNull());
        // Comparing the whole list also proves that the warning came once and not again on "OK".
        QCOMPARE(dialogs.Shown(), (std::vector<TShownBox>{{"Invalid graphic format, company logo not loaded.",
                                                           TSessionMessageKind::Warning, {TSessionButton::Ok}}}));
    }

    // A FIFO chosen as the logo is no picture: it is warned about at once
    // instead of the dialog waiting for a writer that never comes.
    void AFifoChosenAsTheLogoIsWarnedAboutWithoutWaiting()
    {
        TQtSessionDialogs dialogs;
        TQtFileDialogs files;
        TCLg logo(dialogs, files);
        const QString fifo = dir.filePath("logo.fifo");
        // Opening a FIFO for reading normally blocks until something opens it for writing. Nothing
        // does so here, so a dialog that simply opened the file would hang the test. encodeName
        // gives the path as the bytes the system call needs.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        // Two separate queues: the file dialog answers with the FIFO, then the message box for the
        // warning with "Ok".
        files.QueueAnswer(fifo);
        dialogs.QueueAnswers({TSessionButton::Ok});
        WhenModal([&](QDialog& d) {
            Click(d, "btnSelectFile");
            Click(d, "btnOK");
        });
        QCOMPARE(logo.Execute(QString()), std::nullopt);
        QVERIFY(logo.Picture().isNull());
        QCOMPARE(dialogs.Shown(), (std::vector<TShownBox>{{"Invalid graphic format, company logo not loaded.",
                                                           TSessionMessageKind::Warning, {TSessionButton::Ok}}}));
    }

    void TheSetupTakesBackALogoChosenInTheDialog()
    {
        TProgram program;
        // Shares the program's answer queues, so the requests and boxes can be read from the
        // program afterwards.
        TCLg logo(program.dialogs, program.files);
        const QString picture = dir.filePath("torveld.png");
        QImage image(400, 100, QImage::Format_ARGB32);
        image.fill(Qt::darkBlue);
        QVERIFY(image.save(picture));

        program.files.QueueAnswer(picture);
        bool boxShowsIt = false;
        WhenModal([&](QDialog& d) {
            Click(d, "btnSelectFile");
            boxShowsIt = !Child<QLabel>(d, "imgLogo").pixmap().isNull();
            Click(d, "btnOK");
        });
        TMultipModel& setup = program.model.Setup();
        // The setup passes its current logo name to the function and takes over the name that
        // comes back, so it needs to know nothing of the dialog.
        setup.SelectLogo([&](const QString& current) { return logo.Execute(current); });
        QVERIFY(boxShowsIt);
        // The picture handed on keeps its full size of 400 by 100, whatever size the box in the
        // dialog shows it at.
        QCOMPARE(logo.Picture().size(), QSize(400, 100));
        QCOMPARE(setup.LogoFileN.Text, picture);
        QCOMPARE(program.files.Requests().at(0).Filter, LogoFileFilter);

        // Shown again with that logo, "&Cancel" keeps the setup's name.
        WhenModal([&](QDialog& d) {
            QVERIFY(!Child<QLabel>(d, "imgLogo").pixmap().isNull());
            QCOMPARE(Child<QLabel>(d, "lblFileName").text(), QStringLiteral("torveld.png"));
            Click(d, "btnCancel");
        });
        // A cancel gives nullopt, which is different from an empty name and tells the caller to
        // change nothing.
        QCOMPARE(logo.Execute(picture), std::nullopt);
        // Covers both times the dialog was shown: a readable picture brings up no message.
        QVERIFY(program.dialogs.Shown().empty());
    }

    // ---- busy message ----

    void BusyMessageShowsItsTextOnAWhiteFramedWindow()
    {
        TWXMsg message;
        // The text a new message has before DisplayMessage replaces it.
        QCOMPARE(message.Text(), QStringLiteral("Initializing, please wait..."));
        message.DisplayMessage(QStringLiteral("Checking for updates, please wait..."));
        QVERIFY(message.isVisible());
        QCOMPARE(message.size(), QSize(374, 52));
        QCOMPARE(message.Text(), QStringLiteral("Checking for updates, please wait..."));
        QVERIFY(message.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(message.windowFlags().testFlag(Qt::FramelessWindowHint));
        const QImage shot = message.grab().toImage();
        const QColor frame(0x00, 0x56, 0xB9);
        // In a window of 374 by 52 the last pixel is at (373, 51). The points lie on the outermost
        // line and on the one next to it, so the frame is at least two pixels wide, while (3, 3)
        // must already be white. The positions match the picture's pixels at a scale factor of 1.
        for (const QPoint p : {QPoint(0, 0), QPoint(1, 26), QPoint(373, 51), QPoint(200, 50), QPoint(372, 1)})
            QCOMPARE(shot.pixelColor(p), frame);
        QCOMPARE(shot.pixelColor(3, 3), QColor(Qt::white));
        message.HideMessage();
        QVERIFY(!message.isVisible());
    }

    // ---- calculator ----

    void CalculatorButtonsAndKeyboard()
    {
        QWidget mainWindow;
        mainWindow.setGeometry(100, 100, 900, 700);
        mainWindow.show();
        TCalculatorForm calc;
        calc.ShowOver(mainWindow);
        QVERIFY(calc.isVisible());
        // Since the window is not modal, the test can click in it directly, without WhenModal.
        QVERIFY(!calc.isModal());
        QCOMPARE(calc.windowTitle(), QStringLiteral("Calculator"));
        QCOMPARE(calc.size(), QSize(248, 253));
        // Centred, give or take the frame the window system adds.
        QVERIFY((calc.geometry().center() - mainWindow.geometry().center()).manhattanLength() <= 8);

        // 12.5 * 4 = 50. The decimal point is part of the sum, so a lost one would give 500.
        for (const char* key : {"btn1", "btn2", "btnPoint", "btn5", "btnMultiply", "btn4", "btnEquals"})
            Click(calc, key);
        QCOMPARE(calc.Display(), QStringLiteral("50"));
        // The stored 50 is recalled at the end of this test, after an error and a clear, which
        // must both leave the memory alone.
        Click(calc, "btnMS");
        QCOMPARE(LabelText(calc, "lblMemory"), QStringLiteral("M"));

        // Typed to the window itself and not to a button. The 7 has to start a new number after
        // the finished result, not extend it to 507.
        QTest::keyClicks(&calc, "7/0");
        QTest::keyClick(&calc, Qt::Key_Return);
        QCOMPARE(calc.Display(), QStringLiteral("Cannot divide by zero"));
        QTest::keyClick(&calc, Qt::Key_Escape); // clears, the window stays
        QCOMPARE(calc.Display(), QStringLiteral("0"));
        QVERIFY(calc.isVisible());
        // Backspace turns 123 into 12, and the recalled 50 then makes 62.
        QTest::keyClicks(&calc, "123");
        QTest::keyClick(&calc, Qt::Key_Backspace);
        QTest::keyClicks(&calc, "+");
        Click(calc, "btnMR");
        QTest::keyClicks(&calc, "=");
        QCOMPARE(calc.Display(), QStringLiteral("62"));
    }

private:
    // Shared by the tests of this class, so their file names have to differ. The folder and its
    // files are removed when the object is destroyed.
    QTemporaryDir dir;
};

QTEST_MAIN(TestDialogs)
#include "test_Dialogs.moc"
