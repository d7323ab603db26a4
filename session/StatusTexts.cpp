// Status bar, caption and project-information texts (see StatusTexts.h).
#include "StatusTexts.h"

#include <QFileInfo>

namespace {

// A long project name would push the other panels off the bar.
constexpr qsizetype StatusNameLength = 32;

} // namespace

QString ProjectTypeText(int32_t projectType)
{
    // Only 1 gives the multi-system text; 0 and any other number give the single-system one.
    return projectType == 1 ? QStringLiteral("Multi System Project") : QStringLiteral("Single System Project");
}

TStatusTexts StatusTexts(bool projectActive, int32_t projectType, const QString& projectName)
{
    TStatusTexts t;
    t.Active = projectActive ? QStringLiteral("Active") : QStringLiteral("Not Active");
    t.ActiveColor = projectActive ? StatusColorYellow : StatusColorWhite;
    // The type number counts only while a project is active; otherwise the panel reads "<Not
    // Defined>" whatever projectType holds.
    t.ProjectType = QStringLiteral(" Project Type: %1")
                        .arg(projectActive ? ProjectTypeText(projectType) : QStringLiteral("<Not Defined>"));
    QString name = projectName;
    // The cut applies only above the limit: a name of 32 characters stays whole, while one of 40
    // keeps its first 32 and gains three dots, 35 characters in all.
    if (name.isEmpty())
        name = QStringLiteral("<No Name>");
    else if (name.size() > StatusNameLength)
        name = name.left(StatusNameLength) + QStringLiteral("...");
    t.ProjectName = QStringLiteral(" Project Name: %1").arg(name);
    return t;
}

QString WindowCaption(const QString& openedFile)
{
    if (openedFile.isEmpty())
        return ProgramTitle;
    // fileName() drops the folder but keeps the extension, so "/jobs/Mill.prj" adds ": Mill.prj"
    // to the title.
    return ProgramTitle + QStringLiteral(": ") + QFileInfo(openedFile).fileName();
}

TProjectInformation ProjectInformation(const CustomerInfo_Rec& step1, int32_t projectType, int32_t systemCount,
                                       const TResultCells& cells, const QString& weightNote)
{
    // Blanks around a field are dropped, so a field holding nothing but blanks counts as empty and
    // gets the substitute text.
    const auto orElse = [](const QString& text, const QString& empty) {
        const QString t = text.trimmed();
        return t.isEmpty() ? empty : t;
    };
    const QString notDefined = QStringLiteral("<Not Defined>");
    TProjectInformation info;
    info.Project = orElse(step1.Project, QStringLiteral("<No Name>"));
    info.Contact = orElse(step1.Contact, notDefined);
    info.Title = orElse(step1.Title, notDefined);
    info.Company = orElse(step1.Company, notDefined);
    info.ProjectKind = systemCount == 0 ? notDefined : ProjectTypeText(projectType);
    info.DefinedSystems = QString::number(systemCount);
    // Without systems no result cell is read: the seven figures show "<NA>" and the early return
    // leaves the column titles and both notes empty.
    if (systemCount == 0) {
        const QString na = QStringLiteral("<NA>");
        for (QString* field : {&info.PresentUsage, &info.DriveUsage, &info.EnergySavings, &info.PresentCo2,
                               &info.DriveCo2, &info.Co2Savings, &info.Payback})
            *field = na;
        return info;
    }
    // Result cells of the single system's totals and of the project's.
    using enum TResultCellId;
    // In both arrays index 0 is the present system, 1 the drive and 2 the saving. The reads below
    // rely on that order, so both tables must keep it.
    struct TCellsOfView {
        TResultCellId usage[3];
        TResultCellId co2[3];
        TResultCellId payback;
    };
    static constexpr TCellsOfView single{{PresentEnergyTotal, DriveEnergyTotal, SavedEnergyTotal},
                                         {PresentCo2Total, DriveCo2Total, SavedCo2Total},
                                         PaybackTime};
    static constexpr TCellsOfView project{{ProjectPresentEnergy, ProjectDriveEnergy, ProjectSavedEnergy},
                                          {ProjectPresentCo2, ProjectDriveCo2, ProjectSavedCo2},
                                          ProjectPaybackTime};
    // The same test as in ProjectTypeText, so the figures come from the view that the project kind
    // names.
    const TCellsOfView& v = projectType == 1 ? project : single;
    info.PresentUsage = cells.Text(v.usage[0]);
    info.DriveUsage = cells.Text(v.usage[1]);
    info.EnergySavings = cells.Text(v.usage[2]);
    info.PresentCo2 = cells.Text(v.co2[0]);
    info.DriveCo2 = cells.Text(v.co2[1]);
    info.Co2Savings = cells.Text(v.co2[2]);
    info.Payback = cells.Text(v.payback);
    info.PresentColumnTitle = QStringLiteral("Present System");
    info.DriveColumnTitle = QStringLiteral("Drive System");
    info.CarbonNote = cells.Text(Co2Statement);
    info.WeightNote = weightNote;
    return info;
}
