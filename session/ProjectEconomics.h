// The life-cycle economics of the open project: the program's economic
// options and the project's own, the ranking of its systems (sorted, as the
// screen shows it, copied as tab-separated text, exported and printed by the
// batch tool as CSV) and the sensitivities behind the tornado chart. Every
// figure comes from the engine's analysis of the open project; nothing here
// changes it.
#pragma once

#include "FileDialogs.h"
#include "OptionsStore.h"
#include "ResultCells.h"
#include "VarG5Globals.h"
#include "WexEnergyProjectEconomics.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The program's options (settings section "Economics"); a value missing or
// out of its range reads as its default.
TWexEconomicInputs ReadEconomicOptions(const IOptionsStore& store);
// False when the store could not save them.
bool WriteEconomicOptions(IOptionsStore& store, const TWexEconomicInputs& inputs);

// Rows of display texts under a header: what a result table shows.
struct TTextTable {
    QStringList Header;
    QList<QStringList> Rows;
};
// Tab-separated lines (a spreadsheet pastes them as columns): a tab or line
// break inside a cell becomes a space, as it would split the cell.
QString TableTsv(const TTextTable& table);
// A CSV field: quoted when it holds the separator, a quote or a line break.
QByteArray CsvField(const QString& text, char separator);
// CR LF lines of CSV fields.
QByteArray TableCsv(const TTextTable& table, char separator);
// The separator of CSV in a number format: ";" where the decimal mark is a comma.
char CsvSeparator(const TWexNumberFormat& format);

enum class TRankingColumn {
    System, Payback, YearlySavings, NetPresentValue, RateOfReturn, Co2Avoided, LevelisedCost, Co2Cost
};
inline constexpr int RankingColumnCount = 8;

struct TRankingRow {
    int32_t Slot = 0;
    QString System;                // the system's description, or "System N" without one
    std::optional<double> Payback; // discounted, years
    double YearlySavings = 0;      // the first year's energy and demand savings
    double NetPresentValue = 0;
    std::optional<double> RateOfReturn; // none where the flows give no single rate
    double Co2Avoided = 0;              // a year, in the project's weight unit (lbs or kg)
    std::optional<double> LevelisedCost; // of the energy saved, per kWh
    std::optional<double> Co2Cost;       // of the CO2 avoided, per lb or kg; below 0 it earns
};

// How the ranking shows weights: CO2 a year in the unit the project's totals
// on Step 4 show it in, its cost per ton (2000 lbs) or metric tonne.
struct TRankingUnits {
    bool MetricUnits = false;
    TResultUnitState Co2{QStringLiteral(" lbs"), 1};
};

std::vector<TRankingRow> RankingRows(const TWexProjectEconomics& economics);
// Sorted by a column, stable; a payback or rate that does not exist goes
// last whichever the direction (a system never paid back is no best or worst
// number, it has none).
void SortRanking(std::vector<TRankingRow>& rows, TRankingColumn column, bool ascending);
// The rows as texts: numbers in the given format without grouping when
// plain (files), with it on screen; "none" where a figure does not exist.
TTextTable RankingTable(const std::vector<TRankingRow>& rows, const QString& currency, const TWexNumberFormat& format,
                        bool plain, const TRankingUnits& units);

// One factor of the tornado chart: how far the net present value moves with
// the factor low and high.
struct TTornadoBar {
    TWexSensitivityFactor Factor{};
    QString Caption;
    double Low = 0;  // NPV with the factor low less the NPV as planned
    double High = 0; // the same with the factor high
};
// The factors with the widest swing first, as a tornado chart stacks them.
std::vector<TTornadoBar> TornadoBars(const TWexSystemSensitivity& sensitivity);

// The open project's economics.
class TProjectEconomicsModel {
public:
    // systemOrder gives the slots in the order the project shows them.
    TProjectEconomicsModel(TVarG5Globals& g, IOptionsStore& store, std::function<std::vector<int32_t>()> systemOrder);
    ~TProjectEconomicsModel();
    TProjectEconomicsModel(const TProjectEconomicsModel&) = delete;
    TProjectEconomicsModel& operator=(const TProjectEconomicsModel&) = delete;

    // The project's own inputs when it has them, else the program's.
    TWexEconomicInputs Inputs() const;
    bool ProjectHasOwnInputs() const { return m_g.EconomicsOverride.has_value(); }
    // The project's own inputs (none: the program's again); a change marks
    // the project modified. False for inputs outside their ranges.
    bool SetProjectInputs(const std::optional<TWexEconomicInputs>& inputs);
    // The program's options. False for inputs outside their ranges or a
    // store that could not save them.
    bool SetProgramInputs(const TWexEconomicInputs& inputs);

    std::vector<int32_t> Systems() const;
    TWexProjectEconomics Economics();
    // Kept until the project's figures, the inputs or the systems change:
    // the sensitivities cost many times what the figures they move cost.
    TWexProjectSensitivities Sensitivities();

    // The ranking as sorted on screen: its rows, kept with their sort.
    const std::vector<TRankingRow>& Ranking() const { return m_ranking; }
    void Refresh();
    void Sort(TRankingColumn column, bool ascending);
    TRankingColumn SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_ascending; }
    TTextTable RankingTexts(bool plain) const;
    TRankingUnits Units() const;
    // The ranking as CSV to a file the save dialog asks for, written whole
    // or not at all. No file chosen: false without a reason. A failed
    // write: false with the system's reason.
    bool ExportRankingCsv(IFileDialogs& dialogs, QString& reason);
    QByteArray RankingCsv() const;

private:
    struct TKeptSensitivities {
        TWexEconomicInputs Inputs;
        std::vector<int32_t> Systems;
        TWexProjectSensitivities Sensitivities;
    };
    void ProjectReset(TWexEnergyProjectAnalysis&) { m_sensitivities.reset(); }

    TVarG5Globals& m_g;
    IOptionsStore& m_store;
    std::function<std::vector<int32_t>()> m_systemOrder;
    std::vector<TRankingRow> m_ranking;
    TRankingColumn m_sortColumn = TRankingColumn::NetPresentValue;
    bool m_ascending = false;
    std::optional<TKeptSensitivities> m_sensitivities;
};
