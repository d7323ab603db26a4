// The system editor's motor defaults and drive look-up: the motor table and
// the full-load current estimate, the efficiency and current filled in from
// the motor power, the catalog search by the editor's values or by catalog
// number, "Automatic catalog reference" and the drive information box, and
// the mark that the user overrode what the look-up filled in.
#pragma once

#include "DriveCatalog.h"
#include "EditorFields.h"
#include "EditorValues.h"
#include "SessionDialogs.h"
#include "VarG5Globals.h"

#include <QString>

#include <optional>

// Motor power (hp) and full-load current at 460 V of the motor table, rows 1..56.
struct TMotorFlaRow {
    double PowerHp;
    double Fla460;
};
const TMotorFlaRow& MotorFlaTableRow(int row);
inline constexpr int MotorFlaTableRows = 56;

// The full-load current a motor of powerHp at the voltage draws; nothing when
// the estimate leaves the current as it is (no voltage, or a power above the
// table without an efficiency). featureDisabled decides the motor efficiency
// used above the table.
std::optional<double> EstimatedMotorFla(double powerHp, int32_t voltage, TWexCompatibilityMode mode,
                                        const TFeatureQuery& featureDisabled);

inline const QString CatalogNumberNotFoundMessage = QStringLiteral("Unable to find catalog number.");

class TDriveLookUp {
public:
    TDriveLookUp(TVarG5Globals& g, TEditorFields& fields, const Inv_Array& catalog, ISessionDialogs& dialogs,
                 TFeatureQuery featureDisabled);

    // Motor efficiency (withEfficiency) and full-load current from the motor
    // power; nothing while feature 23 is off.
    void MotorDefaults(bool withEfficiency);
    void EstimateMotorFla();
    // The look-up when the catalog holds drives and AutoSearch is checked.
    void DriveLookUp();
    void AutoSearchDrive();
    void FindDriveByCatalogNumber();
    // "Automatic catalog reference" on after a reset, without the click's
    // motor defaults: the catalog number is then not editable and the
    // not-found note shows when the last look-up found nothing.
    void SwitchAutoSearchOn();
    void ShowDriveSearchResult(bool found, bool uncheck);
    void AutoSearchClick(bool checked);
    // "Information": true when the drive information window is to be shown;
    // with no drive found the user is told so instead.
    bool DriveDimInfoClick();
    // The user overrode a value the look-up fills (efficiency, price); a
    // new motor power or current clears the mark. Stored with the system.
    bool AutoSearchChanged() const { return m_autoSearchChanged; }
    void SetAutoSearchChanged(bool value) { m_autoSearchChanged = value; }

private:
    bool Disabled(TWexFeature feature) const { return FeatureDisabledBy(m_featureDisabled, feature); }
    double EditNumber(int n) const { return ParameterEditNumber(m_f, n); }
    void ShowParameter(int n, double value) { ShowParameterValue(m_g, n, value); }
    double MotorPowerHp() const;
    // The drive-information box's identification and information: the drive
    // found, or nothing.
    void ShowDriveIdentification(bool found);

    TVarG5Globals& m_g;
    TEditorFields& m_f;
    const Inv_Array& m_catalog;
    ISessionDialogs& m_dialogs;
    TFeatureQuery m_featureDisabled;
    bool m_autoSearchChanged = false;
};
