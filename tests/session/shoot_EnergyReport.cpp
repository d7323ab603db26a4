// A tool for looking at the energy report: writes the example single fan's
// full report and a three-system plant's report (with a company logo, company
// and prepared-by texts) as PDF files into the folder given, to be turned
// into page images and looked at. Not part of the test suite.
#include "EnergyReport.h"
#include "ExampleReports.h"
#include "ProgramModel.h"
#include "ReportWriters.h"
#include "ScriptedDialogs.h"
#include "SnapshotOptionsStore.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool Shoot(const QString& project, const QString& pdf, const QString& logo)
{
    TSnapshotOptionsStore store{false};
    TScriptedDialogs dialogs;
    TNoFileDialogs files;
    TNoAppSelect appSelect;
    TProgramModel model(QLocale::c(), store, Inv_Array{}, TProgramServices{dialogs, files, appSelect});
    model.Session().LifeCycle().FirstDisplay({});
    if (!model.Session().LifeCycle().OpenProjectFile(project, false))
        return false;
    model.Session().Calculation().PrepareCalculation();
    model.Setup().CompanyInfo.Text = QStringLiteral("Northfield Drives Engineering\n1200 Commerce Way\nSpringdale, OH 45246");
    model.Setup().PrBy.Text = QStringLiteral("Alex Moreno, Application Engineer\nalex.moreno@example.com");
    model.Globals().Options.LogoFileName = logo;
    const std::optional<TReportDocument> document = model.Report().PrepareReport();
    if (!document)
        return false;
    const TReportWriteResult result = WriteReport(*document, TReportFormat::Pdf, pdf, QLocale::c());
    std::fprintf(stderr, "%s: %d pages%s%s\n", qPrintable(pdf), static_cast<int>(document->Pages.size()),
                 result.Ok() ? "" : " ", qPrintable(result.Error));
    return result.Ok();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    QTemporaryDir dir;

    // A company logo as a user might choose one.
    QImage logo(480, 140, QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0, 110, 70));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(10, 10, 120, 120));
        p.setBrush(QColor(200, 160, 0));
        p.drawRect(QRectF(160, 40, 300, 26));
        p.drawRect(QRectF(160, 80, 220, 20));
    }
    const QString logoFile = dir.filePath(QStringLiteral("logo.png"));
    logo.save(logoFile);

    const bool single = Shoot(QStringLiteral(DORLIX_DATA_DIR "/examples/single-fan.DRLX5KProj"),
                              folder + QStringLiteral("/single-fan.pdf"), QString());
    const bool plant = Shoot(ExamplePlantOf(QStringLiteral(DORLIX_DATA_DIR), dir.path(), 3), folder + QStringLiteral("/plant3.pdf"), logoFile);
    return single && plant ? 0 : 1;
}
