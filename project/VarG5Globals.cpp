// Start-up of the program's model.
#include "VarG5Globals.h"

#include "WexProgramEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Fills the model at construction: it finds the folders, ties the scratch systems to the project's
// unit settings, creates the energy objects and, if that worked, sets their start-up values. The
// unit captions are read from the model on each call.
QString WithoutTrailingSeparator(QString path)
{
    // Stopping at one character keeps the root: "/tmp//" becomes "/tmp", while "/" stays.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString ProgramFileFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Needs no application object: the link leads to the running executable.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

} // namespace

TVarG5Globals::TVarG5Globals(const QLocale& locale)
    : Locale(locale)
    , NumberFormat(NumberFormatFromLocale(locale))
{
    ProgramFolder = WithoutTrailingSeparator(ProgramFileFolder());
    TempFolder = WithoutTrailingSeparator(QDir::tempPath());

    // The scratch systems follow the project's power unit.
    EditSystem.SetUnitSettings(&ProjectAnalysis.UnitSettings());
    LoadSystem.SetUnitSettings(&ProjectAnalysis.UnitSettings());
    // The first failure skips the later Create calls and the start-up values below.
    m_created = EditSystem.Create() && ProjectAnalysis.Create() && LoadSystem.Create();
    if (m_created) {
        for (int i = 1; i <= SystemSlotCount; ++i)
            SetSystemStartupDefaults(*ProjectAnalysis.Items(i));
        SetProjectStartupValues(ProjectAnalysis);
    }
}

QString GetPowerUnits(const TVarG5Globals& g)
{
    return g.ProjectAnalysis.GetPower_Kw_Selected() ? QStringLiteral("kW") : QStringLiteral("HP");
}

QString GetPressureUnits(const TVarG5Globals& g)
{
    return g.Options.MetricUnits ? QStringLiteral("kPa") : QStringLiteral("ft wg");
}

