// What the drive information window shows of a converted catalog drive and
// where: the texts of its rows and dimension places, which of them show, the
// packing of the places along a row and the stacking of the rows in the text
// panel, and the window's client height. The window measures its wrapped
// texts with its own font and puts its controls where this says.
#pragma once

#include "DriveInformation.h"

#include <array>
#include <optional>

namespace DriveInfoLayout {
// Pixels of the window's fixed frame.
inline constexpr int ClientWidth = 802;
inline constexpr int CaptionLeft = 16; // a caption, from its row's (or place's) left edge
inline constexpr int ValueLeft = 116;  // a value, likewise
inline constexpr int WrapWidth = 613;  // the rating summary and the notes wrap here
inline constexpr int PanelMargin = 16; // above the first row and below the last
inline constexpr int RowGap = 6;
inline constexpr int ButtonBarHeight = 45;
inline constexpr std::array<int, 4> PlaceWidths{191, 191, 191, 218};
} // namespace DriveInfoLayout

// One dimension place: "Height (H):" and its value with the unit.
struct TDriveInfoPlace {
    QString Caption;
    QString Text;
    bool Visible = false;
    int Left = 0; // from the row's left edge, after the hidden places before it gave up their room
    int Width = 0;
};

// The rows of the text panel, top to bottom.
enum class TDriveInfoRow { Identification, Information, Dimensions1, Dimensions2, Notes };
inline constexpr std::size_t DriveInfoRowCount = 5;
using TDriveInfoRowFlags = std::array<bool, DriveInfoRowCount>;
using TDriveInfoRowPixels = std::array<int, DriveInfoRowCount>;

struct TDriveInfoContent {
    QString Identification;
    QString Information;
    QString Notes; // one note a line
    std::array<TDriveInfoPlace, 4> Dimensions1; // height, width, depth, weight
    std::array<TDriveInfoPlace, 3> Dimensions2; // height, width, depth of the largest section
    TDriveInfoRowFlags RowVisible{};
    // The drawing's file in the program folder; empty when the drive names none.
    QString DrawingPath;

    bool Visible(TDriveInfoRow row) const { return RowVisible[static_cast<std::size_t>(row)]; }
};

// The window's content for the copy: a place shows when its value is above 0,
// a row when it has something to show; places are packed from the left.
TDriveInfoContent DriveInfoContent(const TDriveInformationCopy& copy, const Inv_Array& catalog,
                                   const QString& programFolder);

struct TDriveInfoStack {
    TDriveInfoRowPixels Top{}; // of the visible rows, in the text panel; 0 for a hidden one
    int TextPanelHeight = 0;
};

// The visible rows stacked from the panel's top margin, each followed by the
// gap; a hidden row takes no room. heights: each row's height as measured.
TDriveInfoStack StackRows(const TDriveInfoRowFlags& visible, const TDriveInfoRowPixels& heights);

// The text panel, the button bar and, when a drawing shows, its height.
int DriveInfoClientHeight(int textPanelHeight, std::optional<int> pictureHeight);
