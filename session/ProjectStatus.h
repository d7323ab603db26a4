// What the main window tells about the open project: its state (active,
// type, systems, modified, file), the three status-bar texts, the window
// caption and the project-information dialog. The state lives in the
// program's model; this room reads it and keeps the texts made from it.
#pragma once

#include "SessionParts.h"
#include "SessionViews.h"
#include "StatusTexts.h"

#include <QString>

#include <optional>

inline const QString NoProjectInformationText = QStringLiteral("There is currently no project active.");

class TProjectStatus {
public:
    TProjectStatus(const TProjectSessionParts& parts, TSessionViews& views);

    bool ProjectActive() const { return m_g.ProjectActive; }
    int32_t ProjectType() const { return m_g.CustomerInfo.Project_Type; }
    int32_t SystemCount() const { return m_g.GetSystemCount(); }
    int32_t CurrentSystemIndex() const { return m_g.CurrentSystemIndex; }
    bool ProjectModified() const { return m_g.ProjectModified; }
    const QString& ProjectFileName() const { return m_g.ProjectFileName; }
    bool ProjectSettingsMode() const { return m_g.ProjectSettingsMode; }

    const QString& Caption() const { return m_caption; }
    // The program title, with the opened file's name when there is one.
    void UpdateCaption(const QString& openedFile = {}) { m_caption = WindowCaption(openedFile); }
    const TStatusTexts& Status() const { return m_status; }
    // Recomputes the three status-bar texts.
    void Update_Status();

    // The project-information dialog's texts from the Step 4 texts shown;
    // without an active project its message and nothing.
    std::optional<TProjectInformation> ProjectInformationDialog(const TResultCells& cells, const QString& weightNote);

private:
    TVarG5Globals& m_g;
    ISessionDialogs& m_dialogs;
    TSessionViews& m_views;
    QString m_caption = ProgramTitle;
    TStatusTexts m_status;
};
