// A small tool, not a test: shows every small dialog over the example plant
// project and saves a picture of each into a folder (the first argument),
// to look at them as a user sees them.
#include "AppSelectDialog.h"
#include "CLogo.h"
#include "Calcu.h"
#include "ProgramModel.h"
#include "ProjInfo.h"
#include "QtSessionDialogs.h"
#include "SnapshotOptionsStore.h"
#include "WXMessage.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Global so that the shot functions without captures can reach it. main sets it before the first
// picture.
QString g_folder;

// grab renders the widget itself, not the screen, so windows lying over it do not get into the
// picture. The printed size is the window's, in its own coordinates.
void Save(QWidget& window, const char* name)
{
    const QString file = QDir(g_folder).filePath(QLatin1String(name) + QStringLiteral(".png"));
    window.grab().save(file);
    std::printf("%s %dx%d\n", qPrintable(file), window.width(), window.height());
}

// Takes pictures of the modal dialog once it is up, then closes it with a button.
void WhenShown(std::function<void(QWidget&)> shots)
{
    // Must be called before the dialog is executed, since that call blocks until the dialog closes
    // and the timer then fires inside its event loop. The shots have to end by closing the dialog,
    // or the tool stays there.
    QTimer::singleShot(200, [shots = std::move(shots)] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            shots(*dialog);
    });
}

// A push button is clicked in code, which does nothing while it is disabled. Another widget, such
// as a picture, gets just a mouse press near its corner and no release, so it has to act on the
// press. An unknown name is passed over.
void Click(QWidget& dialog, const char* name)
{
    if (auto* w = dialog.findChild<QWidget*>(QLatin1String(name))) {
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            button->click();
            return;
        }
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots-B");
    QDir().mkpath(g_folder);

    // The model is given these objects, so they are declared before it: it is then built after
    // them and destroyed before them.
    TQtSessionDialogs dialogs;
    TQtFileDialogs files;
    TAppSel2 appSelect;
    TSnapshotOptionsStore store{false};
    TProgramModel model(QLocale::c(), store, Inv_Array{}, TProgramServices{dialogs, files, appSelect});
    model.Session().LifeCycle().FirstDisplay({});

    WhenShown([](QWidget& d) {
        Save(d, "appsel-start");
        Click(d, "imgPump");
        // Lets the effects of the click that are still waiting as events take place before the
        // picture is taken.
        QApplication::processEvents();
        Save(d, "appsel-pump");
        Click(d, "imgMultiSystem");
        QApplication::processEvents();
        Save(d, "appsel-multi");
        // Cancelling leaves no new project behind; the example plant is opened next.
        Click(d, "btnCancel");
    });
    model.Session().LifeCycle().NewProject();

    model.Session().LifeCycle().OpenProjectFile(QStringLiteral(DORLIX_DATA_DIR "/examples/plant.DRLX5KProj"), false);
    // The project information reads its figures from the result cells, so the calculation has to
    // be prepared first.
    model.Session().Calculation().PrepareCalculation();
    if (const auto info = model.Session().ProjectStatus().ProjectInformationDialog(model.Results().Cells, QStringLiteral("lbs"))) {
        TProjectInfo information;
        WhenShown([&information](QWidget& d) {
            Save(d, "projinfo");
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QDir(g_folder).filePath(QStringLiteral("projinfo.pdf")));
            information.PrintTo(printer);
            Click(d, "btnClose");
        });
        information.Execute(*info);
    }

    TCLg logo(dialogs, files);
    const QString picture = QDir(g_folder).filePath(QStringLiteral("logo-sample.png"));
    QImage sample(QStringLiteral(":/pictures/logo-placeholder.svg"));
    // Reading an SVG file into a QImage needs Qt's image plugin for it. Without that the image is
    // null, and a plain coloured one of 300 by 90 takes its place, so the logo dialog still has a
    // file to show.
    if (sample.isNull()) {
        sample = QImage(300, 90, QImage::Format_ARGB32);
        sample.fill(QColor(0, 86, 185));
    }
    sample.save(picture);
    WhenShown([](QWidget& d) {
        Save(d, "logo");
        Click(d, "btnCancel");
    });
    logo.Execute(picture);
    WhenShown([](QWidget& d) {
        Save(d, "logo-empty");
        Click(d, "btnCancel");
    });
    logo.Execute({});

    QWidget mainWindow;
    mainWindow.resize(900, 700);
    mainWindow.show();
    // This window and the calculator are not run as modal dialogs, so they are saved directly,
    // without WhenShown.
    TWXMsg message(&mainWindow);
    message.DisplayMessage(DefaultBusyText);
    Save(message, "busy");
    message.HideMessage();

    TCalculatorForm calculator(&mainWindow);
    calculator.ShowOver(mainWindow);
    // Enters 12.5 * 4 = 50 and stores the result, so the picture also shows the memory in use.
    for (const char* key : {"btn1", "btn2", "btnPoint", "btn5", "btnMultiply", "btn4", "btnEquals", "btnMS"})
        Click(calculator, key);
    QApplication::processEvents();
    Save(calculator, "calculator");
    // 7 / 0 brings up the error text.
    for (const char* key : {"btn7", "btnDivide", "btn0", "btnEquals"})
        Click(calculator, key);
    QApplication::processEvents();
    Save(calculator, "calculator-error");
    // Sixteen digits typed straight after the error, without clearing, to see how a long number
    // fits the display.
    for (const char* key : {"btn9", "btn8", "btn7", "btn6", "btn5", "btn4", "btn3", "btn2", "btn1", "btn0", "btn9",
                            "btn8", "btn7", "btn6", "btn5", "btn4"})
        Click(calculator, key);
    QApplication::processEvents();
    Save(calculator, "calculator-long");
    return 0;
}
