// Texts the main window shows about the open project: the status bar, the
// window caption and the project-information dialog. Plain functions of the
// project's state, so every window and test shows the same words.
#pragma once

#include "ResultCells.h"
#include "VarG5.h"

#include <QString>

#include <cstdint>

inline const QString ProgramTitle = QStringLiteral("Torveld Enervisor - Medium Voltage");

// Colour values (blue, green, red bytes from high to low).
inline constexpr int32_t StatusColorYellow = 0x00FFFF;
inline constexpr int32_t StatusColorWhite = 0xFFFFFF;

// The three panels of the status bar.
struct TStatusTexts {
    QString Active;                  // StatusPanel3
    int32_t ActiveColor = StatusColorWhite;
    QString ProjectType;             // StatusPanel2
    QString ProjectName;             // StatusPanel1
    bool operator==(const TStatusTexts&) const = default;
};

// projectType: 0 single-system, 1 multi-system.
TStatusTexts StatusTexts(bool projectActive, int32_t projectType, const QString& projectName);

// "Single System Project" or "Multi System Project".
QString ProjectTypeText(int32_t projectType);

// The program title, followed by ": " and the file's name without its folder
// once a project file has been opened.
QString WindowCaption(const QString& openedFile = {});

// What the project-information dialog shows. The figures are the Step 4
// texts as shown, never computed here.
struct TProjectInformation {
    QString Project, Contact, Title, Company;
    QString ProjectKind;
    QString DefinedSystems;
    QString PresentUsage, DriveUsage, EnergySavings; // "Total Project:"
    QString PresentCo2, DriveCo2, Co2Savings;
    QString Payback;                                  // "Simple Payback/ROI:"
    QString PresentColumnTitle, DriveColumnTitle;
    QString CarbonNote, WeightNote;
    bool operator==(const TProjectInformation&) const = default;
};

// The Step 1 fields and the system count of the project with the Step 4
// texts: the "Total" column of the system calculation for a single-system
// project, the project overview for a multi-system one. weightNote is the
// weight-unit text Step 4 shows.
TProjectInformation ProjectInformation(const CustomerInfo_Rec& step1, int32_t projectType, int32_t systemCount,
                                       const TResultCells& cells, const QString& weightNote);
