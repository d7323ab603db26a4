// The working parameter table: set-up from the defaults, edit binding and the
// value accessors.
#include "Default.h"

#include "WexShared.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Members of a group of ten take range and step from the group's first row.
int GroupFirst(int n)
{
    // Numbers 16 to 25 are the ten flow-time points and 26 to 35 the ten flow-percent points. Each
    // block takes its limits from its own first row.
    if (n >= 16 && n <= 25)
        return 16;
    if (n >= 26 && n <= 35)
        return 26;
    // Five efficiency curves of ten points follow one another from 42. The integer division drops
    // the position inside a curve: n = 67 gives (67 - 42) / 10 = 2, so row 62, and n = 91 gives 4,
    // so row 82.
    if (n >= 42 && n <= 91)
        return 42 + (n - 42) / 10 * 10;
    // A number outside the groups, such as 11 or 38, is its own first row.
    return n;
}

std::string Std(const QString& s)
{
    return s.toStdString();
}

} // namespace

QString FatalSetupMessage(const QString& message, std::optional<int> number)
{
    QString text = message.isEmpty() ? QStringLiteral("Unknown Error") : message;
    // The number is added only when there is one, so an error for parameter 12 ends in "; Num =
    // 12".
    if (number)
        text += QStringLiteral("; ") + QStringLiteral("Num") + QStringLiteral(" = ") + QString::number(*number);
    return text;
}

// Only a reference to the defaults is kept, so they must outlive the table. The entries stay blank
// until Setup() or one of the New_Prm methods fills them.
TPrmTable::TPrmTable(const TVarg5Defaults& defaults)
    : m_defaults(defaults)
{
}

void TPrmTable::SetOwner(TPrmOwner owner, IPrmControlOwner* form)
{
    // poNone has a slot in m_owners as well, but it must stay null, so no form can be registered
    // for it.
    if (owner != poMainWindow && owner != poSetupForm)
        return;
    // Registering the same form again keeps its bindings. For a different form the old pointers
    // are cleared, as they lead into an object that may be about to end. The new form's edits are
    // not looked up here; that takes another New_Prm or Setup() run.
    if (m_owners[static_cast<std::size_t>(owner)] != form)
        for (int n = 1; n <= PrmCount; ++n)
            if (m_controlOwners[static_cast<std::size_t>(n)] == owner) {
                m_controls[static_cast<std::size_t>(n)] = nullptr;
                m_controlOwners[static_cast<std::size_t>(n)] = poNone;
            }
    m_owners[static_cast<std::size_t>(owner)] = form;
}

IPrmControlOwner* TPrmTable::Owner(TPrmOwner owner) const
{
    return owner == poMainWindow || owner == poSetupForm ? m_owners[static_cast<std::size_t>(owner)] : nullptr;
}

TPrmSetupError TPrmTable::New_Prm(int Number, TPrmOwner Owner, const QString& ControlName)
{
    // The default comes from the parameter's own row, while the range and step come from the
    // group's first row. New_Prm_Flow passes a default of its own instead.
    return NewPrmWithDefault(Number, m_defaults.Row(Number).DefaultValue, Owner, ControlName);
}

TPrmSetupError TPrmTable::NewPrmWithDefault(int n, float d, TPrmOwner Owner, const QString& ControlName)
{
    const QString invalid = QStringLiteral("Default.NewPrm(): Invalid Parameter");
    if (!IsPrmNumber(n))
        return FatalSetupMessage(invalid, n);
    const TVarg5PrmValue& range = m_defaults.Row(GroupFirst(n));
    const float lo = range.RangeMinimum, hi = range.RangeMaximum, s = range.StepSize;
    // The range must not be empty, the default must lie inside it with both ends allowed, and the
    // step must be at least 1. The test stands before the first write, so a rejected call leaves
    // the existing entry as it was.
    if (hi <= lo || lo > d || d > hi || s < 1)
        return FatalSetupMessage(invalid, n);

    PRM_REC& e = m_prm[static_cast<std::size_t>(n)];
    // Starting from a fresh record puts Menu and Menu_Sub back to 'A' and '1', which the edit name
    // built below relies on.
    e = PRM_REC{};
    e.Default_Value = d;
    e.Num = static_cast<uint8_t>(n);
    e.PrmNum = static_cast<uint8_t>(n);
    // Must be filled before the default text is made: FormatPrmValue reads the step size back from
    // this entry to find the number of decimals.
    e.Range_Step = {lo, hi, s};
    e.Title = m_defaults.Row(n).Title;
    e.Value_Index = d;
    e.Default_Value_Text = FormatPrmValue(n, false, SingleToReal(d));

    IPrmEdit*& control = m_controls[static_cast<std::size_t>(n)];
    // The old binding goes first, so each early return below leaves the parameter without an edit
    // instead of with an outdated one.
    control = nullptr;
    m_controlOwners[static_cast<std::size_t>(n)] = poNone;
    // A parameter without a form is still a valid entry; it just has no edit.
    if (Owner != poMainWindow && Owner != poSetupForm)
        return std::nullopt;
    IPrmControlOwner* form = m_owners[static_cast<std::size_t>(Owner)];
    if (form == nullptr)
        return std::nullopt; // that form does not exist in this program (batch tool, tests)
    // Without a given name the edit is found by menu letters and a two-digit number: parameter 7
    // becomes "A107" and parameter 16 "A116".
    const QString name = !ControlName.isEmpty()
        ? ControlName
        : QString(QChar::fromLatin1(e.Menu)) + QChar::fromLatin1(e.Menu_Sub) + QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
    const std::optional<IPrmEdit*> found = form->FindComponent(name);
    // An empty optional means that the name is unknown, a null pointer that the component is no
    // edit. The two cases get different messages.
    if (!found)
        return FatalSetupMessage(QStringLiteral("Default.New_Prm(): FindComponent() Failed"), n);
    if (*found == nullptr)
        return FatalSetupMessage(QStringLiteral("Default.New_Prm(): cmpEdit Type Cast Failed"), n);
    // The table borrows this pointer and never deletes it. The owner is noted beside it so that
    // SetOwner can find the edits to drop.
    control = *found;
    m_controlOwners[static_cast<std::size_t>(n)] = Owner;
    return std::nullopt;
}

TPrmSetupError TPrmTable::New_Prm_Efficiency(TVarg5EfficiencyType EfficiencyType, const QString& NameFormat,
                                             int FirstValue, int Increment)
{
    // An increment of 0 would give all ten points the same edit name.
    if (NameFormat.isEmpty() || FirstValue < 0 || Increment == 0)
        return FatalSetupMessage(QStringLiteral("Default.New_Prm_Efficiency(): Invalid Parameter"), std::nullopt);
    int first = 0;
    switch (EfficiencyType) {
    case vetCustom1: first = 72; break;
    case vetCustom2: first = 82; break;
    case vetInletVane: first = 52; break;
    case vetOutletDamper: first = 42; break;
    case vetThrottlingValve: first = 62; break;
    default:
        return FatalSetupMessage(QStringLiteral("Default.New_Prm_Efficiency(): Invalid EfficiencyType"),
                                 std::nullopt);
    }
    // With "DE%d", 100 and -10 the names run DE100, DE90 down to DE10 for parameters 42 to 51, so
    // the first parameter of a curve belongs to the highest flow.
    for (int i = 0; i < 10; ++i) {
        QString name = NameFormat;
        name.replace(QStringLiteral("%d"), QString::number(FirstValue + i * Increment));
        // An error ends the loop at once; the points built before it stay in the table.
        if (auto error = New_Prm(first + i, poSetupForm, name))
            return error;
    }
    return std::nullopt;
}

TPrmSetupError TPrmTable::New_Prm_Flow(int ApplicationIndex, int FirstIndex)
{
    if (ApplicationIndex < 1 || ApplicationIndex > 3)
        return FatalSetupMessage(QStringLiteral("Default.New_Prm_Flow(): Invalid Parameter"), std::nullopt);
    if (FirstIndex != 16 && FirstIndex != 26)
        return FatalSetupMessage(QStringLiteral("Default.New_Prm_Flow(): Invalid FirstIndex"), std::nullopt);
    for (int i = 0; i < 10; ++i) {
        // The duty cycle tables count their points from 1, the loop from 0.
        const int d = FirstIndex == 16 ? DefaultFlowTime(ApplicationIndex, i + 1)
                                       : DefaultFlowPercent(ApplicationIndex, i + 1);
        // The empty name makes NewPrmWithDefault derive it from the number.
        if (auto error = NewPrmWithDefault(FirstIndex + i, static_cast<float>(d), poMainWindow, {}))
            return error;
    }
    return std::nullopt;
}

TPrmSetupError TPrmTable::Setup()
{
    // The steps of this method together build each parameter once. Their order decides which error
    // is reported when several rows are bad.
    for (int n : {1, 2, 3, 4, 5, 6, 13, 8, 9, 10})
        if (auto e = New_Prm(n, poMainWindow))
            return e;
    if (auto e = New_Prm(+TParameter::DriveEfficiency, poSetupForm, QStringLiteral("VfdE100")))
        return e;
    for (int n : {12, 7, 14, 15})
        if (auto e = New_Prm(n, poMainWindow))
            return e;
    // The flow points start with the duty cycle of application 1.
    if (auto e = New_Prm_Flow(1, 16))
        return e;
    if (auto e = New_Prm_Flow(1, 26))
        return e;
    for (int n : {36, 37})
        if (auto e = New_Prm(n, poMainWindow))
            return e;
    // The names follow the parameter order from CarbonCustom upwards, so the position in this
    // array picks the parameter.
    const QString co2Edits[] = {QStringLiteral("CfpLbs"), QStringLiteral("CfpLbs1"), QStringLiteral("CfpLbs2"),
                                QStringLiteral("CfpLbs3")};
    for (int i = 0; i < 4; ++i)
        if (auto e = New_Prm(+TParameter::CarbonCustom + i, poSetupForm, co2Edits[i]))
            return e;
    const std::pair<TVarg5EfficiencyType, const char*> curves[] = {
        {vetOutletDamper, "DE%d"}, {vetInletVane, "IvE%d"}, {vetThrottlingValve, "VaE%d"},
        {vetCustom1, "C1E%d"},     {vetCustom2, "C2E%d"},
    };
    for (const auto& [type, format] : curves)
        if (auto e = New_Prm_Efficiency(type, QString::fromLatin1(format), 100, -10))
            return e;
    for (int n = 92; n <= 97; ++n)
        if (auto e = New_Prm(n, poMainWindow))
            return e;
    return std::nullopt;
}

const PRM_REC* TPrmTable::Entry(int n) const
{
    // A number outside the table gives null, which the accessors below turn into 0 or an empty
    // text.
    return IsPrmNumber(n) ? &m_prm[static_cast<std::size_t>(n)] : nullptr;
}

IPrmEdit* TPrmTable::PrmControl(int n) const
{
    return IsPrmNumber(n) ? m_controls[static_cast<std::size_t>(n)] : nullptr;
}

float TPrmTable::PrmValue(int n) const
{
    const PRM_REC* e = Entry(n);
    return e ? e->Value_Index : 0;
}

int32_t TPrmTable::PrmValueRounded(int n) const
{
    // Values past the integers are limited first: converting them is undefined.
    constexpr double lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    // The limits are compared as double because float cannot hold the largest int32_t exactly.
    const double v = std::clamp<double>(PrmValue(n), lowest, highest);
    const double low = std::floor(v);
    const double diff = v - low;
    if (diff < 0.5)
        return static_cast<int32_t>(low);
    if (diff > 0.5)
        return static_cast<int32_t>(low + 1);
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is
    // -3, which is odd, so the result is -2.
    return static_cast<int32_t>(std::fmod(low, 2.0) == 0 ? low : low + 1);
}

float TPrmTable::PrmMinimum(int n) const
{
    const PRM_REC* e = Entry(n);
    return e ? e->Range_Step[0] : 0;
}

float TPrmTable::PrmMaximum(int n) const
{
    const PRM_REC* e = Entry(n);
    return e ? e->Range_Step[1] : 0;
}

int32_t TPrmTable::PrmMinimumInt(int n) const
{
    // The fraction is cut off towards zero, not rounded as in PrmValueRounded.
    return static_cast<int32_t>(std::trunc(PrmMinimum(n)));
}

int32_t TPrmTable::PrmMaximumInt(int n) const
{
    return static_cast<int32_t>(std::trunc(PrmMaximum(n)));
}

int TPrmTable::PrmDecimals(int n) const
{
    const PRM_REC* e = Entry(n);
    return e ? DecimalsFromStepSize(e->Range_Step[2]) : 0;
}

QString TPrmTable::PrmTitle(int n) const
{
    const PRM_REC* e = Entry(n);
    return e ? e->Title : QString();
}

QString TPrmTable::PrmDefaultText(int n) const
{
    const PRM_REC* e = Entry(n);
    return e ? e->Default_Value_Text : QString();
}

float TPrmTable::PrmDefaultValue(int n) const
{
    // Reads the formatted default text back, so the result has the precision that the user sees,
    // not that of Default_Value.
    return static_cast<float>(TextToFloat(Std(PrmDefaultText(n)), false, 0));
}

QString TPrmTable::FormatPrmValue(int n, bool Plain, double x) const
{
    return QString::fromStdString(FloatToText(0, PrmDecimals(n), Plain, x));
}

QString TPrmTable::PrmValueText(int n) const
{
    return FormatPrmValue(n, false, SingleToReal(PrmValue(n)));
}

void TPrmTable::SetPrmValue(int n, bool Show, float x)
{
    if (!IsPrmNumber(n))
        return;
    // The value is stored without a range check; keeping it within PrmMinimum and PrmMaximum is up
    // to the caller.
    m_prm[static_cast<std::size_t>(n)].Value_Index = x;
    if (Show)
        SetPrmEditText(n, FormatPrmValue(n, false, SingleToReal(x)));
}

void TPrmTable::ShowPrmValue(int n)
{
    SetPrmEditText(n, PrmValueText(n));
}

void TPrmTable::ShowPrmDefault(int n)
{
    // Only the edit changes. The current value stays until someone reads the edit and calls
    // SetPrmValue.
    SetPrmEditText(n, PrmDefaultText(n));
}

void TPrmTable::SetPrmEditText(int n, const QString& Text)
{
    // A parameter without an edit is skipped silently, so callers need not know whether a form
    // exists.
    if (IPrmEdit* edit = PrmControl(n))
        edit->SetText(Text);
}

int32_t TPrmTable::ReadPrmEditInteger(int n, int32_t Default) const
{
    const IPrmEdit* edit = PrmControl(n);
    // Default serves twice: it is the result without an edit, and it is handed to the conversion
    // as its fallback.
    return edit ? TextToInt(Std(edit->Text()), Default, false) : Default;
}

double TPrmTable::ReadPrmEditReal(int n, double Default) const
{
    const IPrmEdit* edit = PrmControl(n);
    return edit ? TextToReal(Std(edit->Text()), false, Default) : Default;
}

float TPrmTable::ReadPrmEditSingle(int n, float Default) const
{
    const IPrmEdit* edit = PrmControl(n);
    return edit ? TextToSingle(Std(edit->Text()), false, Default) : Default;
}

QString TPrmTable::ReadPrmEditText(int n, const QString& Default) const
{
    const IPrmEdit* edit = PrmControl(n);
    // An edit that is present but empty gives an empty text; Default is used only when there is no
    // edit.
    return edit ? edit->Text() : Default;
}

void TPrmTable::ShiftPrmEdit(int n)
{
    // The shift is relative, so each further call moves the edit down by another 4.
    if (IPrmEdit* edit = PrmControl(n))
        edit->SetTop(edit->Top() + 4);
}

void TPrmTable::ShowDutyCycleDefault(int n, int ApplicationIndex)
{
    // The subtraction turns the parameter number into a point from 1 to 10: 16 and 26 both give
    // point 1. Numbers outside the two flow groups are ignored, and the stored value is left
    // alone.
    if (n >= 16 && n <= 25)
        SetPrmEditText(n, FormatPrmValue(n, false, DefaultFlowTime(ApplicationIndex, n - 15)));
    else if (n >= 26 && n <= 35)
        SetPrmEditText(n, FormatPrmValue(n, false, DefaultFlowPercent(ApplicationIndex, n - 25)));
}
