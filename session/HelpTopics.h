// The program's help without a screen: the topics it asks for, the topic of
// each page, and the help file in use with its name and topic rules. The
// help window only shows what these rules chose.
#pragma once

#include "ProjectState.h"

#include <QString>
#include <QStringList>

namespace HelpTopics {

inline const QString Contents = QStringLiteral("contents");
inline const QString HelpContents = QStringLiteral("HLP_CONTENTS");
inline const QString NewProject = QStringLiteral("NEW_PROJECT");
inline const QString ProjectInformation = QStringLiteral("Project_Information");

// "Step_1" to "Step_5" for the step page index 0 to 4; "contents" for any
// other index.
QString ForStepPage(int pageIndex);

// The topic of the view in front: its step on the step pages, the new
// project's topic on the introduction, the help's contents on the main menu.
QString ForView(TMainView view, int stepPageIndex);

// Every topic the program can ask for, each once.
QStringList All();

} // namespace HelpTopics

// The help file in use: none until one is found in the program folder.
class THelpFile {
public:
    explicit THelpFile(QString programFolder) : m_programFolder(std::move(programFolder)) {}

    // The file that value names: the program folder followed by value's file
    // name with its extension replaced by ".chm" (any folder in value is left
    // out). It becomes the help file only when it is a regular file;
    // otherwise nothing changes.
    void SetChmFile(const QString& value);
    // The help file; empty without one.
    const QString& GetChmFile() const { return m_chmFile; }

    static QString ChmPath(const QString& programFolder, const QString& value);
    // A topic's page in the help file: its extension replaced by ".htm",
    // ".htm" added when it has none.
    static QString TopicPage(const QString& topic);

private:
    QString m_programFolder;
    QString m_chmFile;
};
