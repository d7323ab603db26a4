// The program's help component: binds the program to its help file in the
// program folder and shows a topic of it in the help window. Which file
// and which page follow THelpFile's rules; without a help file every topic
// request does nothing and shows no message.
#pragma once

#include "HelpTopics.h"

#include <QObject>
#include <memory>

class THelpViewer;
class QWidget;

class TCustomHelp : public QObject {
    Q_OBJECT
public:
    TCustomHelp(const QString& programFolder, QObject* parent = nullptr);
    ~TCustomHelp() override;

    QString GetChmFile() const { return m_file.GetChmFile(); }
    void SetChmFile(const QString& value);

    // Shows topic ("Step_1", "x.html") in the help window: 1 when shown; 0
    // without a help file, or when the file cannot be read or lacks the page.
    int HelpTopic(const QString& topic);

    // The help window once a topic was shown (for a look at it).
    THelpViewer* Viewer() const { return m_viewer.get(); }

private:
    THelpFile m_file;
    std::unique_ptr<THelpViewer> m_viewer; // a window of its own; made on first use
};

// The component the main window holds.
class THelp : public TCustomHelp {
    Q_OBJECT
public:
    using TCustomHelp::TCustomHelp;
};
