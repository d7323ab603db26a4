// A measured duty cycle put into a system of the open project (see DutyCycleEntry.h).
#include "DutyCycleEntry.h"

#include <algorithm>

// Turns a number in file order into the slot that ProjectAnalysis.Items takes. The other methods
// that take a system number go through it and test the result before they touch a system.
std::optional<int32_t> TDutyCycleEntry::Slot(int number)
{
    // A single-system project knows number 1 alone, and that one only while slot 1 holds a system.
    if (!m_editor.MultiSystemProject())
        return number == 1 && m_g.ProjectAnalysis.Items(1) ? std::optional<int32_t>(1) : std::nullopt;
    const std::vector<int32_t>& order = m_tree.BuildReportOrder();
    // The lower bound is tested before the cast, since a negative number would turn into a huge
    // size_t. The order counts from 0: with slots {4, 1, 7}, number 3 reads order[2] and gives
    // slot 7.
    if (number < 1 || static_cast<std::size_t>(number) > order.size())
        return std::nullopt;
    return order[static_cast<std::size_t>(number - 1)];
}

int TDutyCycleEntry::SystemCount()
{
    if (!m_editor.MultiSystemProject())
        return m_g.ProjectAnalysis.Items(1) ? 1 : 0;
    return static_cast<int>(m_tree.BuildReportOrder().size());
}

std::optional<TFlowPercentArray_Word> TDutyCycleEntry::FlowPercents(int number)
{
    const std::optional<int32_t> slot = Slot(number);
    if (!slot)
        return std::nullopt;
    const TWexEnergySystemAnalysis* sys = m_g.ProjectAnalysis.Items(*slot);
    TFlowPercentArray_Word flow{};
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        flow[i] = sys->GetFlow_Percent(i);
    return flow;
}

std::optional<int32_t> TDutyCycleEntry::ApplicationType(int number)
{
    const std::optional<int32_t> slot = Slot(number);
    if (!slot)
        return std::nullopt;
    return m_g.ProjectAnalysis.Items(*slot)->GetApplication_Type();
}

bool TDutyCycleEntry::Enter(int number, const TFlowPercentArray_Word& time, QString& reason)
{
    const std::optional<int32_t> slot = Slot(number);
    if (!slot) {
        reason = QStringLiteral("the project has no system %1 (it has %2)").arg(number).arg(SystemCount());
        return false;
    }
    const bool multi = m_editor.MultiSystemProject();
    if (multi) {
        // The system must be in the editor before the times are entered, because the validation
        // below judges the editor's flow percents, not those of the stored record.
        m_editor.Transfer_Record_To_System(*slot);
        m_editor.Set_Fields(TFieldsMode::Show);
    }
    m_editor.ShowDutyCycleTimes(time);
    // Returning here skips the store below, so a rejected duty cycle does not reach the system's
    // record, although the editor still shows the times.
    if (!m_editor.ValidateDutyCycle(false)) {
        reason = QStringLiteral("the duty cycle of system %1 is not valid (its flow percents repeat)").arg(number);
        return false;
    }
    if (multi)
        m_editor.Update_Record_System(*slot);
    return true;
}

TFlowPercentArray_Word TDutyCycleEntry::EditorFlowPercents() const
{
    TFlowPercentArray_Word flow{};
    // The floor of 0 keeps a negative entry from wrapping in the unsigned 16-bit array, where -5
    // would become 65531.
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i)
        flow[i] = static_cast<uint16_t>(std::max(0, m_g.Prm.ReadPrmEditInteger(FlowPercentParameter(i), 0)));
    return flow;
}

bool TDutyCycleEntry::EnterIntoEditor(const TFlowPercentArray_Word& flow, const TFlowPercentArray_Word& time,
                                      QString& reason)
{
    // Flow points and times are both written before the check, as it judges them together. A
    // failure puts nothing back: the edits keep the new values.
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i) {
        const int n = FlowPercentParameter(i);
        m_g.Prm.SetPrmEditText(n, m_g.Prm.FormatPrmValue(n, false, flow[i]));
    }
    m_editor.ShowDutyCycleTimes(time);
    if (!m_editor.ValidateDutyCycle(false)) {
        reason = QStringLiteral("the duty cycle is not valid (its flow percents repeat or its times do not add up "
                                "to 100 %)");
        return false;
    }
    return true;
}
