// Texts the main window shows about the open project: the status bar, the
// window caption and the project-information dialog. Plain functions of the
// project's state, so every window and test shows the same words.
#pragma once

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
