// TWexEnergySystem: the inputs of one fan, pump or cooling tower with its motor,
// duty cycle, drive, prices and tariff. A value object with validated setters;
// every accepted change is announced to the registered handlers so that the
// analysis built on it can drop its cached results.
#pragma once

#include "WexEnergyTypes.h"

#include <string>
#include <vector>

// Holds one system's inputs and tells the registered handlers when they change. Create makes the
// object ready; until then the getters give their empty answers. Setters feed the private fields,
// and a change is passed on as a TWexEnergySystemValue that tells handlers which input moved. The
// analysis class builds on this one: it registers its own handler in its Create and reads inputs
// back through the public getters, so a getter's unit and index base are part of its calculations.
class TWexEnergySystem {
public:
    TWexEnergySystem();
    // Virtual because TWexEnergySystemAnalysis derives from this class and may be deleted through
    // a base pointer.
    virtual ~TWexEnergySystem();
    // Objects have identity (handlers point at them): copy inputs with Clone.
    TWexEnergySystem(const TWexEnergySystem&) = delete;
    TWexEnergySystem& operator=(const TWexEnergySystem&) = delete;

    // The analysis calls this before it adds its own change handler, and goes back to
    // Uninitialized when it returns false.
    bool Create();
    void Destroy();
    TWexClassState ClassState() const { return m_bcsClassState; }
    // Initializing counts as not ready, so code that runs during setup sees false here.
    bool IsReady() const { return m_bcsClassState == Initialized; }

    bool AddChangeEventHandler(const TWexEnergySystemChangeEvent& handler);
    bool RemoveChangeEventHandler(const TWexEnergySystemChangeEvent& handler);

    // Where Motor_Power and the hp/kW pairing take the project's power unit and
    // calculation mode from; without one, hp and the program's own mode.
    void SetUnitSettings(const TWexEnergyUnitSettings* settings) { m_pUnitSettings = settings; }
    const TWexEnergyUnitSettings* UnitSettings() const { return m_pUnitSettings; }

    bool Clear();
    bool Clone(const TWexEnergySystem* source);
    bool IsEqual(bool& success, const TWexEnergySystem* source) const;

    // Inputs. Getters answer 0 / false / "" unless the object is Initialized.
    float GetAlternate_Rate() const;
    void SetAlternate_Rate(float value);
    std::string GetApplication_Description() const;
    void SetApplication_Description(const std::string& value);
    int32_t GetApplication_Type() const;
    void SetApplication_Type(int32_t value);
    bool GetAutoSearchChanged() const;
    void SetAutoSearchChanged(bool value);
    bool GetAutoSearchDrive() const;
    void SetAutoSearchDrive(bool value);
    // Any nonzero value counts as required. With the BypassAtFullSpeed feature on, the analysis
    // then uses a factor of 1 for the drive at full flow.
    uint16_t GetBypass_Required() const;
    void SetBypass_Required(uint16_t value);
    std::string GetCatalog_Number() const;
    void SetCatalog_Number(const std::string& value);
    uint16_t GetDays_PerWeek() const;
    void SetDays_PerWeek(uint16_t value);
    float GetDemand_Charge() const;
    void SetDemand_Charge(float value);
    float GetDemand_Rebate() const;
    void SetDemand_Rebate(float value);
    uint16_t GetDriveSeries() const;
    void SetDriveSeries(uint16_t value);
    float GetDrive_MotorEfficiency() const;
    void SetDrive_MotorEfficiency(float value);
    float GetDrive_Sell_Price() const;
    void SetDrive_Sell_Price(float value);
    float GetFla() const;
    void SetFla(float value);
    int32_t GetFlow_Control() const;
    void SetFlow_Control(int32_t value);
    bool GetFlow_IsAcrossTheLine() const;
    void SetFlow_IsAcrossTheLine(bool value);
    // Points are numbered from 1, not 0, as in the other accessors that take a point.
    uint16_t GetFlow_Percent(int point) const;
    void SetFlow_Percent(int point, uint16_t value);
    std::string GetFlow_PercentLabel(int point) const;
    void SetFlow_PercentLabel(int point, const std::string& value);
    // Percent of the yearly operating time spent at this point: 25 with 4000 hours a year gives
    // 1000 hours.
    uint16_t GetFlow_Time(int point) const;
    void SetFlow_Time(int point, uint16_t value);
    float GetHead() const;
    void SetHead(float value);
    uint16_t GetHours_PerDay() const;
    void SetHours_PerDay(uint16_t value);
    uint16_t GetHours_PerYear() const;
    void SetHours_PerYear(uint16_t value);
    // 1 takes Hours_PerYear as entered; any other value multiplies hours per day, days per week
    // and weeks per year.
    uint16_t GetHoursSelect() const;
    void SetHoursSelect(uint16_t value);
    float GetInstallation_Cost() const;
    void SetInstallation_Cost(float value);
    // Above 0 the demand is billed in kVA, otherwise in kW.
    int32_t GetKw_Kva() const;
    void SetKw_Kva(int32_t value);
    // Percentage points lost at each rewind: a 93 % motor rewound twice at 0.5 counts as 92 %.
    float GetMotor_EfficiencyLostPerRewind() const;
    void SetMotor_EfficiencyLostPerRewind(float value);
    float GetMotor_NumberOfTimesRewound() const;
    void SetMotor_NumberOfTimesRewound(float value);
    float GetMotor_Price() const;
    void SetMotor_Price(float value);
    int32_t GetMotor_Rpm() const;
    void SetMotor_Rpm(int32_t value);
    float GetMtr_Eff() const;
    void SetMtr_Eff(float value);
    // Shaft power is calculated from this hp value even in a kW project; the kW twin is used there
    // for the rebate per unit of power.
    float GetMtr_Hp() const;
    void SetMtr_Hp(float value);
    float GetMtr_Kw() const;
    void SetMtr_Kw(float value);
    float GetMotor_Power() const; // kW in a kW project, hp otherwise
    void SetMotor_Power(float value);
    // A selected point is billed at Alternate_Rate instead of Utility_Rate.
    bool GetPeak_Select(int point) const;
    void SetPeak_Select(int point, bool value);
    uint16_t GetSystems() const;
    void SetSystems(uint16_t value);
    float GetUtility_MotorPowerRebate() const;
    void SetUtility_MotorPowerRebate(float value);
    // 0 pays the rebate every year and 1 pays it once; with any other value the analysis counts no
    // motor power rebate.
    uint16_t GetUtility_MotorPowerRebateInterval() const;
    void SetUtility_MotorPowerRebateInterval(uint16_t value);
    // 0 makes the rebate a rate per unit of motor power; any other value makes it a flat amount.
    int32_t GetUtility_MotorPowerRebatePer() const;
    void SetUtility_MotorPowerRebatePer(int32_t value);
    std::string GetUtility_Name() const;
    void SetUtility_Name(const std::string& value);
    float GetUtility_Rate() const;
    void SetUtility_Rate(float value);
    int32_t GetVoltage() const;
    void SetVoltage(int32_t value);
    uint16_t GetWeeks_PerYear() const;
    void SetWeeks_PerYear(uint16_t value);

    // The duty cycle as floats, for charts.
    void Flow_Percent_AsArray(TFlowPercentArray_Single& values) const;
    void Flow_Time_AsArray(TFlowPercentArray_Single& values) const;

protected:
    // The value sent decides whether the analysis drops its cache, so an input that feeds a result
    // must be announced with a value that ResetsCache lists.
    void NotifyChange(TWexEnergySystemValue value);
    TWexCompatibilityMode PairingMode() const;

private:
    template <typename T>
    void SetNotified(T& field, const T& value, TWexEnergySystemValue changed);
    // Takes no change value, unlike SetNotified. An input that cached results depend on has to be
    // announced as well.
    template <typename T>
    void SetDirect(T& field, const T& value);
    void SetMoney(float& field, float value, TWexEnergySystemValue changed);

    // Starts at Uninitialized, and the fields below have initial values too, so the object has a
    // defined state before Create.
    TWexClassState m_bcsClassState = Uninitialized;
    bool m_blnFlow_IsAcrossTheLine = false;
    TFlowPercentArray_Boolean m_blnFlow_IsPeak{};
    bool m_blnAutoSearch_Changed = false;
    bool m_blnAutoSearch_Drive = false;
    int32_t m_intApplication_Type = 0;
    int32_t m_intFlow_Type = 0;
    int32_t m_intKwKva = 0;
    int32_t m_intMotor_Rpm = 0;
    int32_t m_intMotor_Voltage = 0;
    int32_t m_intUtility_MotorPowerRebatePer = 0;
    std::vector<TWexEnergySystemChangeEvent> m_lstChangeEventHandlers;
    float m_sngDrive_InstallationCost = 0;
    float m_sngDrive_MotorEfficiency = 0;
    float m_sngDrive_Price = 0;
    float m_sngFlow_MinimumHead = 0;
    float m_sngMotor_Efficiency = 0;
    float m_sngMotor_EfficiencyLostPerRewind = 0;
    float m_sngMotor_Fla = 0;
    float m_sngMotor_NumberOfTimesRewound = 0;
    float m_sngMotor_PowerHp = 0;
    float m_sngMotor_PowerKw = 0;
    float m_sngMotor_Price = 0;
    float m_sngUtility_AlternateRate = 0;
    float m_sngUtility_DemandCharge = 0;
    float m_sngUtility_DemandChargeRebate = 0;
    float m_sngUtility_MotorPowerRebate = 0;
    float m_sngUtility_Rate = 0;
    std::string m_strApplication_Description;
    std::string m_strCatalogNumber;
    TFlowPercentArray_String m_strFlow_PercentLabel{};
    std::string m_strUtility_Name;
    uint16_t m_wrdBypassRequired = 0;
    uint16_t m_wrdDriveSeries = 0;
    TFlowPercentArray_Word m_wrdFlow_Percent{};
    TFlowPercentArray_Word m_wrdFlow_Time{};
    uint16_t m_wrdNumberOfSystems = 0;
    uint16_t m_wrdUtility_MotorPowerRebateInterval = 0;
    uint16_t m_wrdOperation_DaysPerWeek = 0;
    uint16_t m_wrdOperation_HoursPerDay = 0;
    uint16_t m_wrdOperation_HoursPerYear = 0;
    uint16_t m_wrdOperation_HoursSelection = 0;
    uint16_t m_wrdOperation_WeeksPerYear = 0;
    // A plain pointer supplied by the caller: the settings must outlive this object or be replaced
    // through SetUnitSettings first.
    const TWexEnergyUnitSettings* m_pUnitSettings = nullptr;
};

// The values every system gets when the program starts or a system is added:
// cleared, automatic drive choice, one system, rebate once and per system, and
// the fan duty cycle.
void SetSystemStartupDefaults(TWexEnergySystem& system);
