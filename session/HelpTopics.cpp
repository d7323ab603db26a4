// The program's help topics and the help file's rules.
#include "HelpTopics.h"

#include <QDir>
#include <QFileInfo>

namespace HelpTopics {

QString ForStepPage(int pageIndex)
{
    // Indexes count from 0 and topic names from 1, so index 4 asks for "Step_5".
    if (pageIndex >= Step1 && pageIndex <= Step5)
        return QStringLiteral("Step_%1").arg(pageIndex + 1);
    return Contents;
}

// stepPageIndex matters only while the step pages are in front; the other views ignore it.
QString ForView(TMainView view, int stepPageIndex)
{
    switch (view) {
    case TMainView::StepPages: return ForStepPage(stepPageIndex);
    case TMainView::Introduction: return NewProject;
    // Leaves the switch for the return below it, which also answers a value outside the
    // enumeration.
    case TMainView::MainMenu: break;
    }
    return HelpContents;
}

QStringList All()
{
    QStringList topics;
    for (int page = Step1; page <= Step5; ++page)
        topics << ForStepPage(page);
    // The loop passes only valid step indexes and so never yields Contents, which is therefore
    // added by hand.
    topics << Contents << HelpContents << NewProject << ProjectInformation;
    return topics;
}

} // namespace HelpTopics

QString THelpFile::ChmPath(const QString& programFolder, const QString& value)
{
    const QString name = QFileInfo(value).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last extension goes: "docs/a.b.hlp" gives "a.b.chm". A dot in first place starts no
    // extension, so ".help" becomes ".help.chm".
    const QString base = dot > 0 ? name.left(dot) : name;
    return QDir(programFolder).filePath(base + QStringLiteral(".chm"));
}

void THelpFile::SetChmFile(const QString& value)
{
    const QString path = ChmPath(m_programFolder, value);
    if (QFileInfo(path).isFile())
        m_chmFile = path;
}

QString THelpFile::TopicPage(const QString& topic)
{
    // Only the last part of the name carries an extension ("a.b/c" has none).
    const qsizetype slash = topic.lastIndexOf(u'/');
    // Without a slash the index is -1 and the test below becomes dot > 0. For "a/.b" the slash is
    // at 1 and the dot at 2, so the name stays whole and gives "a/.b.htm".
    const qsizetype dot = topic.lastIndexOf(u'.');
    const QString base = dot > slash + 1 ? topic.left(dot) : topic;
    return base + QStringLiteral(".htm");
}
