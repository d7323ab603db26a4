// Built-in tables of the program: the parameter defaults with their start-up
// adjustments, the default duty cycles, the built-in drive curve, the names of
// the "none" flow-control method, the motor efficiency by power, the customer
// record, and the project-file dialog filters.
#pragma once

#include "WexEnergyFeatures.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

inline constexpr int PrmCount = 97;

// The parameters by name; the numbers are the parameters' fixed numbers (the
// edits "A1nn" and the setup's curves use them). The ten points of a duty
// cycle or curve follow their first member.
enum class TParameter : int {
    HoursPerDay = 1, DaysPerWeek = 2, WeeksPerYear = 3, UtilityRate = 4, AlternateRate = 5, DemandCharge = 6,
    UtilityRebate = 7, MotorPower = 8, MotorFla = 9, MotorEfficiency = 10, DriveEfficiency = 11, DrivePrice = 12,
    DemandRebate = 13, InstallationCost = 14, Systems = 15, FlowTime1 = 16, FlowPercent1 = 26, MinimumHead = 36,
    HoursPerYear = 37, CarbonCustom = 38, CarbonCoal = 39, CarbonNaturalGas = 40, CarbonOil = 41,
    OutletDamper1 = 42, InletVane1 = 52, ThrottlingValve1 = 62, CustomCurve1First = 72, CustomCurve2First = 82,
    MotorPowerRebate = 92, DriveMotorEfficiency = 93, TimesRewound = 94, MotorPrice = 95, MotorRpm = 96,
    EfficiencyLostPerRewind = 97,
};
// The parameter's number.
inline constexpr int operator+(TParameter p) { return static_cast<int>(p); }
// The time and flow percents of duty-cycle point 1..10.
inline constexpr int FlowTimeParameter(int point) { return +TParameter::FlowTime1 + point - 1; }
inline constexpr int FlowPercentParameter(int point) { return +TParameter::FlowPercent1 + point - 1; }

enum TVarg5EditType { vetEdit, vetComboBox, vetParameter };

enum TVarg5EfficiencyType {
    vetCustom1, vetCustom2, vetInletVane, vetNone, vetOutletDamper, vetThrottlingValve, vetVariableSpeedDrive
};

// Built-in default of one parameter.
struct TVarg5PrmValue {
    float DefaultValue = 0;
    float RangeMinimum = 0;
    float RangeMaximum = 0;
    float StepSize = 0; // fixes the number of decimals
    QString Title;
};

// The defaults table, rows 1..97.
class TVarg5Defaults {
public:
    // The constant table as built in, before the start-up adjustments.
    static TVarg5Defaults BuiltIn();
    // The table every part of the program reads: BuiltIn() with the start-up
    // adjustments applied.
    static TVarg5Defaults Startup();

    // The start-up adjustments. Each setter tells the debugger when the value
    // it sets is already stored (a sign that the adjustment is obsolete).
    void ApplyStartupOverrides();
    void SetPrmDefault(int n, float value);
    void SetPrmMaximum(int n, float value);
    void SetPrmStepSize(int n, float value);
    void SetPrmTitle(int n, const QString& value);

    static bool IsRow(int n) { return n >= 1 && n <= PrmCount; }
    // Row n; rows outside 1..97 answer an empty row.
    const TVarg5PrmValue& Row(int n) const;
    TVarg5PrmValue& Row(int n); // for tests that build a faulty table

private:
    std::array<TVarg5PrmValue, PrmCount + 1> m_rows{}; // [0] unused
};

// Number of decimals shown for a step size.
int DecimalsFromStepSize(float stepSize);

// Default duty cycle of an application (1 fan, 2 pump, 3 cooling tower),
// points 1..10; 0 outside the ranges.
int DefaultFlowPercent(int applicationIndex, int point);
int DefaultFlowTime(int applicationIndex, int point);

// The drive curve used while feature 9 is enabled, points 1 (100 %) .. 10 (10 %).
double BuiltInDriveEfficiency(int point);

// Name of the "none" flow-control method of an application (1..3); empty outside.
QString NoneMethodName(int applicationIndex);

// Motor efficiency in percent for a motor power in hp; 0 while feature 23 is
// disabled. The feature query can be replaced (tests).
using TFeatureQuery = std::function<bool(int)>;
// Whether a feature is off by the query, or by the program's switches
// without one.
bool FeatureDisabledBy(const TFeatureQuery& query, TWexFeature feature);
double DefaultMotorEfficiency(double powerHp);
double DefaultMotorEfficiency(double powerHp, const TFeatureQuery& featureDisabled);

// The project's customer and utility data (Steps 1 and 2).
struct CustomerInfo_Rec {
    QString Address;
    float Alternate_Rate = 0;
    QString City;
    QString Company;
    QString Contact;
    QString Country;
    float Demand_Charge = 0;
    float Demand_Rebate = 0;
    QString E_Mail;
    QString Fax_Num;
    int32_t Kw_Kva = 0;
    QString Project;
    int32_t Project_Type = 0;
    QString State;
    QString Tel_Area;
    QString Tel_Num;
    QString Title;
    uint16_t Utility_IncentiveRebateInterval = 0;
    float Utility_MotorPowerRebate = 0;
    uint16_t Utility_MotorPowerRebateInterval = 0;
    int32_t Utility_MotorPowerRebatePer = 0;
    QString Utility_Name;
    float Utility_Rate = 0;
    float Utility_Rebate = 0;
    QString Zip;
};

// File-dialog filters of the project file: "Description (*.a;*.b)|*.a;*.b|".
inline const QString ProjectFileExtension = QStringLiteral("DRLX5KProj");
QString FileDialogFilter(const QString& description, const QStringList& extensions);
QString OpenProjectFilter();  // "Enervisor File (*.DRLX5KProj)|*.DRLX5KProj|"
QString SaveProjectFilter();  // "Enervisor Files (*.DRLX5KProj)|*.DRLX5KProj|"

// A file operation's outcome: on failure the warning "File Error." goes to the
// given sink (the program shows it with an OK button) and false comes back.
inline const QString FileErrorText = QStringLiteral("File Error.");
bool CheckFileResult(bool succeeded, const std::function<void(const QString&)>& showWarning);
