// The project-information dialog (see ProjInfo.h).
#include "ProjInfo.h"
#include "DialogParts.h"
#include "HelpTopics.h"

#include <algorithm>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Right-aligned, so each caption ends beside the value in the next column. The parent owns the
// label, and nothing here keeps a pointer to it.
QLabel* Caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// Builds every label empty and records those that show project data in m_fields. SetInformation
// later fills them by walking that list, so a new value needs only one call of value or title here
// and no further code.
TProjectInfo::TProjectInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProjectInfo"));
    setWindowTitle(QStringLiteral("Project Information"));
    setModal(true);

    // Every text of the dialog comes from one field of the session's texts.
    const auto value = [this](const char* name, QString TProjectInformation::*text, QWidget* parent) {
        auto* label = new QLabel(parent);
        label->setObjectName(QLatin1String(name));
        // Lets the user mark a value with the mouse and copy it.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        SetFontStyle(*label, {.Bold = true});
        m_fields.push_back({label, text});
        return label;
    };
    // Column titles are data as well: they go through m_fields like the values and differ only in
    // being underlined and not selectable.
    const auto title = [this](const char* name, QString TProjectInformation::*text, QWidget* parent) {
        auto* label = new QLabel(parent);
        label->setObjectName(QLatin1String(name));
        SetFontStyle(*label, {.Underline = true});
        m_fields.push_back({label, text});
        return label;
    };

    auto* layout = new QVBoxLayout(this);
    // Ties the window to the layout's size hint, so the user cannot resize it and it follows the
    // length of the texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(HeadingLabel(QStringLiteral("Active Project Information"), this));

    auto* project = new QGridLayout;
    project->setColumnMinimumWidth(1, 260);
    // One entry per line of the name block. The order here is the order on screen.
    const struct { const char* caption; const char* name; QString TProjectInformation::*text; } names[] = {
        {"Project:", "lblProject_Valu", &TProjectInformation::Project},
        {"Contact:", "lblContact_Valu", &TProjectInformation::Contact},
        {"Title:", "lblTitle_Valu", &TProjectInformation::Title},
        {"Company:", "lblCompany_Valu", &TProjectInformation::Company}};
    int row = 0;
    for (const auto& n : names) {
        project->addWidget(Caption(QLatin1String(n.caption), this), row, 0);
        // The value spans columns 1 to 3, since a name may be long. The row is advanced only here,
        // after the caption has used it, so the two share a line. After the four names row is 4,
        // the line for the project kind and the system count.
        project->addWidget(value(n.name, n.text, this), row++, 1, 1, 3);
    }
    project->addWidget(value("lblProjectKind_Valu", &TProjectInformation::ProjectKind, this), row, 1);
    project->addWidget(Caption(QStringLiteral("Defined Systems:"), this), row, 2);
    project->addWidget(value("lblDefinedSystems_Valu", &TProjectInformation::DefinedSystems, this), row, 3);
    project->setColumnStretch(1, 1);
    layout->addLayout(project);

    // The energy and the carbon totals side by side, present and drive.
    const auto totals = [&](const QString& heading, const char* prefix, QString TProjectInformation::*present,
                            QString TProjectInformation::*drive, const QString& savingsCaption,
                            QString TProjectInformation::*savings) {
        auto* box = new QGroupBox(heading, this);
        auto* grid = new QGridLayout(box);
        const QString p = QLatin1String(prefix);
        // The object names are built from the prefix: "lblEnergy" gives "lblEnergyPresentTitle".
        // The temporary string behind qPrintable lives until the whole statement ends, which is
        // long enough for setObjectName to copy it.
        grid->addWidget(title(qPrintable(p + QStringLiteral("PresentTitle")), &TProjectInformation::PresentColumnTitle, box), 0, 1);
        grid->addWidget(title(qPrintable(p + QStringLiteral("DriveTitle")), &TProjectInformation::DriveColumnTitle, box), 0, 2);
        grid->addWidget(Caption(QStringLiteral("Total Project:"), box), 1, 0);
        grid->addWidget(value(qPrintable(p + QStringLiteral("Present_Valu")), present, box), 1, 1);
        grid->addWidget(value(qPrintable(p + QStringLiteral("Drive_Valu")), drive, box), 1, 2);
        grid->addWidget(Caption(savingsCaption, box), 2, 0);
        // The savings are one figure for both columns, so the value spans them.
        grid->addWidget(value(qPrintable(p + QStringLiteral("Savings_Valu")), savings, box), 2, 1, 1, 2);
        grid->setColumnMinimumWidth(1, 150);
        grid->setColumnMinimumWidth(2, 150);
        layout->addWidget(box);
        return grid;
    };
    totals(QStringLiteral("Energy Usage"), "lblEnergy", &TProjectInformation::PresentUsage,
           &TProjectInformation::DriveUsage, QStringLiteral("Energy Savings:"), &TProjectInformation::EnergySavings);
    // Only the carbon grid is kept, because the notes go into it.
    QGridLayout* carbon = totals(QStringLiteral("Carbon Footprint"), "lblCo2", &TProjectInformation::PresentCo2,
                                 &TProjectInformation::DriveCo2, QStringLiteral("CO2 Savings:"),
                                 &TProjectInformation::Co2Savings);
    // The notes say how the carbon figures were reached; a long one wraps
    // instead of widening the window.
    for (const auto& [name, text] : {std::pair{"lblCarbonNote", &TProjectInformation::CarbonNote},
                                     std::pair{"lblWeightNote", &TProjectInformation::WeightNote}}) {
        auto* note = new QLabel(this);
        note->setObjectName(QLatin1String(name));
        note->setWordWrap(true);
        SetFontStyle(*note, {.Italic = true});
        m_fields.push_back({note, text});
        // rowCount() is the first free row. The titles, totals and savings fill rows 0 to 2, so
        // the first note lands in row 3 and the second in row 4, each across all three columns.
        carbon->addWidget(note, carbon->rowCount(), 0, 1, 3);
    }

    auto* payback = new QHBoxLayout;
    payback->addWidget(Caption(QStringLiteral("Simple Payback/ROI:"), this));
    payback->addWidget(value("lblPayback_Valu", &TProjectInformation::Payback, this), 1);
    layout->addLayout(payback);

    auto* buttons = new QHBoxLayout;
    auto* help = DialogButton(QStringLiteral("&Help"), "btnHelp", QString(), this);
    auto* print = DialogButton(QStringLiteral("&Print"), "btnPrint", QStringLiteral("Print Project Information"), this);
    auto* close = DialogButton(QStringLiteral("&Close"), "btnClose", QStringLiteral("Close project information window"), this);
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(help, &QPushButton::clicked, this, [this] { emit HelpRequested(HelpTopics::ProjectInformation); });
    // F1 clicks the button instead of emitting the signal itself, so key and button share one
    // path.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, help, &QPushButton::click);
    connect(print, &QPushButton::clicked, this, &TProjectInfo::Print);
    connect(close, &QPushButton::clicked, this, &TProjectInfo::accept);
}

void TProjectInfo::Execute(const TProjectInformation& info)
{
    // The texts go in before exec(), which returns only when the dialog is closed.
    SetInformation(info);
    exec();
}

void TProjectInfo::SetInformation(const TProjectInformation& info)
{
    // The labels belong to the dialog's widget tree and live as long as it does, so the stored
    // pointers stay valid.
    for (const TField& f : m_fields)
        f.Label->setText(info.*f.Text);
    // PrintTo takes its image from size(), so the window must fit the new texts even when it is
    // printed without having been shown.
    adjustSize();
}

void TProjectInfo::Print()
{
    // The printer is local: the choices made in the print dialog hold for this one printout.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

bool TProjectInfo::PrintTo(QPrinter& printer)
{
    // Rendered at three times the screen's pixels, so the paper copy stays sharp.
    constexpr qreal sharpness = 3;
    // The image holds size() times three pixels: a window of 500 x 600 gives 1500 x 1800.
    QImage image(size() * sharpness, QImage::Format_ARGB32_Premultiplied);
    // Must be set before render(), which then draws in window units and fills the whole image
    // instead of its top left ninth.
    image.setDevicePixelRatio(sharpness);
    // A new QImage has undefined contents, so it is filled before anything is drawn on it.
    image.fill(palette().color(QPalette::Window));
    render(&image);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The window at its size on screen, made smaller only when the page is narrower.
    const QRect page = painter.viewport();
    // Printer dots per screen pixel: 600 dpi on paper and 96 on screen give 6.25.
    const double screenScale = double(printer.resolution()) / logicalDpiX();
    // Back to window units, 500 x 600 in the example, because the scale is counted from those and
    // not from the enlarged image.
    const QSizeF logical = QSizeF(image.size()) / image.devicePixelRatio();
    // The smallest factor wins and serves both directions, which keeps the proportions. With a
    // page 2500 dots wide, 2500 / 500 = 5 beats 6.25, and the window prints 2500 x 3000 dots if
    // the page is high enough.
    const double scale =
        std::min({screenScale, page.width() / logical.width(), page.height() / logical.height()});
    const QSize size = (logical * scale).toSize();
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return painter.end();
}
