// TWexEnergyProjectAnalysis: slots, shared settings and cached project totals.
#include "WexEnergyProjectAnalysis.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace {
// There are seven payback columns per case. For the incentive, column 7 holds the sum of columns 2
// to 6, so it is never a further step in a running series.
constexpr int Years = PaybackYearHigh;
} // namespace

TWexEnergyProjectAnalysis::TWexEnergyProjectAnalysis() = default;

// Destroy can run again after an explicit call: resetting an empty pointer does nothing.
TWexEnergyProjectAnalysis::~TWexEnergyProjectAnalysis() { Destroy(); }

// Builds every slot, not just those in use, and binds two callbacks per slot to this object:
// SystemChanged for input changes and SystemReset for emptied results. The bound address is why
// the class can't be copied. When a slot fails, the state returns to Uninitialized, so Items gives
// nullptr and the setters and totals refuse to work.
bool TWexEnergyProjectAnalysis::Create()
{
    m_bcsClassState = Initializing;
    m_bsaSystemAnalysis = std::make_unique<TWexEnergySystemAnalysis[]>(SystemSlotCount);
    m_slotRows = std::make_unique<SlotRow[]>(SystemSlotCount);
    // One checkpoint per full block of 8 slots: 250 / 8 gives 31, covering slots 1 to 248. Slots
    // 249 and 250 come after the last checkpoint and are added on top of it.
    m_checkpoints = std::make_unique<SlotRow[]>(SystemSlotCount / CheckpointSlots);
    for (int i = 0; i < SystemSlotCount; ++i) {
        TWexEnergySystemAnalysis& slot = m_bsaSystemAnalysis[static_cast<std::size_t>(i)];
        // The slot gets a pointer to the project's own unit settings, so those must stay at this
        // address for as long as the slots live.
        slot.SetUnitSettings(&m_unitSettings);
        if (!slot.Create() ||
            !slot.AddChangeEventHandler(
                TWexEnergySystemChangeEvent::Bind<&TWexEnergyProjectAnalysis::SystemChanged>(this))) {
            m_bcsClassState = Uninitialized;
            return false;
        }
        slot.SetOnReset(TWexEnergySystemAnalysisResetEvent::Bind<&TWexEnergyProjectAnalysis::SystemReset>(this));
    }
    // The rows were just allocated anew, so marks and sums from an earlier Create must go.
    // Handlers run here while the state is still Initializing, and a total read from one of them
    // is 0.
    ClearTotals();
    m_bcsClassState = Initialized;
    return true;
}

// Drops only the slots. Shared settings, the system count and the reset handlers stay, and the
// next Create replaces the row storage and marks it stale.
void TWexEnergyProjectAnalysis::Destroy()
{
    m_bsaSystemAnalysis.reset();
    m_bcsClassState = Uninitialized;
}

// Turns the 1-based slot number into the array position, so slot 250 is element 249. Slots above
// the system count are returned too; use IsValidSystemIndex to ask whether a slot is in use.
TWexEnergySystemAnalysis* TWexEnergyProjectAnalysis::Items(int index)
{
    if (m_bcsClassState != Initialized || index < 1 || index > SystemSlotCount)
        return nullptr;
    return &m_bsaSystemAnalysis[static_cast<std::size_t>(index - 1)];
}

// Shares the range check with the non-const version, which changes nothing itself; the result
// becomes const again on return.
const TWexEnergySystemAnalysis* TWexEnergyProjectAnalysis::Items(int index) const
{
    return const_cast<TWexEnergyProjectAnalysis*>(this)->Items(index);
}

// Clamps first, so 300 becomes 250 and -1 becomes 0. An unchanged count returns before any handler
// is told. Slots brought into use are not initialised here; that takes Initialize or
// InitializeAll, and until then such a slot adds zeros to the totals.
void TWexEnergyProjectAnalysis::SetSystemCount(int32_t count)
{
    count = std::clamp(count, 0, SystemSlotCount);
    if (count == m_intSystemCount)
        return;
    m_intSystemCount = count;
    ClearTotals();
}

bool TWexEnergyProjectAnalysis::IsValidSystemIndex(int index) const
{
    return index >= 1 && index <= SystemSlotCount && index <= m_intSystemCount;
}

// The cleared slot number is 0, which Initialize refuses, so the caller has to choose a slot
// afterwards.
void TWexEnergyProjectAnalysis::Clear(TWexEnergyProjectAnalysisSettings& settings) { settings = {}; }

// Collects the shared settings and the curves fitting the slot's application and flow control, and
// hands them to the slot. Only this slot's row is marked stale; the cached totals are emptied
// beforehand by InitializeAll and SystemChanged.
bool TWexEnergyProjectAnalysis::Initialize(const TWexEnergyProjectAnalysisSettings& settings)
{
    if (m_bcsClassState != Initialized || !IsValidSystemIndex(settings.SystemIndex))
        return false;
    TWexEnergySystemAnalysis& slot = *Items(settings.SystemIndex);
    const int app = slot.GetApplication_Type() + 1;
    // The slot counts its flow control from 0, while the curves for it start at 3: 0 picks curve 3
    // and 4 picks curve 7. Anything else is refused before the slot is touched.
    const int curve = slot.GetFlow_Control() + 3;
    if (!IsApplicationIndex(app) || curve < 3 || curve > 7)
        return false;

    TWexEnergySystemAnalysisSettings s;
    s.Carbon_Foot_Print_Selection = m_intCo2Emissions_Selection;
    s.Cfp_Lbs = m_relCo2Emissions_Custom;
    s.Cfp_Lbs1 = m_relCo2Emissions_Coal;
    s.Cfp_Lbs2 = m_relCo2Emissions_NaturalGas;
    s.Cfp_Lbs3 = m_relCo2Emissions_Oil;
    s.CompatibilityMode = m_unitSettings.CompatibilityMode;
    s.Kva_Conversion = m_relKvaPowerFactor;
    s.L3s = m_blnPaybackPerYear_Cumulative;
    s.Power_Kw_Selected = m_unitSettings.Power_Kw_Selected;
    const TWexCaseEfficiencies& curves = m_baaApplication[app - 1];
    // The slot sees three curves only. Positions 1 and 2 are the fixed cases, and position 3 takes
    // whichever of curves 3 to 7 was chosen above.
    s.Efficiency[1] = curves[1];
    s.Efficiency[2] = curves[2]; // the slot runs this case across the line (1.0)
    s.Efficiency[3] = curves[curve];
    // New settings empty the slot's values without telling (see SystemReset).
    m_slotRowCurrent.reset(static_cast<std::size_t>(settings.SystemIndex - 1));
    return slot.Initialize(s);
}

// Pushes the shared settings into slots 1 to the system count and stops at the first one that
// refuses. With no systems in use it returns false without emptying anything.
bool TWexEnergyProjectAnalysis::InitializeAll()
{
    if (m_bcsClassState != Initialized || m_intSystemCount <= 0)
        return false;
    // Emptying comes before the loop, so handlers run once for the whole change and while the
    // slots still hold their former settings.
    ClearTotals();
    TWexEnergyProjectAnalysisSettings settings;
    for (int i = 1; i <= m_intSystemCount; ++i) {
        settings.SystemIndex = i;
        if (!Initialize(settings))
            return false;
    }
    return true;
}

// Application and flow type decide which efficiency curves a slot needs, so a change in either
// gives that one slot its settings again. The sender is found by address among the slots in use;
// for a slot beyond the count only the totals are emptied.
void TWexEnergyProjectAnalysis::SystemChanged(TWexEnergySystem& sender, TWexEnergySystemValue value)
{
    if ((value != esvApplication_Type && value != esvFlow_Type) || m_intSystemCount <= 0)
        return;
    ClearTotals();
    for (int i = 1; i <= m_intSystemCount; ++i) {
        if (Items(i) == &sender) {
            TWexEnergyProjectAnalysisSettings settings;
            settings.SystemIndex = i;
            Initialize(settings);
            return;
        }
    }
}

// Registering the same handler twice succeeds but stores it once, so one removal is enough.
bool TWexEnergyProjectAnalysis::AddResetEventHandler(const TWexEnergyProjectAnalysisResetEvent& handler)
{
    if (!handler.Assigned())
        return false;
    if (std::find(m_lstResetEventHandlers.begin(), m_lstResetEventHandlers.end(), handler) ==
        m_lstResetEventHandlers.end())
        m_lstResetEventHandlers.push_back(handler);
    return true;
}

bool TWexEnergyProjectAnalysis::RemoveResetEventHandler(const TWexEnergyProjectAnalysisResetEvent& handler)
{
    const auto found = std::find(m_lstResetEventHandlers.begin(), m_lstResetEventHandlers.end(), handler);
    if (found == m_lstResetEventHandlers.end())
        return false;
    m_lstResetEventHandlers.erase(found);
    return true;
}

// The full reset: all rows, the running sum and all cached totals become stale, and the next
// request sums from slot 1. The marks fall before the handlers are told, so a total read in a
// handler is computed again rather than taken from the cache.
void TWexEnergyProjectAnalysis::ClearTotals()
{
    m_slotRowCurrent.reset();
    m_rowSumCurrent = false;
    m_pavCalculatedValues.reset();
    TotalsEmptied();
}

void TWexEnergyProjectAnalysis::TotalsEmptied()
{
    // Handlers registered during the walk are not called; the count is taken first.
    const std::size_t count = m_lstResetEventHandlers.size();
    // The size is tested again at each step because a handler may remove handlers and shorten the
    // list during the walk.
    for (std::size_t i = 0; i < count && i < m_lstResetEventHandlers.size(); ++i) {
        // Works on a copy, since a handler that registers another can make the vector move its
        // elements and leave a reference dangling.
        const TWexEnergyProjectAnalysisResetEvent handler = m_lstResetEventHandlers[i];
        handler(*this);
    }
}

// The light reset for one slot. Unlike ClearTotals it leaves the running sum and checkpoints
// valid, which lets AddSlots add again only what this slot changed.
void TWexEnergyProjectAnalysis::SystemReset(TWexEnergySystemAnalysis& sender)
{
    // Only this slot's row is read again; the other slots' rows stay.
    const std::ptrdiff_t index = &sender - m_bsaSystemAnalysis.get();
    // Here the position counts from 0. A sender outside the array can't be matched to a row, so
    // all rows are then read again.
    if (index >= 0 && index < SystemSlotCount)
        m_slotRowCurrent.reset(static_cast<std::size_t>(index));
    else
        m_slotRowCurrent.reset();
    m_pavCalculatedValues.reset();
    TotalsEmptied();
}

// ---------------------------------------------------------------------------
// Shared settings.

double TWexEnergyProjectAnalysis::GetEfficiency(int application, int curve, int point) const
{
    if (m_bcsClassState != Initialized || !IsApplicationIndex(application) || !IsFlowControlIndex(curve) ||
        !IsFlowPercentIndex(point))
        return 0;
    // Only the application is shifted to count from 0; curve and point index the array directly.
    return m_baaApplication[application - 1][curve][point];
}

void TWexEnergyProjectAnalysis::SetEfficiency(int application, int curve, int point, double value)
{
    // Curve 2 (across the line) is never stored: systems use 1.0 there.
    if (m_bcsClassState != Initialized || !IsApplicationIndex(application) || !IsFlowControlIndex(curve) ||
        curve == 2 || !IsFlowPercentIndex(point))
        return;
    double& stored = m_baaApplication[application - 1][curve][point];
    // Writing the value already stored costs nothing: no slot is initialised again and the totals
    // stay cached.
    if (stored == value)
        return;
    stored = value;
    InitializeAll();
}

// Copies point by point through SetEfficiency, so each point that differs initialises the slots in
// use again. Cloning curve 2 returns true but stores nothing, because the setter ignores that
// curve.
bool TWexEnergyProjectAnalysis::CloneEfficiency(int applicationTo, int flowControlIndex, int applicationFrom)
{
    if (m_bcsClassState != Initialized || !IsApplicationIndex(applicationTo) ||
        !IsApplicationIndex(applicationFrom) || !IsFlowControlIndex(flowControlIndex))
        return false;
    if (applicationTo != applicationFrom)
        for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
            SetEfficiency(applicationTo, flowControlIndex, p, GetEfficiency(applicationFrom, flowControlIndex, p));
    return true;
}

// The common path of setters whose value goes into the slots. The callable stores the value and
// returns true only if it changed, which then initialises the slots in use again. Before Create
// has succeeded it is not even called, so the value is dropped rather than kept for later.
template <typename Setter>
void TWexEnergyProjectAnalysis::ChangeSetting(Setter&& apply)
{
    if (m_bcsClassState == Initialized && apply())
        InitializeAll();
}

namespace {
// Both arguments deduce the same T, so the value must have exactly the field's type.
template <typename T>
bool Store(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

int32_t TWexEnergyProjectAnalysis::GetCarbon_Foot_Print_Selection() const { return m_intCo2Emissions_Selection; }
void TWexEnergyProjectAnalysis::SetCarbon_Foot_Print_Selection(int32_t v)
{
    ChangeSetting([&] { return Store(m_intCo2Emissions_Selection, v); });
}
double TWexEnergyProjectAnalysis::GetCfp_Lbs() const { return m_relCo2Emissions_Custom; }
void TWexEnergyProjectAnalysis::SetCfp_Lbs(double v) { ChangeSetting([&] { return Store(m_relCo2Emissions_Custom, v); }); }
double TWexEnergyProjectAnalysis::GetCfp_Lbs1() const { return m_relCo2Emissions_Coal; }
void TWexEnergyProjectAnalysis::SetCfp_Lbs1(double v) { ChangeSetting([&] { return Store(m_relCo2Emissions_Coal, v); }); }
double TWexEnergyProjectAnalysis::GetCfp_Lbs2() const { return m_relCo2Emissions_NaturalGas; }
void TWexEnergyProjectAnalysis::SetCfp_Lbs2(double v)
{
    ChangeSetting([&] { return Store(m_relCo2Emissions_NaturalGas, v); });
}
double TWexEnergyProjectAnalysis::GetCfp_Lbs3() const { return m_relCo2Emissions_Oil; }
void TWexEnergyProjectAnalysis::SetCfp_Lbs3(double v) { ChangeSetting([&] { return Store(m_relCo2Emissions_Oil, v); }); }
TWexCompatibilityMode TWexEnergyProjectAnalysis::GetCompatibilityMode() const { return m_unitSettings.CompatibilityMode; }
void TWexEnergyProjectAnalysis::SetCompatibilityMode(TWexCompatibilityMode v)
{
    // The slots point at this field and see the new mode at once; the pass through InitializeAll
    // also hands it to them as a setting and empties the results built on the old one.
    ChangeSetting([&] { return Store(m_unitSettings.CompatibilityMode, v); });
}
double TWexEnergyProjectAnalysis::GetKva_Conversion() const { return m_relKvaPowerFactor; }
void TWexEnergyProjectAnalysis::SetKva_Conversion(double v)
{
    // The test for a positive factor runs before the store, so 0, a negative number or NaN leaves
    // the former factor in place.
    ChangeSetting([&] { return v > 0 && Store(m_relKvaPowerFactor, v); });
}
bool TWexEnergyProjectAnalysis::GetL3s() const { return m_blnPaybackPerYear_Cumulative; }
void TWexEnergyProjectAnalysis::SetL3s(bool v) { ChangeSetting([&] { return Store(m_blnPaybackPerYear_Cumulative, v); }); }
bool TWexEnergyProjectAnalysis::GetPower_Kw_Selected() const { return m_unitSettings.Power_Kw_Selected; }
void TWexEnergyProjectAnalysis::SetPower_Kw_Selected(bool v)
{
    ChangeSetting([&] { return Store(m_unitSettings.Power_Kw_Selected, v); });
}

float TWexEnergyProjectAnalysis::GetUtility_Rebate() const { return m_sngUtility_IncentiveRebate; }
void TWexEnergyProjectAnalysis::SetUtility_Rebate(float v)
{
    // The incentive belongs to the project and is never passed to a slot, so emptying the totals
    // is enough. Negative values and NaN fail the comparison and are ignored.
    if (m_bcsClassState == Initialized && v >= 0 && Store(m_sngUtility_IncentiveRebate, v))
        ClearTotals();
}
uint16_t TWexEnergyProjectAnalysis::GetUtility_IncentiveRebateInterval() const
{
    return m_wrdUtility_IncentiveRebateInterval;
}
void TWexEnergyProjectAnalysis::SetUtility_IncentiveRebateInterval(uint16_t v)
{
    // Only the value 1 means paid once; CalcUtilityIncentive treats every other number, 0
    // included, as paid each year.
    if (m_bcsClassState == Initialized && Store(m_wrdUtility_IncentiveRebateInterval, v))
        ClearTotals();
}

// ---------------------------------------------------------------------------
// Totals: sums over the slots in use of each slot's value x its number of
// identical systems, plus the project's incentive. Every total is emptied
// together, so all are computed together, in one pass over the slots: each
// slot's cached values are read once, in memory order, instead of once per
// total. Each total still adds the slots in slot order, so the figures are the
// same as summing one total at a time.

namespace {

// sum[k] += rows[r][k] over `rows` rows `stride` apart, the first `width`
// values of each. Built for AVX2 as well where the processor has it: the
// project totals are this loop.
__attribute__((target_clones("avx2", "default"))) void AddRows(double* __restrict sum,
                                                               const double* __restrict rows, std::size_t stride,
                                                               int count, int width)
{
    // The slots form the outer loop, so each column adds its rows strictly in slot order. The
    // columns are independent, which lets the inner loop use vector instructions without changing
    // the order of additions or the rounding.
    for (int r = 0; r < count; ++r, rows += stride)
        for (int k = 0; k < width; ++k)
            sum[k] += rows[k];
}

// Compares bits rather than values: == would call 0.0 and -0.0 equal and a NaN different from
// itself. Equal bits are what allows a column's old sum to stand.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

} // namespace

// Works in three steps: refresh the stale slot rows, sum the changed columns again, then unpack
// the finished sum into the totals. It assigns the fields it fills instead of adding to them, so
// it must run before anything is added to those totals.
void TWexEnergyProjectAnalysis::AddSlots(Totals& t)
{
    using S = TWexEnergySystemAnalysis::Parameters;
    // Each entry ties the flag to compute in the slot to the slot field it fills and the project
    // total that receives the sum.
    struct CaseFamily { TWexEnergySystemAnalysisValue value; SlotCaseValues slot; CaseValues Totals::*total; };
    struct YearFamily { TWexEnergySystemAnalysisValue value; SlotYearValues slot; CaseYearValues Totals::*total; };
    // The order of the two tables is the layout of a row, used both to fill it and to unpack it.
    // The case families take 6 x 7 = 42 places.
    static constexpr CaseFamily caseFamilies[] = {
        {savFlowControl_OperatingPowerPerYear, &S::CaseOperatingPowerPerYear, &Totals::OperatingPowerPerYear},
        {savFlowControl_SavedOperatingPowerPerYear, &S::CaseSavedOperatingPowerPerYear,
         &Totals::SavedOperatingPowerPerYear},
        {savFlowControl_SavedCostPerYear, &S::CaseSavedCostPerYear, &Totals::SavedCostPerYear},
        {savFlowControl_SavedOperatingCostPerYear, &S::CaseSavedOperatingCostPerYear,
         &Totals::SavedOperatingCostPerYear},
        {savFlowControl_Co2WeightPerYear, &S::CaseCo2WeightPerYear, &Totals::Co2WeightPerYear},
        {savFlowControl_SavedCo2WeightPerYear, &S::CaseSavedCo2WeightPerYear, &Totals::SavedCo2WeightPerYear},
    };
    // These follow at place 42 with 7 x 7 = 49 places each, so the second family starts at 91 and
    // a row holds 42 + 9 x 49 = 483 values. A new family needs RowWidth raised as well, or the
    // assertion below stops the build.
    static constexpr YearFamily yearFamilies[] = {
        {savPaybackPerYear_SavedOperatingCost, &S::YearSavedOperatingCost, &Totals::SavedOperatingCost},
        {savPaybackPerYear_SavedUtilityDemandCharge, &S::YearSavedUtilityDemandCharge,
         &Totals::SavedUtilityDemandCharge},
        {savPaybackPerYear_EquipmentCost, &S::YearEquipmentCost, &Totals::EquipmentCost},
        {savPaybackPerYear_InstallationCost, &S::YearInstallationCost, &Totals::InstallationCost},
        {savPaybackPerYear_UtilityRebate, &S::YearUtilityRebate, &Totals::UtilityRebate},
        {savPaybackPerYear_Expenses, &S::YearExpenses, &Totals::Expenses},
        {savPaybackPerYear_Payback, &S::YearPayback, &Totals::Payback},
        {savPaybackPerYear_SavedCost, &S::YearSavedCost, &Totals::SavedCost},
        {savPaybackPerYear_CumulativePayback, &S::YearCumulativePayback, &Totals::CumulativePayback},
    };
    static const std::bitset<savValueCount> needed = [] {
        std::bitset<savValueCount> b;
        for (const auto& f : caseFamilies)
            b.set(f.value);
        for (const auto& f : yearFamilies)
            b.set(f.value);
        return b;
    }();
    static_assert(std::size(caseFamilies) * Cases + std::size(yearFamilies) * Cases * Years == RowWidth);

    // The mark alone isn't enough: the slot must also still hold every summed value, which catches
    // values emptied without a call to SystemReset.
    const auto isCurrent = [&](int i) {
        return m_slotRowCurrent.test(static_cast<std::size_t>(i)) &&
               (m_bsaSystemAnalysis[static_cast<std::size_t>(i)].m_savCalculatedValues & needed) == needed;
    };
    // Computes the slot and reads it into its row; marks in `changed` the
    // values that differ from the row it replaces.
    const auto readRow = [&](int i, RowMask* changed) {
        TWexEnergySystemAnalysis& slot = m_bsaSystemAnalysis[static_cast<std::size_t>(i)];
        SlotRow& row = m_slotRows[static_cast<std::size_t>(i)];
        SlotRow before;
        if (changed)
            before = row;
        if (slot.AnalysisState() == Initialized) {
            // All families are computed before any is copied, so the copies below read finished
            // values.
            for (const auto& f : caseFamilies)
                slot.Ensure(f.value);
            for (const auto& f : yearFamilies)
                slot.Ensure(f.value);
            // A slot stands for several identical systems: a value of 120 with 3 systems enters
            // the row as 360.
            const double n = slot.Multiplicity();
            double* at = row.data();
            for (const auto& f : caseFamilies)
                at = std::transform((slot.m_bepParameters.*f.slot).begin(), (slot.m_bepParameters.*f.slot).end(),
                                    at, [n](double v) { return v * n; });
            for (const auto& f : yearFamilies)
                for (const auto& years : slot.m_bepParameters.*f.slot)
                    at = std::transform(years.begin(), years.end(), at, [n](double v) { return v * n; });
        } else {
            row.fill(0.0); // a slot not initialised adds nothing
        }
        // The mask gathers differences over all slots read in this pass, so a single summing pass
        // covers them together.
        if (changed)
            for (std::size_t k = 0; k < RowWidth; ++k)
                (*changed)[k] = (*changed)[k] || !SameBits(before[k], row[k]);
        m_slotRowCurrent.set(static_cast<std::size_t>(i));
    };

    const int count = m_intSystemCount;
    // Every change of the system count goes through ClearTotals, so a running sum that is still
    // current was made with this same count.
    const bool afresh = !m_rowSumCurrent;
    RowMask changed{};
    int first = 0;
    if (afresh) {
        // With every column marked, the loop below forms one run over the whole width, and first
        // stays 0. The rows are then read block by block, just before they are added.
        changed.fill(true);
    } else {
        // Starts past the last slot and drops to the lowest stale one. If no value differs, no run
        // is formed and the old sum stands.
        first = count;
        for (int i = 0; i < count; ++i)
            if (!isCurrent(i)) {
                readRow(i, &changed);
                first = std::min(first, i);
            }
    }
    // Each run of changed values is summed again from the checkpoint before
    // the first changed slot; a short gap of unchanged values is summed with
    // them (the same additions give the same bits) to keep the runs long.
    constexpr int Gap = 8;
    // Rounds down to the start of a block: for position 20 this gives 16, so summing resumes from
    // the sum of slots 1 to 16.
    const int from = first / CheckpointSlots * CheckpointSlots;
    for (int begin = 0; begin < RowWidth;) {
        if (!changed[static_cast<std::size_t>(begin)]) {
            ++begin;
            continue;
        }
        int end = begin + 1;
        // Up to 7 unchanged columns are bridged. With changes at 10, 15 and 24, the run covers 10
        // to 15; the 8 unchanged columns after it end the run, and 24 starts another.
        for (int k = end; k < RowWidth && k - end < Gap; ++k)
            if (changed[static_cast<std::size_t>(k)])
                end = k + 1;
        const int width = end - begin;
        double* sum = m_rowSum.data() + begin;
        // Before the first block there is no checkpoint, so the sum starts at zero. Otherwise
        // checkpoint from / 8 - 1 holds the sum so far; 16 reads checkpoint 1.
        if (from == 0)
            std::fill_n(sum, width, 0.0);
        else
            std::copy_n(m_checkpoints[static_cast<std::size_t>(from / CheckpointSlots - 1)].data() + begin, width, sum);
        for (int i = from; i < count; i += CheckpointSlots) {
            // The last block may be short: 20 systems are added as 8, 8 and 4.
            const int rows = std::min(CheckpointSlots, count - i);
            if (afresh)
                for (int r = i; r < i + rows; ++r)
                    if (!isCurrent(r))
                        readRow(r, nullptr);
            AddRows(sum, m_slotRows[static_cast<std::size_t>(i)].data() + begin, RowWidth, rows, width);
            // Only a full block has a checkpoint. Just the columns of this run are rewritten; the
            // others keep sums that are still right, as their inputs have the same bits.
            if (rows == CheckpointSlots)
                std::copy_n(sum, width, m_checkpoints[static_cast<std::size_t>(i / CheckpointSlots)].data() + begin);
        }
        begin = end;
    }
    m_rowSumCurrent = true;

    // Unpacks in the same table order in which readRow filled the rows.
    const double* at = m_rowSum.data();
    for (const auto& f : caseFamilies) {
        std::copy_n(at, Cases, (t.*f.total).data());
        at += Cases;
    }
    for (const auto& f : yearFamilies) {
        // Copies all cases of a family at once, relying on the years of one case lying directly
        // after those of the case before.
        std::copy_n(at, Cases * Years, (t.*f.total)[0].data());
        at += Cases * Years;
    }
}

// Gives cases 2 to 7 the incentive by payback column; case 1, at index 0, keeps zeros. For R = 100
// paid once the columns are 100, 100, 0, 0, 0, 0, 100; paid yearly they are 0, then five times
// 100, then 500.
void TWexEnergyProjectAnalysis::CalcUtilityIncentive(Totals& t) const
{
    const double r = m_sngUtility_IncentiveRebate;
    for (int c = 1; c < Cases; ++c) {
        if (m_wrdUtility_IncentiveRebateInterval == 1)
            t.UtilityIncentive[c] = {r, r, 0, 0, 0, 0, r};
        else
            t.UtilityIncentive[c] = {0, r, r, r, r, r, 5 * r};
    }
}

// Adds the incentive as a running position: R in every column when paid once,
// 0, R, 2R .. 5R, 5R when paid every year.
void TWexEnergyProjectAnalysis::AddRunningIncentive(const Totals& t, CaseYearValues& target) const
{
    for (int c = 1; c < Cases; ++c) {
        double q = 0;
        for (int y = 1; y <= Years; ++y) {
            // Column 7 already holds the full sum, so carrying the running amount into it would
            // count the payments twice. When paid once, column 2 repeats the payment of column 1
            // and restarts for the same reason.
            if (y == 7 || (y == 2 && m_wrdUtility_IncentiveRebateInterval == 1))
                q = 0;
            q += t.UtilityIncentive[c][y - 1];
            target[c][y - 1] += q;
        }
    }
}

// The order matters: AddSlots overwrites its totals, so the incentive is added afterwards, and the
// payback time comes last because it reads the cumulative payback with the incentive included. The
// incentive enters once per project and isn't multiplied by the number of systems.
void TWexEnergyProjectAnalysis::CalculateTotals()
{
    Totals t{};
    AddSlots(t);
    CalcUtilityIncentive(t);
    // The rebate takes the incentive column by column, while the two payback totals below take its
    // running position.
    for (int c = 1; c < Cases; ++c)
        for (int y = 0; y < Years; ++y)
            t.UtilityRebate[c][y] += t.UtilityIncentive[c][y];
    AddRunningIncentive(t, t.Payback);
    AddRunningIncentive(t, t.CumulativePayback);
    // Case 1 is left out of the loop below and always reports an infinite payback time.
    t.PaybackTime[0] = std::numeric_limits<double>::infinity();
    for (int c = 1; c < Cases; ++c)
        t.PaybackTime[c] = PaybackTime(t.SavedCostPerYear[c], t.CumulativePayback[c][0], t.CumulativePayback[c][5]);
    m_bepParameters = t;
    // All totals were computed together, so all are marked, and a request for another one needs no
    // new pass.
    m_pavCalculatedValues.set();
}

void TWexEnergyProjectAnalysis::Ensure(TWexEnergyProjectAnalysisValue value)
{
    if (!m_pavCalculatedValues.test(value))
        CalculateTotals();
}

// Takes a 1-based case and returns 0 for a bad case or before Create has succeeded. The flag and
// the member must name the same total, as one decides on computing and the other is read.
double TWexEnergyProjectAnalysis::CaseTotal(TWexEnergyProjectAnalysisValue value, const CaseValues Totals::*member,
                                            int c)
{
    if (m_bcsClassState != Initialized || !IsFlowControlIndex(c))
        return 0;
    Ensure(value);
    return (m_bepParameters.*member)[static_cast<std::size_t>(c - 1)];
}

// The same for a case and a payback column, both counted from 1; a bad column also gives 0.
double TWexEnergyProjectAnalysis::YearTotal(TWexEnergyProjectAnalysisValue value,
                                            const CaseYearValues Totals::*member, int c, int y)
{
    if (m_bcsClassState != Initialized || !IsFlowControlIndex(c) || !IsPaybackYearIndex(y))
        return 0;
    Ensure(value);
    return (m_bepParameters.*member)[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(y - 1)];
}

double TWexEnergyProjectAnalysis::GetFlowControl_Co2WeightPerYearTotal(int c)
{
    return CaseTotal(pavFlowControl_Co2WeightPerYearTotal, &Totals::Co2WeightPerYear, c);
}
double TWexEnergyProjectAnalysis::GetFlowControl_OperatingPowerPerYearTotal(int c)
{
    return CaseTotal(pavFlowControl_OperatingPowerPerYearTotal, &Totals::OperatingPowerPerYear, c);
}
double TWexEnergyProjectAnalysis::GetFlowControl_PaybackTime(int c)
{
    // Infinite for case 1, so callers must be ready to show or skip a value that isn't finite.
    return CaseTotal(pavFlowControl_PaybackTime, &Totals::PaybackTime, c);
}
double TWexEnergyProjectAnalysis::GetFlowControl_SavedCo2WeightPerYearTotal(int c)
{
    return CaseTotal(pavFlowControl_SavedCo2WeightPerYearTotal, &Totals::SavedCo2WeightPerYear, c);
}
double TWexEnergyProjectAnalysis::GetFlowControl_SavedCostPerYearTotal(int c)
{
    return CaseTotal(pavFlowControl_SavedCostPerYearTotal, &Totals::SavedCostPerYear, c);
}
double TWexEnergyProjectAnalysis::GetFlowControl_SavedOperatingCostPerYearTotal(int c)
{
    return CaseTotal(pavFlowControl_SavedOperatingCostPerYearTotal, &Totals::SavedOperatingCostPerYear, c);
}
double TWexEnergyProjectAnalysis::GetFlowControl_SavedOperatingPowerPerYearTotal(int c)
{
    return CaseTotal(pavFlowControl_SavedOperatingPowerPerYearTotal, &Totals::SavedOperatingPowerPerYear, c);
}
double TWexEnergyProjectAnalysis::GetPaybackPerYear_CumulativePaybackTotal(int c, int y)
{
    return YearTotal(pavPaybackPerYear_CumulativePaybackTotal, &Totals::CumulativePayback, c, y);
}
double TWexEnergyProjectAnalysis::GetPaybackPerYear_EquipmentCostTotal(int c, int y)
{
    return YearTotal(pavPaybackPerYear_EquipmentCostTotal, &Totals::EquipmentCost, c, y);
}
double TWexEnergyProjectAnalysis::GetPaybackPerYear_ExpensesTotal(int c, int y)
{
    return YearTotal(pavPaybackPerYear_ExpensesTotal, &Totals::Expenses, c, y);
}
double TWexEnergyProjectAnalysis::GetPaybackPerYear_InstallationCostTotal(int c, int y)
{
    return YearTotal(pavPaybackPerYear_InstallationCostTotal, &Totals::InstallationCost, c, y);
}
double TWexEnergyProjectAnalysis::GetPaybackPerYear_PaybackTotal(int c, int y)
{
    return YearTotal(pavPaybackPerYear_PaybackTotal, &Totals::Payback, c, y);
}
double TWexEnergyProjectAnalysis::GetPaybackPerYear_SavedCostTotal(int c, int y)
{
    return YearTotal(pavPaybackPerYear_SavedCostTotal, &Totals::SavedCost, c, y);
}
double TWexEnergyProjectAnalysis::GetPaybackPerYear_SavedOperatingCostTotal(int c, int y)
{
    return YearTotal(pavPaybackPerYear_SavedOperatingCostTotal, &Totals::SavedOperatingCost, c, y);
}
double TWexEnergyProjectAnalysis::GetPaybackPerYear_SavedUtilityDemandChargeTotal(int c, int y)
{
    return YearTotal(pavPaybackPerYear_SavedUtilityDemandChargeTotal, &Totals::SavedUtilityDemandCharge, c, y);
}
double TWexEnergyProjectAnalysis::GetPaybackPerYear_UtilityIncentiveTotal(int c, int y)
{
    // The incentive alone, as paid in each column and not as a running position.
    return YearTotal(pavPaybackPerYear_UtilityIncentiveTotal, &Totals::UtilityIncentive, c, y);
}
double TWexEnergyProjectAnalysis::GetPaybackPerYear_UtilityRebateTotal(int c, int y)
{
    // Holds the slots' own rebates plus the project's incentive, so adding the incentive total to
    // it would count it twice.
    return YearTotal(pavPaybackPerYear_UtilityRebateTotal, &Totals::UtilityRebate, c, y);
}

// A bad case leaves the caller's array untouched, whereas a project not yet created fills it with
// zeros. The array is indexed by the payback column itself, from 1 to 7.
void TWexEnergyProjectAnalysis::PaybackPerYear_PaybackTotal_AsArray(int c, TPaybackYearArray_Single& values)
{
    if (!IsFlowControlIndex(c))
        return;
    for (int y = PaybackYearLow; y <= PaybackYearHigh; ++y)
        values[y] = static_cast<float>(GetPaybackPerYear_PaybackTotal(c, y));
}

// Call it after Create has succeeded, since the setters ignore values before that. With no systems
// in use the values are simply stored; otherwise each setting that changes initialises the slots
// in use again.
void SetProjectStartupValues(TWexEnergyProjectAnalysis& project)
{
    project.SetCarbon_Foot_Print_Selection(0);
    project.SetCfp_Lbs(1.0);
    project.SetCompatibilityMode(bcmTorveld);
    for (int app = ApplicationLow; app <= ApplicationHigh; ++app)
        for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
            project.SetEfficiency(app, 7, p, 1.0);
    project.SetKva_Conversion(0.98);
    project.SetL3s(true);
    project.SetPower_Kw_Selected(false);
    project.SetUtility_IncentiveRebateInterval(1);
}
