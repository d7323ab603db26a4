// The system editor without a screen: how a system travels from the fields
// into the engine and back (with the rounding of the parameter table), the
// range and duty-cycle checks with their beeps and messages, the field
// events and the groups that record a user's override of the look-up, the
// calculation of one system and the texts the report takes from the
// editor's lists. It owns the drive look-up (DriveLookUp.h) and the utility
// page (UtilityForm.h), which share its fields.
#pragma once

#include "DriveCatalog.h"
#include "DriveLookUp.h"
#include "EditorValues.h"
#include "EditorFields.h"
#include "Mult.h"
#include "ResultSummary.h"
#include "SessionDialogs.h"
#include "SystemCalculation.h"
#include "UtilityForm.h"
#include "VarG5Globals.h"

#include <QString>

#include <optional>

// The fields whose change on leaving means something beyond the range check.
enum class TEditorFieldGroup { None, MotorPower, Fla, Efficiency, Price, DutyCycle, RangeOnly };
TEditorFieldGroup EditorFieldGroup(int parameter);

// Which way the parameter edits and their values go (the modes 0 and 1 of
// the editor's routines).
enum class TFieldsMode { Show = 0, Store = 1 };

class TSystemEditor {
public:
    // Fills the lists as the main window does when it is created (types,
    // flow-control methods by the feature switches, the drive series, the
    // voltages, kW/kVA), applies the feature switches to the rows and shows
    // the drive-selection panel by whether the catalog holds drives. The
    // parameter table binds the fields' edits through g.Prm: the caller sets
    // fields as the main window's owner and runs the table's set-up first.
    // The setup dialog names the custom curves.
    TSystemEditor(TVarG5Globals& g, TEditorFields& fields, const TMultipModel& setup, const Inv_Array& catalog,
                  ISessionDialogs& dialogs, TResultSummary& results, TFeatureQuery featureDisabled = {});

    // ---- moving values ----
    // The edit of parameter n: Show enables it and shows the parameter's
    // value, Store stores its text (0 when not a number) as the value. Edits
    // of other windows are left alone.
    void Initialize_Edit_ByIndex(int n, TFieldsMode mode);
    // Show: every main-window edit enabled and showing its parameter value;
    // Store: every edit's text (0 when not a number) into its parameter value,
    // and the utility name into every system in use.
    void Set_Fields(TFieldsMode mode);
    // System recNum into the fields and parameter values (values set without
    // showing them: callers follow with Set_Fields(TFieldsMode::Show)). A cooling tower gets
    // flow control 4 in the stored system. False when there is no such slot.
    bool Transfer_Record_To_System(int recNum);
    // The fields into system recNo through EditSystem: stored (and the project
    // marked modified) only when something differs. False when there is no
    // such slot.
    bool Update_Record_System(int recNo);
    // Calculates system numSys and shows its results. In a multi-system project
    // the utility page's values go into that system first. With a value log
    // the system's and the project's values are logged.
    bool Calculate_Single_System(int numSys, int mode, int presentIndex = 3, TWexDebugLog* valueLog = nullptr);
    // The utility page's values a multi-system project's calculation gives the
    // calculated system (their edits are stored into the parameter values on
    // the way); none in a single-system project, whose system holds its own.
    std::optional<TStep2Values> UtilityPageValues();
    // What a calculation's texts depend on: the program's options, the names
    // of the flow-control methods and voltages, the parameter table and the
    // charts as shown.
    TSystemCalculationContext CalculationContext(TWexDebugLog* valueLog = nullptr) const;
    // Selects the type in AppType and shows its fields.
    void Set_Application_Type(int32_t applicationType);

    // ---- checks ----
    // Clamps the edit of parameter n to its range (a beep when outside) and
    // shows the result in the parameter's format; the parameter value is left
    // alone. Returns the number shown.
    double CheckRange(int n);
    // The range check of every field, as if each were left: a value typed
    // into a field that still has the focus when the project is saved (a
    // tool button takes no focus) is clamped before it is stored.
    void CheckAllRanges();
    double UpperBound(int n) const;
    double LowerBound(int n) const;
    // Duplicate flow percents and the total of the time percents, read from
    // the edits. With messages the first fault found is shown as an error.
    bool ValidateDutyCycle(bool withMessages);
    // The application's default duty cycle in the edits, label boxes emptied,
    // validated silently.
    void RestoreDutyCycle();
    // A duty cycle's ten time percents in the edits (a measured one: the flow
    // percents and labels stay), validated silently.
    void ShowDutyCycleTimes(const TFlowPercentArray_Word& time);

    // ---- the utility page ----
    TUtilityForm& Utility() { return m_utility; }
    const TUtilityForm& Utility() const { return m_utility; }

    // ---- field events ----
    // Typing into the edit of parameter n.
    void ParameterEdited(int n, const QString& text);
    void EnterField(int n);
    void LeaveField(int n);
    void AppTypeChanged(int32_t applicationType, bool byUser);
    void VoltageClassChanged(int position);
    void BypassClick(bool checked);
    void DriveSeriesChanged(int position);
    void RebateUnitChanged(int32_t id);
    // "1" (false) or "2" (true): hours per day, days and weeks, or hours per year.
    void SetHoursSelection(bool hoursPerYear);
    // "Graph": true when a single-system project's duty cycle is valid (checked
    // with messages), so the workflow prepares the calculation and shows the
    // enlarged chart.
    bool GraphClick();

    // ---- defaults and look-up ----
    // The motor defaults, the drive look-up and "Automatic catalog reference".
    TDriveLookUp& LookUp() { return m_lookUp; }
    const TDriveLookUp& LookUp() const { return m_lookUp; }

    // ---- texts the report and the results take from the editor ----
    QString GetPowerUnits() const;
    QString GetPressureUnits() const;
    QString GetSystemType(int systemIndex) const;
    QString GetSystemCatalogNumber(int systemIndex) const;
    QString GetSystemFlowControl(int systemIndex) const;
    QString GetSystemMotorPowerRebatePer(int systemIndex) const;
    QString GetSystemVoltage(int systemIndex) const;
    double GetSystemVoltageValue(int systemIndex) const;
    TResultSystemTexts SystemTexts(int systemIndex) const;

    bool MultiSystemProject() const { return m_g.CustomerInfo.Project_Type == 1; }

private:
    bool Disabled(TWexFeature feature) const { return FeatureDisabledBy(m_featureDisabled, feature); }
    double EditNumber(int n) const { return ParameterEditNumber(m_f, n); }
    void ShowParameter(int n, double value) { ShowParameterValue(m_g, n, value); }
    void ShowApplicationFields(int32_t applicationType);
    void ApplyFeatureSwitches();
    TIdList& FlowControlList(int32_t applicationType);
    const TIdList* FlowControlList(int32_t applicationType) const;

    TVarG5Globals& m_g;
    TEditorFields& m_f;
    const Inv_Array& m_catalog;
    ISessionDialogs& m_dialogs;
    TResultSummary& m_results;
    TFeatureQuery m_featureDisabled;
    TDriveLookUp m_lookUp;
    TUtilityForm m_utility;
    std::optional<double> m_entered; // the value of the field being edited, on entering it
};

// Texts of the duty-cycle messages.
inline const QString DuplicateFlowMessage =
    QStringLiteral("Duplicate Flow Percentage entered.\rPlease re-enter Flow Percentages or click Restore button.");
inline const QString TotalDutyCycleMessage =
    QStringLiteral("Total Duty Cycle Percentages should equal 100%.\rPercentages entered currently equal: ");
