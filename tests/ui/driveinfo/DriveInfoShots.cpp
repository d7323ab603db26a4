// A tool to look at the drive information window (not a test):
// drive_info_shots FOLDER saves the window for a small and a large drive of
// the shipped catalog in English and in metric units (kW for metric), and
// prints the large one in English units to information.pdf.
#include "DriveInfo.h"
#include "TestProgram.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>

// Exits with 2 when no folder is given, with 1 when the catalog does not read, a showing fails or
// an image is not saved, and with 0 otherwise.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    Inv_Array catalog;
    if (!ReadDriveCatalogFile(std::filesystem::path(DORLIX_DATA_DIR) / "TQ5000.DRLDX5KZ", TDriveCatalogReadMode::Load,
                              catalog)
             .Success)
        return 1;
    TTestProgram program;
    TNoAppSelect appSelect;
    program.Start(appSelect, {}, std::move(catalog));
    TVarG5Globals& g = program.model->Globals();
    g.ProgramFolder = QStringLiteral(DORLIX_BUILD_PROGRAM_DIR);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath(QStringLiteral("information.pdf")));
    // The window gets the printer by reference through the callback, so the printer must be
    // declared before it and outlive it.
    TDriveInformation window(*program.model, program.dialogs, [&printer]() -> QPrinter& { return printer; });

    // A number missing from the catalog selects -1, meaning no drive. The showing then returns
    // false and the tool ends with 1.
    const auto select = [&](const char* number) {
        const auto& drives = program.model->Catalog().Drives;
        const auto found = std::find_if(drives.begin(), drives.end(),
                                        [&](const Inverter_Rec& d) { return d.CatalogNumber == number; });
        g.SelectedDriveIndex = found == drives.end() ? -1 : static_cast<int>(found - drives.begin());
    };
    bool saved = true;
    const auto shoot = [&](const QString& name, bool print = false) {
        // ShowDriveInfo blocks until the window closes, so the grab is queued before it. The name
        // is copied because the timer runs apart from this call.
        QTimer::singleShot(100, [&, name, print] {
            saved = window.grab().save(out.filePath(name + QStringLiteral(".png"))) && saved;
            if (print) {
                // The print box answered "&Print".
                QTimer::singleShot(100, [] {
                    if (QWidget* box = QApplication::activeModalWidget())
                        if (auto* b = box->findChild<QPushButton*>(QStringLiteral("btnPrint")))
                            b->click();
                });
                // This click returns after the print box has closed, so the timer that answers the
                // box has to be queued first.
                window.findChild<QPushButton*>(QStringLiteral("PrintButton"))->click();
            }
            window.accept();
        });
        // The call stands left of && so that the window is still shown after an earlier failure,
        // which saved keeps.
        saved = window.ShowDriveInfo() && saved;
    };
    // Gives small-english, large-english, small-metric and large-metric; !metric limits printing
    // to the second.
    for (const bool metric : {false, true}) {
        g.Options.MetricUnits = metric;
        g.ProjectAnalysis.SetPower_Kw_Selected(metric);
        const QString units = metric ? QStringLiteral("metric") : QStringLiteral("english");
        select("TQ5000-41-00200");
        shoot(QStringLiteral("small-") + units);
        select("TQ5000-24-05000");
        shoot(QStringLiteral("large-") + units, !metric);
    }
    return saved ? 0 : 1;
}
