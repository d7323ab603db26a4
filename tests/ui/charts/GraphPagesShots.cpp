// Draws every chart page of a calculated example project (default
// single-fan) and saves a picture of each into the folder given (default
// /tmp/shots-W), named after the example and the chart, with the value marks
// of every page shown once more beside it and printed into a PDF file of
// that name.
// Usage: graph_pages_shots [folder [example]]
#include "ChartPrinting.h"
#include "GraphProgram.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QPrinter>
#include <QTimer>

namespace {
// Lets the window system draw what was changed.
void Settle()
{
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots-W");
    QDir().mkpath(folder);
    const QString example = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("single-fan.DRLX5KProj");
    const QString prefix = folder + u'/' + example.section(u'.', 0, 0) + u'-';
    TGraphProgram p(example);
    if (!p.Opened)
        return 1;
    p.container->show();
    Settle();
    const QStringList pages{QStringLiteral("Duty Cycle"),     QStringLiteral("Payback"),
                            QStringLiteral("Power Required"), QStringLiteral("Energy Usage"),
                            QStringLiteral("Energy Savings"), QStringLiteral("CO2 Emissions"), QString()};
    for (const QString& page : pages) {
        p.ShowPage(page);
        Settle();
        const QString chart = p.pages->ShownChart();
        if (!p.container->grab().save(prefix + chart + QStringLiteral(".png")))
            return 1;
        // The last item of "Show values:" (the present method's marks on a
        // two-series page).
        for (QComboBox* combo : p.pages->findChildren<QComboBox*>())
            if (combo->isVisible() && combo->count() > 2 && combo->itemText(0) == QStringLiteral("None"))
                combo->setCurrentIndex(combo->count() - 1);
            else if (combo->isVisible() && combo->itemText(0) == QStringLiteral("None"))
                combo->setCurrentIndex(1);
        Settle();
        if (!p.container->grab().save(prefix + chart + QStringLiteral("-values.png")))
            return 1;
        // Printed with its marks, which move with the chart's new layout.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(prefix + chart + QStringLiteral("-values.pdf"));
        if (!PrintChart(*p.pages->findChild<QChartView*>(chart), printer))
            return 1;
    }
    return 0;
}
