// The result summary of one calculated system and of the project: it turns the
// energy model's figures into the result cells, the flow-point rows and the
// chart data the main window shows and the energy report reads back.
//
// Inputs: the project analysis (its slot for the system and its totals, both
// calculated), the compared flow-control case (3, the present method), the
// program options the texts depend on, and the two texts the program's lists
// give a system (its flow-control name and its voltage).
#pragma once

#include "Default.h"
#include "ResultCells.h"
#include "ResultCharts.h"
#include "WexEnergy.h"

#include <QString>

class TVarG5Globals;

// The options and project texts the results read.
struct TResultOptions {
    QString CurrencySymbol = QStringLiteral("$");
    bool MetricUnits = false;
    bool AutoPowerUnit = false;          // kWh/MWh and kW/MW chosen automatically
    QString CarbonFootprintTitle;        // the user's name of the user-defined CO2 source
    QString PowerUnits = QStringLiteral("HP");       // "HP", or "kW" in a kW project
    QString PressureUnits = QStringLiteral("ft wg"); // "ft wg", or "kPa" with metric units
    QString ProjectName;                 // Step 1
};
// The options of the running program's model.
TResultOptions ResultOptions(const TVarG5Globals& g);

// What the system editor's lists say about the system shown.
struct TResultSystemTexts {
    QString FlowControl; // the flow-control method's name ("Bypass" when none applies)
    double Voltage = 0;  // the voltage item's value
};

// Texts of a system that need no list: its name ("<No Name>: 007" for system 7
// without a description), its type and its catalog number ("N/A" when the
// index is not a system in use or the value is missing).
QString SystemNameText(const TWexEnergyProjectAnalysis& project, int systemIndex);
QString SystemTypeText(const TWexEnergyProjectAnalysis& project, int systemIndex);
QString SystemCatalogNumberText(const TWexEnergyProjectAnalysis& project, int systemIndex);
// The CO2 source named in the carbon statement.
QString CarbonSourceText(int32_t carbonFootPrintSelection, const QString& userTitle);

// The four rows of ten labels of the flow points.
struct TResultFlowRows {
    using Row = TWexIndexedArray<QString, FlowPercentLow, FlowPercentHigh>;
    Row RateType;     // "Off-Peak/Alternate" or "Normal"
    Row FlowPercent;  // the flow percentage
    Row FlowTime;     // the time percentage
    Row FlowLabel;    // the point's label
    // The label arrays of the main window, in the order above.
    static QStringList LabelArrayNames();
};

class TResultSummary {
public:
    explicit TResultSummary(TFeatureQuery featureDisabled = {});

    TResultCells Cells;
    TResultFlowRows FlowRows;
    TResultCharts Charts;
    // The utility-rebate row of the payback analysis (pnlStp4_SystCalc_UtilRebt).
    bool UtilityRebatePanelVisible = false;

    // Writes the results of system systemIndex, calculated and compared with
    // flow-control case presentIndex (2..6): every cell, the flow-point rows
    // and the charts. The engine's values are read, never started here: the
    // calculation (SystemCalculation.h) initialises the system first.
    bool WriteSystemResults(TWexEnergySystemAnalysis& sys, TWexEnergyProjectAnalysis& project, int systemIndex,
                            int presentIndex, const TResultOptions& options, const TResultSystemTexts& texts);

    // The application-type tab of the systems overview: cell 0 the number of
    // systems in use of that type (0 fan, 1 pump, 2 cooling tower), cell 1 the
    // sum of their motor powers with the power unit.
    void ShowApplicationTypeAggregates(const TWexEnergyProjectAnalysis& project, int32_t applicationType,
                                       const QString& powerUnits);

    bool SetResultCell(int cell, const QString& text, const TResultColor& color = std::nullopt)
    {
        return Cells.SetResultCell(cell, text, color);
    }
    bool SetResultCell(TResultCellId cell, const QString& text, const TResultColor& color = std::nullopt)
    {
        return Cells.SetResultCell(cell, text, color);
    }
    void ClearResultCells() { Cells.ClearResultCells(); }

    // The system editor's duty-cycle preview: bars of the time percentages,
    // red while they do not add up to 100.
    void PlotEditorDutyCycle(const TFlowPercentArray_Single& flowPercent, const TFlowPercentArray_Single& timePercent);

private:
    // The chart half: fills every chart of the system from the engine and from
    // the name, type, flow-control and payback texts of the cells.
    bool FillResultCharts(TWexEnergyProjectAnalysis& project, const TWexEnergyProjectAnalysisSettings& settings,
                          int presentIndex, const TResultOptions& options);
    void SetOptional(TResultCellId cell, const std::optional<QString>& text);
    void ShowTexts(TWexEnergySystemAnalysis& sys, TWexEnergyProjectAnalysis& project, int systemIndex,
                   int present, const TResultOptions& options, const TResultSystemTexts& texts);
    void ShowSystemData(TWexEnergySystemAnalysis& sys, TWexEnergyProjectAnalysis& project,
                        const TResultOptions& options, const TResultSystemTexts& texts);
    void ShowFlowRows(const TWexEnergySystemAnalysis& sys);
    void ShowHours(TWexEnergySystemAnalysis& sys);
    void ShowEnergyAndWeight(TWexEnergySystemAnalysis& sys, TWexEnergyProjectAnalysis& project, int present,
                             const TResultOptions& options);
    void ShowMoney(TWexEnergySystemAnalysis& sys, TWexEnergyProjectAnalysis& project, int present,
                   const TResultOptions& options);

    TFeatureQuery m_featureDisabled;
};
