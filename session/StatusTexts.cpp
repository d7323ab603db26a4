// Status bar, caption and project-information texts (see StatusTexts.h).
#include "StatusTexts.h"

#include <QFileInfo>

namespace {

// A long project name would push the other panels off the bar.
constexpr qsizetype StatusNameLength = 32;

} // namespace

QString ProjectTypeText(int32_t projectType)
{
    return projectType == 1 ? QStringLiteral("Multi System Project") : QStringLiteral("Single System Project");
}

TStatusTexts StatusTexts(bool projectActive, int32_t projectType, const QString& projectName)
{
    TStatusTexts t;
    t.Active = projectActive ? QStringLiteral("Active") : QStringLiteral("Not Active");
    t.ActiveColor = projectActive ? StatusColorYellow : StatusColorWhite;
    t.ProjectType = QStringLiteral(" Project Type: %1")
                        .arg(projectActive ? ProjectTypeText(projectType) : QStringLiteral("<Not Defined>"));
    QString name = projectName;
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
    return ProgramTitle + QStringLiteral(": ") + QFileInfo(openedFile).fileName();
}
