// The drive information window's content and layout rules.
#include "DriveInformationLayout.h"

#include "WexShared.h"

namespace {

// Turns a converted drive copy into the texts, places and row positions of the information window.
// DriveInfoContent builds the texts, packs the dimension rows without the places that have no
// positive value, and sets a visibility flag per row. StackRows combines such flags with row
// heights into tops and a panel height, to which DriveInfoClientHeight adds the button bar and an
// optional picture. Flags, heights and tops share one row order: identification, information, two
// dimension rows, notes.
QString PlaceText(float value, int decimals, const QString& unit)
{
    QString text = QString::fromStdString(FloatToText(0, decimals, false, SingleToReal(value)));
    if (!unit.isEmpty())
        text += QLatin1Char(' ') + unit;
    return text;
}

// Fills the places in order and packs the visible ones from the left edge.
template <std::size_t N>
std::array<TDriveInfoPlace, N> PackedPlaces(const std::array<const char*, N>& captions,
                                            const std::array<float, N>& values, const std::array<int, N>& decimals,
                                            const std::array<QString, N>& units)
{
    std::array<TDriveInfoPlace, N> places;
    int left = 0;
    for (std::size_t i = 0; i < N; ++i) {
        TDriveInfoPlace& p = places[i];
        p.Caption = QString::fromLatin1(captions[i]);
        // Both dimension rows take their widths from the same table by position, so H1, W1 and D1
        // line up under H, W and D as long as no place is hidden.
        p.Width = DriveInfoLayout::PlaceWidths[i];
        p.Visible = values[i] > 0;
        // A hidden place does not advance left, so without a width the depth moves up beside the
        // height.
        if (!p.Visible)
            continue;
        p.Text = PlaceText(values[i], decimals[i], units[i]);
        p.Left = left;
        left += p.Width;
    }
    return places;
}

template <std::size_t N> bool AnyVisible(const std::array<TDriveInfoPlace, N>& places)
{
    for (const TDriveInfoPlace& p : places)
        if (p.Visible)
            return true;
    return false;
}

} // namespace

TDriveInfoContent DriveInfoContent(const TDriveInformationCopy& copy, const Inv_Array& catalog,
                                   const QString& programFolder)
{
    const Inverter_Rec& d = copy.Drive;
    const int l = copy.ResolutionL;
    const QString& lu = copy.UnitsDimensions;
    TDriveInfoContent c;
    c.Identification = QString::fromStdString(d.CatalogNumber);
    c.Information = BuildInformation(copy, catalog.SupportedEntries);
    // The catalog's notes are separated by carriage returns; a label breaks
    // its lines at line feeds.
    c.Notes = BuildNotes(copy, catalog.Notes).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Captions, values, decimals and units are matched by position, so a reordering must be made
    // in all four lists.
    c.Dimensions1 = PackedPlaces<4>({"Height (H):", "Width (W):", "Depth (D):", "Weight:"},
                                    {d.Height1, d.Width1, d.Depth1, d.Weight}, {l, l, l, copy.ResolutionW},
                                    {lu, lu, lu, copy.UnitsWeight});
    c.Dimensions2 = PackedPlaces<3>({"Height (H1):", "Width (W1):", "Depth (D1):"}, {d.Height2, d.Width2, d.Depth2},
                                    {l, l, l}, {lu, lu, lu});
    c.RowVisible = {!c.Identification.isEmpty(), !c.Information.isEmpty(), AnyVisible(c.Dimensions1),
                    AnyVisible(c.Dimensions2), !c.Notes.isEmpty()};
    if (!d.DrawingFilename.empty())
        c.DrawingPath = programFolder + QLatin1Char('/') + QString::fromStdString(d.DrawingFilename);
    return c;
}

TDriveInfoStack StackRows(const TDriveInfoRowFlags& visible, const TDriveInfoRowPixels& heights)
{
    TDriveInfoStack s;
    int top = DriveInfoLayout::PanelMargin;
    int bottom = 0;
    for (std::size_t i = 0; i < DriveInfoRowCount; ++i) {
        if (!visible[i])
            continue;
        s.Top[i] = top;
        bottom = top + heights[i];
        top = bottom + DriveInfoLayout::RowGap;
    }
    // Built from bottom, not top, so the gap after the last row is not counted. Two visible rows
    // of 20 and 30 pixels give 50 plus one gap and two margins; with no visible row the height is
    // a single margin.
    s.TextPanelHeight = bottom + DriveInfoLayout::PanelMargin;
    return s;
}

int DriveInfoClientHeight(int textPanelHeight, std::optional<int> pictureHeight)
{
    return textPanelHeight + DriveInfoLayout::ButtonBarHeight + pictureHeight.value_or(0);
}
