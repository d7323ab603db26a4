// The drive information window offscreen over the real program model: what a
// showing lays out for small catalogs with drawings written by the test, the
// window reused with other units and another drive, drawings that are no
// picture, printing to a PDF read back with poppler, and the system
// editor's "Information" button in the main window.
#include "DriveInfo.h"
#include "FanForm.h"
#include "ModalClicks.h"
#include "TestProgram.h"
#include "ToolOutput.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

// Two drives: a small one without a second set of dimensions, with notes 2
// and 5 of four notes and no drawing; a large one with every dimension and
// a drawing of 700 x 300 pixels.
const char* const TwoDrives = "[units]\ndim=in\nwgt=lb\npwr=hp\n"
                              "[information]\ndst=CatalogNumber,Motor_Voltage,Motor_Power,Motor_Fla,"
                              "Drive_MotorEfficiency,Motor_Rpm,Height1,Width1,Depth1,Height2,Width2,Depth2,Weight,"
                              "NemaFrame,Note,Note,DrawingFilename\n"
                              "[drives]\n"
                              "dst=TQ-SMALL,4160,1000,120,96.5,1790,104,118,48,0,0,0,8050,,2,5,\n"
                              "dst=TQ-LARGE,4160,1000,120,96.5,1790,118,408,66,118,136,66,68000,5812,1,2,frame.png\n"
                              "[notes]\ndst=Prices are list prices.\ndst=Ratings are for variable-torque loads at up "
                              "to 40 C ambient and 1000 m altitude, with the input transformer section included in "
                              "every dimension and weight given here.\ndst=three\ndst=four\n";

// Ends the run on a bad catalog with qFatal: QVERIFY returns without a value, so it cannot be used
// in a function that returns one.
Inv_Array ReadCatalog(const char* text)
{
    Inv_Array catalog;
    if (!ReadDriveCatalogText(text, TDriveCatalogReadMode::Load, catalog).Success)
        qFatal("the test's catalog does not read");
    return catalog;
}

// The program model with a catalog, a PDF printer and the window.
struct TDriveInfoProgram : TTestProgram {
    TNoAppSelect appSelect;
    QPrinter printer{QPrinter::HighResolution};
    // Declared after the printer, so it is destroyed before the printer its callback refers to,
    // and before the model in the base.
    std::unique_ptr<TDriveInformation> window;

    explicit TDriveInfoProgram(Inv_Array catalog)
    {
        Start(appSelect, {}, std::move(catalog));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("information.pdf")));
        // Made after Start, since the window takes the model by reference and shows the catalog
        // given there.
        window = std::make_unique<TDriveInformation>(*model, dialogs, [this]() -> QPrinter& { return printer; });
    }
    // Takes an index into the catalog's Drives, counted from 0; -1 stands for no drive. A showing
    // has to follow for the window to take it up.
    void Select(int index) { model->Globals().SelectedDriveIndex = index; }
    template <class T = QWidget> T* Find(const char* name) const
    {
        // Searches the whole tree below the window for both name and type. A control of another
        // type counts as missing and ends the run, so callers use the result without a null check.
        T* found = window->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QString Text(const char* name) const { return Find<QLabel>(name)->text(); }
    // Runs a showing; checks run while the window is up, then "&Close".
    bool Show(const std::function<void()>& checks)
    {
        // Stays false if no modal window came up or the click on "&Close" left it visible, so Show
        // fails in both cases.
        bool closed = false;
        // Has to be set up before ShowDriveInfo, which blocks while the window is up.
        WhenModal([&](QDialog& shown) {
            QCOMPARE(&shown, window.get());
            // A failed check returns from the caller's lambda and no further, so the click below
            // still closes the window and the test does not hang in it.
            checks();
            QTest::mouseClick(Find<QPushButton>("CtrlOK"), Qt::LeftButton);
            closed = !shown.isVisible();
        });
        return window->ShowDriveInfo() && closed;
    }
};

// The widget Tab moves to after w.
QWidget* NextTabStop(QWidget* w)
{
    // The focus chain is a ring, so the walk ends at w at the latest and returns w when no other
    // widget takes Tab. It looks at the focus policy alone, not at whether a widget is visible or
    // enabled.
    QWidget* next = w->nextInFocusChain();
    while (next != w && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// The visible rows of the text panel, top to bottom, stand 16 pixels below
// its top, 6 pixels apart, and the panel ends 16 pixels below the last.
void VerifyStacking(const TDriveInfoProgram& p)
{
    // Holds the y the next visible row must have. Rows 20 and 30 high stand at 16 and 42, which
    // leaves 78 here, and the panel must then be 78 - 6 + 16 = 88 high.
    int next = 16;
    for (const char* row : {"pnlIden", "pnlInfo", "pnlDim1", "pnlDim2", "pnlNote"}) {
        const QWidget* w = p.Find(row);
        // A hidden row takes neither height nor gap, so the row after it moves up into its place.
        if (w->isHidden())
            continue;
        QVERIFY2(w->y() == next, row);
        next = w->y() + w->height() + 6;
    }
    // Takes back the gap added after the last row and puts the bottom margin in its place.
    QCOMPARE(p.Find("pnlText")->height(), next - 6 + 16);
}

} // namespace

// QTEST_MAIN runs the private slots one by one. They build their own program and window, so no
// selection, unit or drawing carries over from one test to the next.
class TestDriveInfo : public QObject {
    Q_OBJECT
private slots:
    void nothingShowsWithoutADrive();
    void aShowingLaysOutTheDrive();
    void theNextShowingStartsAfresh();
    void drawingsThatAreNoPictureLeaveItOut();
    void printsToThePrinterWithoutTheButtons();
    void theEditorsInformationButtonOpensTheWindow();
};

void TestDriveInfo::nothingShowsWithoutADrive()
{
    TDriveInfoProgram p(ReadCatalog(TwoDrives));
    p.Select(-1);
    bool shown = false;
    // Guards against a hang: should a modal window open after all, this runs in its event loop,
    // notes it and closes it, so ShowDriveInfo can return.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    });
    QVERIFY(!p.window->ShowDriveInfo());
    // The refusal comes before the window sets itself up; after real showings the flag is true.
    QVERIFY(!p.window->IsInitialized());
    // With no modal loop the timer has not fired yet. Waiting here lets it run while the local it
    // writes to still exists.
    QTest::qWait(10);
    QVERIFY(!shown);
}

void TestDriveInfo::aShowingLaysOutTheDrive()
{
    TDriveInfoProgram p(ReadCatalog(TwoDrives));
    QImage drawing(700, 300, QImage::Format_RGB32);
    drawing.fill(Qt::gray);
    // The name must match the DrawingFilename of TQ-LARGE, and the file must exist before the
    // showing.
    QVERIFY(drawing.save(p.dir.filePath(QStringLiteral("frame.png"))));
    p.Select(1);
    QVERIFY(p.Show([&] {
        const QWidget& w = *p.window;
        QCOMPARE(w.windowTitle(), "Information");
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(w.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(p.Find<QLabel>("lblIden_Valu")->font().pixelSize(), 13);

        QCOMPARE(p.Text("lblIden_Valu"), "TQ-LARGE");
        // The order is the window's own, not that of the catalog's columns, where voltage comes
        // first. Numbers get a thousands separator and a fixed count of decimals: 1000 hp becomes
        // 1,000.0 and 1790 rpm becomes 1,790.
        QCOMPARE(p.Text("lblInfo_Valu"), "Efficiency: 96.5% / Rated Current: 120.0 A / Power: 1,000.0 HP / RPM: 1,790 / "
                                         "Voltage: 4,160 V / NEMA Frame: 5812");
        QCOMPARE(p.Text("lblHeight1_Valu"), "118.00 \"");
        QCOMPARE(p.Text("lblWidth1_Valu"), "408.00 \"");
        QCOMPARE(p.Text("lblWeight_Valu"), "68,000.00 lbs");
        QCOMPARE(p.Text("lblDepth2_Valu"), "66.00 \"");
        // The four places stand 191 pixels apart, whatever the length of their values: 3 * 191 =
        // 573 for the weight.
        const int places[] = {0, 191, 382, 573};
        int i = 0;
        for (const char* place : {"plcHeight1", "plcWidth1", "plcDepth1", "plcWeight"})
            QCOMPARE(p.Find(place)->x(), places[i++]);

        // The notes wrap at 613 pixels and their row grows with them.
        auto* notes = p.Find<QLabel>("lblNote_Valu");
        QCOMPARE(notes->text(), QString::fromStdString(p.model->Catalog().Notes[0] + "\n" + p.model->Catalog().Notes[1]));
        QCOMPARE(notes->width(), 613);
        QCOMPARE(notes->x(), 116);
        // One line for the short first note and at least two for the second, which is too long for
        // the width.
        QVERIFY(notes->height() >= 3 * notes->fontMetrics().height());
        QCOMPARE(p.Find("pnlNote")->height(), notes->height());
        VerifyStacking(p);

        // The drawing at its own size, centred, over the text panel.
        auto* image = p.Find<QLabel>("DriveImage");
        QVERIFY(image->isVisible() && p.Find("lblNoImage")->isVisible());
        QCOMPARE(image->pixmap().size(), QSize(700, 300));
        // The label spans the whole window width, so centring leaves (802 - 700) / 2 = 51 pixels
        // on either side of the drawing.
        QCOMPARE(image->geometry(), QRect(0, 0, 802, 300));
        QCOMPARE(image->alignment(), Qt::AlignCenter);
        QCOMPARE(p.Find("pnlText")->y(), 300);
        // The height is the sum of three parts: the drawing's 300, the text panel and the 45 of
        // the button strip, which sits at the very bottom.
        QCOMPARE(w.size(), QSize(802, p.Find("pnlText")->height() + 45 + 300));
        QCOMPARE(p.Find("pnlBtns")->geometry(), QRect(0, w.height() - 45, 802, 45));

        auto* close = p.Find<QPushButton>("CtrlOK");
        auto* print = p.Find<QPushButton>("PrintButton");
        QCOMPARE(close->text(), "&Close");
        QCOMPARE(close->toolTip(), "Close information window");
        QCOMPARE(print->text(), "&Print");
        QCOMPARE(print->toolTip(), "Print information");
        QCOMPARE(close->size(), QSize(89, 33));
        QCOMPARE(p.window->focusWidget(), close);
        // Tab walks "&Close", then "&Print", then "&Close" again.
        QCOMPARE(NextTabStop(p.window.get()), close);
        QCOMPARE(NextTabStop(close), print);
        QCOMPARE(NextTabStop(print), close);
    }));
    // Closing hides the window but does not destroy it, which lets one object serve several
    // showings.
    QVERIFY(!p.window->isVisible());
}

// The small drive comes first on purpose: it hides the second row and the drawing, and the showing
// after it must bring both back in the same window.
void TestDriveInfo::theNextShowingStartsAfresh()
{
    TDriveInfoProgram p(ReadCatalog(TwoDrives));
    QImage drawing(640, 240, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    QVERIFY(drawing.save(p.dir.filePath(QStringLiteral("frame.png"))));
    TVarG5Globals& g = p.model->Globals();

    // The small drive: no second row, no drawing, only note 2 of notes 2 and 5.
    p.Select(0);
    QVERIFY(p.Show([&] {
        QVERIFY(p.Find("pnlDim1")->isVisible());
        // The three second dimensions of TQ-SMALL are 0, which hides their row.
        QVERIFY(!p.Find("pnlDim2")->isVisible());
        QVERIFY(!p.Find("DriveImage")->isVisible() && !p.Find("lblNoImage")->isVisible());
        // Note numbers count from 1, so note 2 is Notes[1]. Note 5 lies past the four notes and is
        // dropped without leaving an empty line.
        QCOMPARE(p.Text("lblNote_Valu"), QString::fromStdString(p.model->Catalog().Notes[1]));
        VerifyStacking(p);
        QCOMPARE(p.window->height(), p.Find("pnlText")->height() + 45);
        QCOMPARE(p.Find("pnlText")->y(), 0);
    }));

    // Metric units and kW, then the large drive: the row and the drawing are back.
    g.Options.MetricUnits = true;
    g.ProjectAnalysis.SetPower_Kw_Selected(true);
    p.Select(1);
    QVERIFY(p.Show([&] {
        QVERIFY(p.Find("pnlDim2")->isVisible());
        // 118 in * 25.4 = 2997.2, shown as 2,997 mm; 136 in gives 3454.4 and so 3,454 mm; 68000 lb
        // is about 30844.3 kg. Metric values are shown without decimals.
        QCOMPARE(p.Text("lblHeight1_Valu"), "2,997 mm");
        QCOMPARE(p.Text("lblWidth2_Valu"), "3,454 mm");
        QCOMPARE(p.Text("lblWeight_Valu"), "30,844 kg");
        // 1000 hp at 0.746 kW each. The finer factor 0.7457 would show 745.7.
        QVERIFY(p.Text("lblInfo_Valu").contains("Power: 746.0 kW"));
        QVERIFY(p.Find("DriveImage")->isVisible());
        QCOMPARE(p.Find("pnlText")->y(), 240);
        VerifyStacking(p);
        QCOMPARE(p.window->height(), p.Find("pnlText")->height() + 45 + 240);
    }));
    QVERIFY(p.window->IsInitialized());
}

void TestDriveInfo::drawingsThatAreNoPictureLeaveItOut()
{
    TDriveInfoProgram p(ReadCatalog(TwoDrives));
    const QString path = p.dir.filePath(QStringLiteral("frame.png"));
    struct Case {
        const char* name;
        // The cases run in turn at the same path against one window, so a drawing kept from an
        // earlier showing would be noticed too.
        std::function<bool()> make;
    } const cases[] = {
        {"missing", [] { return true; }},
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a folder", [&] { return QDir().mkdir(path); }},
        {"text", [&] {
             // The file closes as f leaves scope, so the text is on disk before the window looks
             // for it.
             QFile f(path);
             return f.open(QIODevice::WriteOnly) && f.write("not a picture") > 0;
         }},
    };
    p.Select(1);
    for (const Case& c : cases) {
        // Clears what the case before left, be it FIFO, folder or file; a path that does not exist
        // is no error.
        std::filesystem::remove_all(QFile::encodeName(path).toStdString());
        QVERIFY2(c.make(), c.name);
        QVERIFY2(p.Show([&] {
            QVERIFY2(!p.Find("DriveImage")->isVisible(), c.name);
            QCOMPARE(p.window->height(), p.Find("pnlText")->height() + 45);
        }),
                 c.name);
        // An unusable drawing is left out silently, without a message to the user.
        QVERIFY(p.dialogs.Shown().empty());
    }
}

void TestDriveInfo::printsToThePrinterWithoutTheButtons()
{
    // The shipped catalog and the drawings the build made.
    Inv_Array catalog;
    QVERIFY(ReadDriveCatalogFile(std::filesystem::path(DORLIX_DATA_DIR) / "TQ5000.DRLDX5KZ",
                                 TDriveCatalogReadMode::Load, catalog)
                .Success);
    TDriveInfoProgram p(std::move(catalog));
    // The drawings are looked up from the program folder, so it has to be set before the showing.
    p.model->Globals().ProgramFolder = QStringLiteral(DORLIX_BUILD_PROGRAM_DIR);
    const auto& drives = p.model->Catalog().Drives;
    const auto found = std::find_if(drives.begin(), drives.end(),
                                    [](const Inverter_Rec& d) { return d.CatalogNumber == "TQ5000-41-10000"; });
    QVERIFY(found != drives.end());
    p.Select(static_cast<int>(found - drives.begin()));
    const QString pdf = p.printer.outputFileName();

    // "&Abort" prints nothing; "&Print" prints the window without its buttons.
    for (const char* answer : {"btnAbort", "btnPrint"}) {
        QVERIFY(p.Show([&] {
            QVERIFY(p.Find("DriveImage")->isVisible());
            // Queued before the click, because the click does not return until the print box is
            // closed.
            WhenModal([&](QDialog& box) {
                QCOMPARE(box.windowTitle(), "Print");
                QTest::mouseClick(box.findChild<QPushButton*>(answer), Qt::LeftButton);
            });
            QTest::mouseClick(p.Find<QPushButton>("PrintButton"), Qt::LeftButton);
            // The buttons and the note are kept out of the print, so this checks that they are
            // back on the screen afterwards, or untouched after "&Abort".
            QVERIFY(p.Find("PrintButton")->isVisible() && p.Find("CtrlOK")->isVisible());
            QVERIFY(p.Find("lblNoImage")->isVisible());
        }));
        QCOMPARE(QFile::exists(pdf), qstrcmp(answer, "btnPrint") == 0);
    }
    QVERIFY(p.dialogs.Shown().empty());

    // The dash sends the text to standard output. pdftotext finds real text alone, so this also
    // shows that the labels were not printed as one picture.
    const QString text = QString::fromUtf8(ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    QVERIFY2(text.contains("TQ5000-41-10000"), qPrintable(text));
    QVERIFY(text.contains("Identification:"));
    QVERIFY(text.contains("68,000.00 lbs"));
    QVERIFY2(!text.contains("Close") && !text.contains("Print"), "the buttons are not printed");
    QVERIFY2(!text.contains("No Image Available"), "nor the note under the drawing");
    // The drawing went in as a picture of its own size.
    const QString images = QString::fromUtf8(ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}));
    // pdfimages lists width and height in neighbouring columns. The word boundaries keep a number
    // such as 1700 from matching.
    QVERIFY2(images.contains(QRegularExpression(QStringLiteral("\\b700\\s+300\\b"))), qPrintable(images));

    // The page, rendered, is not blank: the window's width fills most of it.
    ToolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), pdf, p.dir.filePath(QStringLiteral("page"))});
    const QImage page(p.dir.filePath(QStringLiteral("page.png")));
    QVERIFY(!page.isNull());
    // Start values for an empty range: on a blank page right - left stays negative and the check
    // fails. On a page 340 wide, dark pixels from 20 to 320 give 300, more than the 170 needed.
    int left = page.width(), right = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    QVERIFY2(right - left > page.width() / 2, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));

    // A printer that cannot start says so; the window stays as it was.
    p.printer.setOutputFileName(p.dir.filePath(QStringLiteral("no-such-folder/information.pdf")));
    // The error message goes through the test's dialogs, which need the answer queued beforehand;
    // the print box is a real window and is clicked below.
    p.dialogs.QueueAnswers({TSessionButton::Ok});
    QVERIFY(p.Show([&] {
        WhenModal([&](QDialog& box) { QTest::mouseClick(box.findChild<QPushButton*>("btnPrint"), Qt::LeftButton); });
        QTest::mouseClick(p.Find<QPushButton>("PrintButton"), Qt::LeftButton);
        QVERIFY(p.Find("PrintButton")->isVisible() && p.Find("CtrlOK")->isVisible());
    }));
    // The list was empty before this showing, so the one message comes from the failed print.
    QCOMPARE(p.dialogs.Shown().size(), std::size_t{1});
    QCOMPARE(p.dialogs.Shown().front().Text, "The drive information could not be printed.");
    QCOMPARE(p.dialogs.Shown().front().Kind, TSessionMessageKind::Error);
}

void TestDriveInfo::theEditorsInformationButtonOpensTheWindow()
{
    // Lends its store, dialogs, files and folder to the main window. It is not started itself; the
    // model under test is the one the main window holds.
    TTestProgram parts;
    TNoAppSelect appSelect;
    TFanFormParts form{parts.store, parts.dialogs, parts.files, appSelect};
    form.ProgramFolder = QStringLiteral(DORLIX_BUILD_PROGRAM_DIR);
    form.TempFolder = parts.dir.path();
    QVERIFY(ReadDriveCatalogFile(std::filesystem::path(DORLIX_DATA_DIR) / "TQ5000.DRLDX5KZ",
                                 TDriveCatalogReadMode::Load, form.Catalog)
                .Success);
    TFanForm w(QLocale::c(), form);
    w.show();
    w.FirstDisplay({});
    QVERIFY(w.Session().LifeCycle().OpenProjectFile(QStringLiteral(DORLIX_DATA_DIR "/examples/single-fan.DRLX5KProj"), false));
    w.Session().Steps().SelectPage(Step3);
    TSystemEditor& editor = w.Model().Editor();
    // Entering, setting and leaving the field follow the path of a user's edit; the refresh then
    // brings the controls up to date, the "Information" button among them.
    editor.EnterField(8);
    w.Model().Fields().ParameterEdit(8)->SetText(QStringLiteral("1000"));
    editor.LeaveField(8);
    w.RefreshFromSession();
    auto* button = w.findChild<QPushButton*>(QStringLiteral("DriveDimInfo"));
    QVERIFY(button && button->isVisible());
    const QString catalogNumber = w.Model().Fields().CatNumber.Text;
    // A catalog number in the field shows that the edit led to a drive, without which the button
    // would open nothing.
    QVERIFY(!catalogNumber.isEmpty());

    QString shown;
    WhenModal([&](QDialog& d) {
        QVERIFY(qobject_cast<TDriveInformation*>(&d));
        // The window that came up must be the main window's own, not a second one made for the
        // click.
        QCOMPARE(&d, &w.DriveInformation());
        shown = d.findChild<QLabel*>(QStringLiteral("lblIden_Valu"))->text();
        QVERIFY(d.findChild<QWidget*>(QStringLiteral("DriveImage"))->isVisible());
        // Centred on the main window.
        QVERIFY((d.frameGeometry().center() - w.frameGeometry().center()).manhattanLength() < 40);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CtrlOK")), Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shown, catalogNumber);

    // Without a drive selected the button brings up nothing.
    w.Model().Globals().SelectedDriveIndex = -1;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(10);
    QVERIFY(!opened);
    // The timer notices modal windows alone; this also rules out that the window came up without
    // being modal.
    QVERIFY(!w.DriveInformation().isVisible());
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDriveInfo)
#include "test_DriveInfo.moc"
