// Types shared by the energy model: index ranges, 1-based arrays, class state,
// the values announced on input changes, and the comparable event bindings.
#pragma once

#include "WexUnitConversion.h"

#include <array>
#include <cstdint>
#include <string>

// Index ranges. They stay 1-based at every interface.
inline constexpr int FlowPercentLow = 1, FlowPercentHigh = 10;   // duty-cycle points (TFlowPercentRange)
inline constexpr int PaybackYearLow = 1, PaybackYearHigh = 7;    // payback columns (TPaybackYearRange)
inline constexpr int FlowControlLow = 1, FlowControlHigh = 7;    // flow-control cases / project curves
inline constexpr int ApplicationLow = 1, ApplicationHigh = 3;    // fan, pump, cooling tower
inline constexpr int SystemSlotCount = 250;

inline constexpr bool IsFlowPercentIndex(int i) { return i >= FlowPercentLow && i <= FlowPercentHigh; }
inline constexpr bool IsPaybackYearIndex(int i) { return i >= PaybackYearLow && i <= PaybackYearHigh; }
inline constexpr bool IsFlowControlIndex(int i) { return i >= FlowControlLow && i <= FlowControlHigh; }
inline constexpr bool IsApplicationIndex(int i) { return i >= ApplicationLow && i <= ApplicationHigh; }

// A fixed array indexed Low..High. Callers check the range first (the engine's
// getters answer 0 outside it); operator[] itself does not.
template <typename T, int Low, int High>
struct TWexIndexedArray {
    std::array<T, High - Low + 1> Items{};
    T& operator[](int i) { return Items[static_cast<std::size_t>(i - Low)]; }
    const T& operator[](int i) const { return Items[static_cast<std::size_t>(i - Low)]; }
    bool operator==(const TWexIndexedArray&) const = default;
};

using TFlowPercentArray_Boolean = TWexIndexedArray<bool, FlowPercentLow, FlowPercentHigh>;
using TFlowPercentArray_Single = TWexIndexedArray<float, FlowPercentLow, FlowPercentHigh>;
using TFlowPercentArray_String = TWexIndexedArray<std::string, FlowPercentLow, FlowPercentHigh>;
using TFlowPercentArray_Word = TWexIndexedArray<uint16_t, FlowPercentLow, FlowPercentHigh>;
using TPaybackYearArray_Single = TWexIndexedArray<float, PaybackYearLow, PaybackYearHigh>;

enum TWexClassState : int32_t { Uninitialized = 0, Initializing = 1, Initialized = 2 };

// The input that changed, announced with every accepted change.
enum TWexEnergySystemValue : int32_t {
    esvApplication_Description, esvApplication_Type, esvAutoSearch_Changed, esvAutoSearch_Drive,
    esvBypassRequired, esvCatalogNumber, esvDrive_InstallationCost, esvDrive_MotorEfficiency, esvDrive_Price,
    esvFlow_IsAcrossTheLine, esvFlow_IsPeak, esvFlow_MinimumHead, esvFlow_Percent, esvFlow_PercentLabel,
    esvFlow_Time, esvFlow_Type, esvKwKva, esvMotor_Efficiency, esvMotor_EfficiencyLostPerRewind, esvMotor_Fla,
    esvMotor_NumberOfTimesRewound, esvMotor_PowerHp, esvMotor_PowerKw, esvMotor_Price, esvMotor_Rpm,
    esvMotor_Voltage, esvNumberOfSystems, esvOperation_DaysPerWeek, esvOperation_HoursPerDay,
    esvOperation_HoursPerYear, esvOperation_HoursSelection, esvOperation_WeeksPerYear, esvUtility_AlternateRate,
    esvUtility_DemandCharge, esvUtility_DemandChargeRebate, esvUtility_IncentiveRebate,
    esvUtility_IncentiveRebateInterval, esvUtility_MotorPowerRebate, esvUtility_MotorPowerRebateInterval,
    esvUtility_MotorPowerRebatePer, esvUtility_Name, esvUtility_Rate, esvDriveSeries
};

class TWexEnergySystem;

// A handler bound to an object: comparable, so the same (member, object) pair is
// registered once and can be removed again. Bind<&Owner::Member>(owner).
template <typename... Args>
struct TWexEvent {
    using Code = void (*)(void* object, Args... args);
    Code code = nullptr;
    void* object = nullptr;

    template <auto Member, typename Owner>
    static TWexEvent Bind(Owner* owner)
    {
        return {[](void* o, Args... args) { (static_cast<Owner*>(o)->*Member)(args...); }, owner};
    }
    bool Assigned() const { return code != nullptr; }
    void operator()(Args... args) const { code(object, args...); }
    bool operator==(const TWexEvent&) const = default;
};

using TWexEnergySystemChangeEvent = TWexEvent<TWexEnergySystem&, TWexEnergySystemValue>;

// The project-wide settings a system needs outside its own analysis: the power
// unit shown to the user and the calculation mode of the hp/kW pairing.
struct TWexEnergyUnitSettings {
    bool Power_Kw_Selected = false;
    TWexCompatibilityMode CompatibilityMode = bcmTorveld;
};
