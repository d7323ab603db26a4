// The batch tool's work (see CliProject.h).
#include "CliProject.h"

#include "ProjectEconomics.h"
#include "WexEnergy.h"
#include "WexShared.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unistd.h>

// The session's message boxes, file dialogs and application-select dialog
// without a display. A box's text goes to standard error; the answer is "No"
// where it is offered (the save question: go on without saving), else "OK",
// else none (a box closed without an answer). File dialogs are cancelled and
// the application-select dialog closes without a choice: calc never starts or
// saves a project.
class TCliProgram::TDialogs : public ISessionDialogs, public IFileDialogs, public IAppSelectDialog {
public:
    // Counts the boxes raised since construction. It is never reset, so a caller that wants the
    // boxes of one step compares MessagesShown() before and after it.
    int Shown = 0;

    // Answers at once, so a session that asks a question never blocks the tool. The message kind
    // is ignored: notes and errors alike go to standard error.
    TSessionButton MessageBox(const QString& text, TSessionMessageKind, const TSessionButtons& buttons) override
    {
        ++Shown;
        QString lines = text;
        // The pair is replaced before the lone carriage return. The other way round, "a\r\nb"
        // would become "a\n\nb" and print an empty line between the two.
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        std::fprintf(stderr, "%s\n", lines.toLocal8Bit().constData());
        // The order of this list is the preference: a box offering both No and Ok gets No, and one
        // offering Ok without No gets Ok. The answer is returned only if the box really has that
        // button.
        for (const TSessionButton answer : {TSessionButton::No, TSessionButton::Ok})
            if (std::find(buttons.begin(), buttons.end(), answer) != buttons.end())
                return answer;
        return TSessionButton::None;
    }
    // There is nobody to alert in a batch run, and a bell would only disturb the output of a
    // script.
    void Beep() override {}
    // No value is the cancelled dialog, for opening here and for saving below. File names reach
    // the session only as arguments of the methods of TCliProgram.
    std::optional<QString> OpenFile(const TFileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const TFileDialogRequest&) override { return std::nullopt; }
    // Returning without touching the model leaves the dialog with no choice made.
    void Execute(TAppSelectModel&) override {}
};

// The store and the dialogs are set up in the initialiser list because the model, built in the
// body, is given both by dereferencing them. One TDialogs object serves as all three services, so
// its counter sees every box.
TCliProgram::TCliProgram(const QLocale& locale, std::unique_ptr<IOptionsStore> store)
    : m_locale(locale), m_store(std::move(store)), m_dialogs(std::make_unique<TDialogs>())
{
    // Open looks up the catalog number the editor shows; no figure depends on
    // the drive catalog, so the batch tool runs without one.
    m_model = std::make_unique<TProgramModel>(locale, *m_store, Inv_Array{},
                                              TProgramServices{*m_dialogs, *m_dialogs, *m_dialogs});
    // The first display is run once here, so it is over before Open, OpenAndContinue or Save can
    // be called on the object.
    m_model->Session().LifeCycle().FirstDisplay({});
}

// Defaulted here rather than in the class, because deleting the dialogs needs the complete
// TDialogs, which is defined only in this file.
TCliProgram::~TCliProgram() = default;

// Reads the bytes in check mode and opens no project in the session. The outcome is in three
// places: the return value, the message, and the content, which may hold a rejection of its own.
// RejectionText puts them together.
bool TCliProgram::Check(const QByteArray& bytes, std::optional<TProjectFileMessage>& message,
                        TProjectFileContent& checked)
{
    return ReadProjectBytes(bytes, pfmCheck, m_model->Globals(), m_model->Setup(), message, checked);
}

// The three steps run in this order and stop at the first that fails, so the session is not asked
// to open bytes that failed the check. It does not calculate; OpenAndContinue does. A false result
// is explained by passing the message and the content to RejectionText.
bool TCliProgram::Open(const QString& fileName, const QByteArray& bytes, std::optional<TProjectFileMessage>& message,
                       TProjectFileContent& checked)
{
    // The check pass first, for the reasons the program gives no message
    // for; a file with nothing to open is told once, by RejectionText.
    return Check(bytes, message, checked) && ProjectFileNothingToOpen(checked).isEmpty() &&
           m_model->Session().LifeCycle().OpenProjectFromBytes(fileName, bytes, false);
}

// Writes the project the session now holds, under any name given. On success the count tells how
// many characters were written as "?", which SaveOpenedProject reports.
bool TCliProgram::Save(const QString& fileName, std::optional<TProjectFileMessage>& message, std::size_t& replaced)
{
    return m_model->Session().LifeCycle().WriteProjectTo(fileName, message, &replaced);
}

// Opens and calculates in one go, without the check pass of Open and without a message to hand
// back, so a caller that needs the reason for a failure runs Check first. Both pointers may be
// null: no value log is kept, or no cells are collected.
bool TCliProgram::OpenAndContinue(const QString& fileName, const QByteArray& bytes, TWexDebugLog* valueLog,
                                  std::vector<TCliSystemCells>* cells)
{
    if (!m_model->Session().LifeCycle().OpenProjectFromBytes(fileName, bytes, false))
        return false;
    // Filled by the callback as the calculation goes through the systems, so the second pass below
    // visits the same systems in the same order.
    std::vector<int32_t> calculated;
    m_model->Session().Calculation().PrepareCalculation(valueLog, [&](int32_t index) { calculated.push_back(index); });
    // The second pass only serves the cells. Without them the calculation above is enough, and
    // each system is spared being calculated twice.
    if (!cells)
        return true;
    // Each system's cells as the screen shows them when the user selects it
    // afterwards: calculated again with every system done, so the project
    // totals among them are the final ones.
    TSystemEditor& editor = m_model->Editor();
    for (const int32_t index : calculated) {
        // The value log is not handed on here, so this repeated calculation is not passed the log
        // that the first one wrote to.
        const std::optional<TSystemResults> results = CalculateSystem(
            m_model->Globals().ProjectAnalysis, {index, editor.UtilityPageValues()}, editor.CalculationContext());
        TCliSystemCells shown;
        // The test of the results stands in the loop condition, so a system without results gives
        // no cells and is not dereferenced. The upper bound is included, and cells the calculation
        // did not write are left out rather than listed as blank.
        for (int cell = 2; results && cell <= ResultCellHigh; ++cell)
            if (results->WrittenCells.test(static_cast<std::size_t>(cell)))
                shown.emplace_back(cell, results->Shown.Cells.Text(cell));
        // An entry is added even when it is empty. CellLines numbers the systems by their place in
        // this vector, so leaving one out would renumber all that follow.
        cells->push_back(std::move(shown));
    }
    return true;
}

// Lets the caller find out that the session had something to say even where a call returned true.
int TCliProgram::MessagesShown() const
{
    return m_dialogs->Shown;
}

bool ReadProjectInput(const QString& fileName, QByteArray& bytes, std::optional<TProjectFileMessage>& message)
{
    // The name "-" stands for standard input. A file that is really called that can still be read
    // as "./-".
    if (fileName == QLatin1String("-"))
        return ReadProjectDescriptor(STDIN_FILENO, bytes, message);
    return ReadProjectFileBytes(fileName, bytes, message);
}

// Turns the outcome of a check or an open into one line, the most exact reason first: the message,
// then the rejection, then nothing to open, and last the bare failure. An empty string means there
// is nothing to complain about, so callers can use it as the test.
QString RejectionText(const QString& fileName, bool ok, const std::optional<TProjectFileMessage>& message,
                      const TProjectFileContent& checked)
{
    const QString name = fileName == QLatin1String("-") ? QStringLiteral("standard input") : fileName;
    if (message) {
        // A line's fault names its line; "File Error." alone would not say which file or why.
        if (message->Reason.isEmpty())
            return message->Text;
        // The three values go into one arg() call, which fills all places at once. Chained calls
        // would look for markers again in the text already filled in, and a file name containing
        // "%3" would swallow the reason.
        return QStringLiteral("%1 %2: %3").arg(message->Text, name, message->Reason);
    }
    if (!checked.Rejection.isEmpty())
        return QStringLiteral("%1: %2").arg(name, checked.Rejection);
    if (const QString nothing = ProjectFileNothingToOpen(checked); !nothing.isEmpty())
        return QStringLiteral("%1: %2").arg(name, nothing);
    // Reached only when none of the more exact reasons applied, so the flag alone says that
    // something failed.
    if (!ok)
        return QStringLiteral("%1: its systems cannot be calculated").arg(name);
    return {};
}

// The text is passed as an argument and not as the format, so a percent sign in a file name is
// printed as it is. It is converted to the local encoding, which the terminal expects.
void PrintError(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void PrintWriteError(const QString& path, const QString& reason)
{
    PrintError(QStringLiteral("dorlix5kz-cli: cannot write %1: %2").arg(path, reason));
}

// Saves and reports in one step: every way out with false has printed a line first, so the caller
// only has to choose its exit code. Replaced characters are a notice, not a failure, and the
// result stays true.
bool SaveOpenedProject(TCliProgram& program, const QString& fileName, const TProjectFileContent& checked)
{
    std::optional<TProjectFileMessage> message;
    std::size_t replaced = 0;
    if (!program.Save(fileName, message, replaced)) {
        // With a reason the write itself can be named as what failed, together with the path.
        // Without one the choice of words is left to RejectionText.
        if (message && !message->Reason.isEmpty())
            PrintWriteError(fileName, message->Reason);
        else
            PrintError(RejectionText(fileName, false, message, checked));
        return false;
    }
    if (replaced > 0)
        PrintError(QStringLiteral("%1: %2 characters the file's code page lacks were written as \"?\"")
                       .arg(fileName)
                       .arg(replaced));
    return true;
}

namespace {

// JSON has no infinity or NaN: such a value (a payback that never comes, a
// demand billed in kVA without a power factor) is written as null.
QJsonValue Number(double v) { return std::isfinite(v) ? QJsonValue(v) : QJsonValue(); }

// An input held as a 32-bit float, as its shortest decimal form (0.085, not
// 0.08500000089406967): the same float, written as the user entered it.
QJsonValue Single(float v)
{
    std::array<char, 32> buf{};
    // Called with the float itself, to_chars gives the fewest digits that read back as the same
    // float. Widening to double first would bring out the long tail. The longest such text is
    // about 15 characters, so 32 are enough.
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr;
    double d = 0;
    // The short text is read as a double, which JSON then prints just as short. Infinity and NaN
    // survive the round trip as text and become null in Number.
    std::from_chars(buf.data(), end, d);
    return Number(d);
}

// Asks for the flow points 1 to 10 and puts them at array places 0 to 9. A value that is not
// finite becomes null instead of being dropped, so the later points keep their places.
QJsonArray Points(const std::function<double(int)>& get)
{
    QJsonArray a;
    for (int p = 1; p <= 10; ++p)
        a.append(Number(get(p)));
    return a;
}

// The same for the years 1 to 7: year 3 is at place 2 of the array.
QJsonArray Years(const std::function<double(int)>& get)
{
    QJsonArray a;
    for (int y = 1; y <= 7; ++y)
        a.append(Number(get(y)));
    return a;
}

QString Str(const std::string& s) { return QString::fromStdString(s); }

// The inputs are written as they are stored: selections as their numeric codes, not as the words
// on the screen, and 32-bit floats through Single. QJsonObject keeps its keys sorted, so the order
// of these lines does not affect the output.
QJsonObject Inputs(const TWexEnergySystem& s)
{
    QJsonObject o;
    o["Application_Description"] = Str(s.GetApplication_Description());
    o["Application_Type"] = s.GetApplication_Type();
    o["AutoSearchChanged"] = s.GetAutoSearchChanged();
    o["AutoSearchDrive"] = s.GetAutoSearchDrive();
    o["Bypass_Required"] = s.GetBypass_Required();
    o["Catalog_Number"] = Str(s.GetCatalog_Number());
    o["DriveSeries"] = s.GetDriveSeries();
    o["Installation_Cost"] = Single(s.GetInstallation_Cost());
    o["Drive_MotorEfficiency"] = Single(s.GetDrive_MotorEfficiency());
    o["Drive_Sell_Price"] = Single(s.GetDrive_Sell_Price());
    o["Flow_Control"] = s.GetFlow_Control();
    o["Flow_IsAcrossTheLine"] = s.GetFlow_IsAcrossTheLine();
    o["Head"] = Single(s.GetHead());
    o["Fla"] = Single(s.GetFla());
    o["Kw_Kva"] = s.GetKw_Kva();
    o["Mtr_Eff"] = Single(s.GetMtr_Eff());
    o["Motor_EfficiencyLostPerRewind"] = Single(s.GetMotor_EfficiencyLostPerRewind());
    o["Motor_NumberOfTimesRewound"] = Single(s.GetMotor_NumberOfTimesRewound());
    o["Mtr_Hp"] = Single(s.GetMtr_Hp());
    o["Mtr_Kw"] = Single(s.GetMtr_Kw());
    o["Motor_Price"] = Single(s.GetMotor_Price());
    o["Motor_Rpm"] = s.GetMotor_Rpm();
    o["Voltage"] = s.GetVoltage();
    o["Systems"] = s.GetSystems();
    o["Days_PerWeek"] = s.GetDays_PerWeek();
    o["Hours_PerDay"] = s.GetHours_PerDay();
    o["Hours_PerYear"] = s.GetHours_PerYear();
    o["HoursSelect"] = s.GetHoursSelect();
    o["Weeks_PerYear"] = s.GetWeeks_PerYear();
    o["Alternate_Rate"] = Single(s.GetAlternate_Rate());
    o["Demand_Charge"] = Single(s.GetDemand_Charge());
    o["Demand_Rebate"] = Single(s.GetDemand_Rebate());
    o["Utility_MotorPowerRebate"] = Single(s.GetUtility_MotorPowerRebate());
    o["Utility_MotorPowerRebateInterval"] = s.GetUtility_MotorPowerRebateInterval();
    o["Utility_MotorPowerRebatePer"] = s.GetUtility_MotorPowerRebatePer();
    o["Utility_Name"] = Str(s.GetUtility_Name());
    o["Utility_Rate"] = Single(s.GetUtility_Rate());
    QJsonArray percent, time, label, peak;
    // Four parallel arrays: the same place in each belongs to the same flow point, so they must be
    // filled in one loop and stay equally long.
    for (int p = 1; p <= 10; ++p) {
        percent.append(s.GetFlow_Percent(p));
        time.append(s.GetFlow_Time(p));
        label.append(Str(s.GetFlow_PercentLabel(p)));
        peak.append(s.GetPeak_Select(p));
    }
    o["Flow_Percent"] = percent;
    o["Flow_Time"] = time;
    o["Flow_PercentLabel"] = label;
    o["Peak_Select"] = peak;
    return o;
}

// The analysis is not const because the getters called through the member pointers below are not
// const members.
QJsonObject Results(TWexEnergySystemAnalysis& a)
{
    using A = TWexEnergySystemAnalysis;
    QJsonObject o;
    o["OperatingTimePerYear"] = a.GetOperatingTimePerYear();
    o["Co2WeightPerPower"] = Number(a.GetCo2WeightPerPower());
    o["EquipmentCost"] = Number(a.GetEquipmentCost());
    o["InstallationCost"] = Number(a.GetInstallationCost());
    o["UtilityMotorPowerRebate"] = Number(a.GetUtilityMotorPowerRebate());
    QJsonArray cases;
    for (int c = 1; c <= 7; ++c) {
        QJsonObject k;
        // The number is written out because the array counts from 0: the object at cases[2] is
        // case 3.
        k["case"] = c;
        k["IsAcrossTheLine"] = a.FlowControl_IsAcrossTheLine(c);
        // Each row pairs a JSON key with the getter that fills it, so a new figure needs only a
        // new row. The keys are what readers of the output look up; renaming one changes the
        // format.
        const std::pair<const char*, double (A::*)(int, int)> points[] = {
            {"FlowPercent", &A::GetFlowPercent_FlowPercent},
            {"FlowTime", &A::GetFlowPercent_FlowTime},
            {"OperatingTimePerYear", &A::GetFlowPercent_OperatingTimePerYear},
            {"Efficiency", &A::GetFlowPercent_Efficiency},
            {"ShaftPower", &A::GetFlowPercent_ShaftPower},
            {"OperatingPowerRequired", &A::GetFlowPercent_OperatingPowerRequired},
            {"OperatingCostPerHour", &A::GetFlowPercent_OperatingCostPerHour},
            {"OperatingCostPerYear", &A::GetFlowPercent_OperatingCostPerYear},
            {"OperatingPowerPerYear", &A::GetFlowPercent_OperatingPowerPerYear},
            {"Co2WeightPerYear", &A::GetFlowPercent_Co2WeightPerYear},
            {"SavedOperatingPowerPerYear", &A::GetFlowPercent_SavedOperatingPowerPerYear}};
        QJsonObject perPoint;
        for (const auto& [name, get] : points)
            perPoint[name] = Points([&](int p) { return (a.*get)(c, p); });
        k["points"] = perPoint;
        // Getters that take only the case and give one value for it. PaybackTime is the one that
        // is null when the payback never comes.
        const std::pair<const char*, double (A::*)(int)> totals[] = {
            {"OperatingCostPerYear", &A::GetFlowControl_OperatingCostPerYear},
            {"OperatingPowerPerYear", &A::GetFlowControl_OperatingPowerPerYear},
            {"Co2WeightPerYear", &A::GetFlowControl_Co2WeightPerYear},
            {"SavedOperatingCostPerYear", &A::GetFlowControl_SavedOperatingCostPerYear},
            {"SavedOperatingPowerPerYear", &A::GetFlowControl_SavedOperatingPowerPerYear},
            {"SavedCo2WeightPerYear", &A::GetFlowControl_SavedCo2WeightPerYear},
            {"SavedPowerRequiredMinimum", &A::GetFlowControl_SavedPowerRequiredMinimum},
            {"SavedUtilityDemandChargePerYear", &A::GetFlowControl_SavedUtilityDemandChargePerYear},
            {"EarnedUtilityDemandChargeRebate", &A::GetFlowControl_EarnedUtilityDemandChargeRebate},
            {"SavedCostPerYear", &A::GetFlowControl_SavedCostPerYear},
            {"PaybackTime", &A::GetFlowControl_PaybackTime}};
        for (const auto& [name, get] : totals)
            k[name] = Number((a.*get)(c));
        // Getters by case and year, written as seven values each under paybackPerYear.
        const std::pair<const char*, double (A::*)(int, int)> years[] = {
            {"SavedOperatingCost", &A::GetPaybackPerYear_SavedOperatingCost},
            {"SavedUtilityDemandCharge", &A::GetPaybackPerYear_SavedUtilityDemandCharge},
            {"SavedCost", &A::GetPaybackPerYear_SavedCost},
            {"EquipmentCost", &A::GetPaybackPerYear_EquipmentCost},
            {"InstallationCost", &A::GetPaybackPerYear_InstallationCost},
            {"Expenses", &A::GetPaybackPerYear_Expenses},
            {"UtilityRebate", &A::GetPaybackPerYear_UtilityRebate},
            {"Savings", &A::GetPaybackPerYear_Savings},
            {"Payback", &A::GetPaybackPerYear_Payback},
            {"CumulativePayback", &A::GetPaybackPerYear_CumulativePayback}};
        QJsonObject perYear;
        for (const auto& [name, get] : years)
            perYear[name] = Years([&](int y) { return (a.*get)(c, y); });
        k["paybackPerYear"] = perYear;
        cases.append(k);
    }
    o["cases"] = cases;
    return o;
}

// Has the shape of Results, seven cases with paybackPerYear inside, but without a list of flow
// points, and with project-wide getters whose names mostly end in Total.
QJsonObject ProjectTotals(TWexEnergyProjectAnalysis& p)
{
    using P = TWexEnergyProjectAnalysis;
    QJsonObject o;
    o["Utility_Rebate"] = Single(p.GetUtility_Rebate());
    o["Utility_IncentiveRebateInterval"] = p.GetUtility_IncentiveRebateInterval();
    QJsonArray cases;
    for (int c = 1; c <= 7; ++c) {
        QJsonObject k;
        k["case"] = c;
        const std::pair<const char*, double (P::*)(int)> totals[] = {
            {"OperatingPowerPerYearTotal", &P::GetFlowControl_OperatingPowerPerYearTotal},
            {"SavedOperatingPowerPerYearTotal", &P::GetFlowControl_SavedOperatingPowerPerYearTotal},
            {"SavedOperatingCostPerYearTotal", &P::GetFlowControl_SavedOperatingCostPerYearTotal},
            {"SavedCostPerYearTotal", &P::GetFlowControl_SavedCostPerYearTotal},
            {"Co2WeightPerYearTotal", &P::GetFlowControl_Co2WeightPerYearTotal},
            {"SavedCo2WeightPerYearTotal", &P::GetFlowControl_SavedCo2WeightPerYearTotal},
            {"PaybackTime", &P::GetFlowControl_PaybackTime}};
        for (const auto& [name, get] : totals)
            k[name] = Number((p.*get)(c));
        const std::pair<const char*, double (P::*)(int, int)> years[] = {
            {"SavedOperatingCostTotal", &P::GetPaybackPerYear_SavedOperatingCostTotal},
            {"SavedUtilityDemandChargeTotal", &P::GetPaybackPerYear_SavedUtilityDemandChargeTotal},
            {"SavedCostTotal", &P::GetPaybackPerYear_SavedCostTotal},
            {"EquipmentCostTotal", &P::GetPaybackPerYear_EquipmentCostTotal},
            {"InstallationCostTotal", &P::GetPaybackPerYear_InstallationCostTotal},
            {"ExpensesTotal", &P::GetPaybackPerYear_ExpensesTotal},
            {"UtilityIncentiveTotal", &P::GetPaybackPerYear_UtilityIncentiveTotal},
            {"UtilityRebateTotal", &P::GetPaybackPerYear_UtilityRebateTotal},
            {"PaybackTotal", &P::GetPaybackPerYear_PaybackTotal},
            {"CumulativePaybackTotal", &P::GetPaybackPerYear_CumulativePaybackTotal}};
        QJsonObject perYear;
        for (const auto& [name, get] : years)
            perYear[name] = Years([&](int y) { return (p.*get)(c, y); });
        k["paybackPerYear"] = perYear;
        cases.append(k);
    }
    o["cases"] = cases;
    return o;
}

} // namespace

// Builds the whole document from the globals. The file name is only repeated in the output and
// nothing is opened by it. A project with no systems gives an empty systems array, while totals
// are written all the same.
QJsonDocument ProjectJson(TVarG5Globals& g, const QString& fileName)
{
    const CustomerInfo_Rec& c = g.CustomerInfo;
    TWexEnergyProjectAnalysis& p = g.ProjectAnalysis;
    QJsonObject project;
    project["file"] = fileName;
    project["name"] = c.Project;
    project["projectType"] = c.Project_Type;
    // Only tells which unit the project has selected. The inputs of every system carry the motor
    // size in both, as Mtr_Hp and Mtr_Kw.
    project["powerUnit"] = p.GetPower_Kw_Selected() ? "kW" : "hp";
    project["currencyMode"] = g.Options.CurrencyMode;
    project["currencySymbol"] = g.CurrencySymbol;
    project["metricUnits"] = g.Options.MetricUnits;
    QJsonObject customer;
    customer["Contact"] = c.Contact;
    customer["Company"] = c.Company;
    customer["Title"] = c.Title;
    customer["Address"] = c.Address;
    customer["City"] = c.City;
    customer["State"] = c.State;
    customer["Zip"] = c.Zip;
    customer["Country"] = c.Country;
    customer["Tel_Area"] = c.Tel_Area;
    customer["Tel_Num"] = c.Tel_Num;
    customer["Fax_Num"] = c.Fax_Num;
    customer["E_Mail"] = c.E_Mail;
    customer["Utility_Name"] = c.Utility_Name;
    customer["Utility_Rate"] = Single(c.Utility_Rate);
    project["customer"] = customer;
    QJsonObject settings;
    settings["Carbon_Foot_Print_Selection"] = p.GetCarbon_Foot_Print_Selection();
    settings["Cfp_Lbs"] = p.GetCfp_Lbs();
    settings["Cfp_Lbs1"] = p.GetCfp_Lbs1();
    settings["Cfp_Lbs2"] = p.GetCfp_Lbs2();
    settings["Cfp_Lbs3"] = p.GetCfp_Lbs3();
    settings["Kva_Conversion"] = p.GetKva_Conversion();
    settings["L3s"] = p.GetL3s();
    // Every mode other than bcmTorveld is written as the second name, so a further mode would need
    // its own case here.
    settings["CompatibilityMode"] = p.GetCompatibilityMode() == bcmTorveld ? "Torveld" : "Ostrand";
    QJsonArray efficiency;
    // Nested as application, curve, point, each counted from 1 by the getter and from 0 in the
    // array: GetEfficiency(2, 3, 4) is found at Efficiency[1][2][3]. In all that makes 3 x 7 x 10
    // = 210 numbers.
    for (int app = 1; app <= 3; ++app) {
        QJsonArray curves;
        for (int curve = 1; curve <= 7; ++curve)
            curves.append(Points([&](int point) { return p.GetEfficiency(app, curve, point); }));
        efficiency.append(curves);
    }
    settings["Efficiency"] = efficiency;
    project["settings"] = settings;

    QJsonArray systems;
    // Systems are numbered from 1, so the loop includes the count itself. Items(i) is dereferenced
    // without a test and relies on i staying in this range.
    for (int i = 1; i <= g.GetSystemCount(); ++i) {
        TWexEnergySystemAnalysis& a = *p.Items(i);
        QJsonObject s;
        s["index"] = i;
        s["inputs"] = Inputs(a);
        s["results"] = Results(a);
        systems.append(s);
    }
    project["totals"] = ProjectTotals(p);
    QJsonObject root;
    // Names the layout for programs that read it. They depend on the keys and the nesting built
    // above.
    root["format"] = "dorlix5kz-results-1";
    root["project"] = project;
    root["systems"] = systems;
    return QJsonDocument(root);
}

// One header, one row for each system and a closing project row. Unlike the JSON it shows two
// cases only: case 1 fills the drive energy, case 3 the present energy, the savings, the costs and
// the payback.
QByteArray ProjectCsv(TVarG5Globals& g, const TEditorFields& fields, const TSystemEditor& editor)
{
    // Numbers in the user's decimal form without grouping; where the decimal
    // separator is a comma the fields are separated by ";" as spreadsheets expect.
    const TWexNumberFormat& f = NumberFormat();
    const char separator = CsvSeparator(f);
    // The empty grouping symbol matters for more than looks: "1,234" in a comma-separated line
    // would read as two fields.
    const TWexNumberFormat plainish = TWexNumberFormat::FromSymbols(f.DecimalSeparator, "", f.MinusSign);
    const auto num = [&](double v, int decimals) {
        return QString::fromStdString(FloatToText(0, decimals, false, v, plainish));
    };
    TWexEnergyProjectAnalysis& p = g.ProjectAnalysis;
    TTextTable table; // the first row is the header
    // The first call fills the header because it is still empty, and later calls add rows. The
    // column titles must therefore be the first row passed in.
    const auto row = [&](const QStringList& fields) {
        if (table.Header.isEmpty())
            table.Header = fields;
        else
            table.Rows.append(fields);
    };
    // Every figure with its unit: money in the project's currency, CO2 in
    // pounds (the factors are pounds per kWh in any unit system); the cost
    // saved is the energy cost and the demand charge together.
    const QString money = g.CurrencySymbol.trimmed();
    // Sixteen columns. The system rows and the project row below list their values by position, so
    // a column added here must be added at the same place in both.
    row({"System", "Description", "Application", "Flow control", "Systems", "Motor power (hp)",
         "Operating hours (h/yr)", "Drive energy (kWh/yr)", "Present energy (kWh/yr)", "Energy saved (kWh/yr)",
         QStringLiteral("Cost saved incl. demand charge (%1/yr)").arg(money),
         QStringLiteral("Demand charge saved (%1/yr)").arg(money), "CO2 saved (lbs/yr)",
         QStringLiteral("Equipment cost (%1)").arg(money), QStringLiteral("Installation cost (%1)").arg(money),
         "Payback (years)"});
    // A payback that is not finite becomes a word, where the JSON has null: 2.5 gives 2.50 with
    // the user's decimal sign, infinity gives "never".
    const auto payback = [&](double years) { return std::isfinite(years) ? num(years, 2) : QStringLiteral("never"); };
    for (int i = 1; i <= g.GetSystemCount(); ++i) {
        TWexEnergySystemAnalysis& a = *p.Items(i);
        // The energy, saving and cost columns come from the getters ending in Total, while Results
        // writes those without it, so the two outputs are not to be compared figure by figure.
        row({QString::number(i), QString::fromStdString(a.GetApplication_Description()),
             fields.AppType.ItemText(a.GetApplication_Type(), {}), editor.GetSystemFlowControl(i),
             QString::number(a.GetSystems()), num(a.GetMtr_Hp(), 1), QString::number(a.GetOperatingTimePerYear()),
             num(a.GetFlowControl_OperatingPowerPerYearTotal(1), 0), num(a.GetFlowControl_OperatingPowerPerYearTotal(3), 0),
             num(a.GetFlowControl_SavedOperatingPowerPerYearTotal(3), 0), num(a.GetFlowControl_SavedCostPerYearTotal(3), 2),
             num(a.GetFlowControl_SavedUtilityDemandChargePerYearTotal(3), 2),
             num(a.GetFlowControl_SavedCo2WeightPerYearTotal(3), 0), num(a.GetPaybackPerYear_EquipmentCostTotal(3, 1), 2),
             num(a.GetPaybackPerYear_InstallationCostTotal(3, 1), 2), payback(a.GetFlowControl_PaybackTime(3))});
    }
    // The five empty fields stand for application, flow control, systems, motor power and hours,
    // which have no single value for a project. They keep the sums under their own columns.
    row({"Project", g.CustomerInfo.Project, {}, {}, {}, {}, {}, num(p.GetFlowControl_OperatingPowerPerYearTotal(1), 0),
         num(p.GetFlowControl_OperatingPowerPerYearTotal(3), 0), num(p.GetFlowControl_SavedOperatingPowerPerYearTotal(3), 0),
         num(p.GetFlowControl_SavedCostPerYearTotal(3), 2), num(p.GetPaybackPerYear_SavedUtilityDemandChargeTotal(3, 2), 2),
         num(p.GetFlowControl_SavedCo2WeightPerYearTotal(3), 0), num(p.GetPaybackPerYear_EquipmentCostTotal(3, 1), 2),
         num(p.GetPaybackPerYear_InstallationCostTotal(3, 1), 2), payback(p.GetFlowControl_PaybackTime(3))});
    return TableCsv(table, separator);
}

namespace {

// A missing value becomes null and stays distinct from a real 0, which is written as a number.
QJsonValue Optional(const std::optional<double>& v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonObject OutcomeJson(const TWexSensitivityOutcome& o)
{
    return {{"discountedPayback", Optional(o.Payback)}, {"netPresentValue", o.NetPresentValue}};
}

QJsonObject SensitivityJson(const TWexSystemSensitivity& s)
{
    // Indexed by the numeric value of the factor, so the names must stand in the order of the
    // enumeration, and a factor added there needs a name here or the lookup runs past the end.
    static constexpr const char* names[] = {"utilityRate", "operatingHours", "driveCost", "dutyCycle"};
    QJsonObject o{{"base", OutcomeJson(s.Base)}};
    // Each factor becomes a key of its own beside "base", holding the outcome at its low and at
    // its high value.
    for (const TWexSensitivity& f : s.Factors)
        o[names[static_cast<int>(f.Factor)]] = QJsonObject{{"low", OutcomeJson(f.Low)}, {"high", OutcomeJson(f.High)}};
    return o;
}

// Used for a single system and for the whole project. Figures supply the firstYear object, Results
// everything calculated from them over the lifetime.
QJsonObject SystemEconomicsJson(const TWexSystemEconomics& s, const TWexSystemSensitivity& sensitivity)
{
    const TWexEconomicFigures& f = s.Figures;
    const TWexEconomicResults& r = s.Results;
    QJsonArray flows, roots;
    for (const double v : r.CashFlows)
        flows.append(v);
    for (const double v : r.RatesOfReturn.Roots)
        roots.append(v);
    QJsonObject o;
    // Slots count from 1. A record without one, as for a whole project, gets neither index nor
    // description.
    if (s.Slot > 0) {
        o["index"] = s.Slot;
        o["description"] = QString::fromStdString(s.Description);
    }
    o["firstYear"] = QJsonObject{{"installedCost", f.InstalledCost},     {"oneTimeRebates", f.OneTimeRebates},
                                 {"yearlyRebates", f.YearlyRebates},     {"energyCostSaved", f.EnergyCostSaved},
                                 {"demandCostSaved", f.DemandCostSaved}, {"energySavedKwh", f.EnergySavedKwh},
                                 {"co2Avoided", f.Co2Avoided}};
    o["cashFlows"] = flows;
    o["netPresentValue"] = r.NetPresentValue;
    // Null when there is no unique rate. The roots themselves are listed under ratesOfReturn, so a
    // reader can tell no rate at all from several.
    o["internalRateOfReturn"] = Optional(r.RatesOfReturn.Unique());
    o["ratesOfReturn"] = roots;
    o["discountedPayback"] = Optional(r.DiscountedPayback);
    o["levelisedCostOfSavedEnergy"] = Optional(r.LevelisedCostOfSavedEnergy);
    o["costOfCo2Avoided"] = Optional(r.CostOfCo2Avoided);
    o["sensitivity"] = SensitivityJson(sensitivity);
    return o;
}

} // namespace

QJsonObject EconomicsJson(const TWexProjectEconomics& e, const TWexProjectSensitivities& s)
{
    QJsonArray systems;
    // Systems and sensitivities are matched by position, so both vectors must be in the same
    // order. The loop ends with the shorter one: three systems with two sensitivities give two
    // objects.
    for (std::size_t i = 0; i < e.Systems.size() && i < s.Systems.size(); ++i)
        systems.append(SystemEconomicsJson(e.Systems[i], s.Systems[i]));
    return {{"inputs", QJsonObject{{"lifetimeYears", e.Inputs.LifetimeYears},
                                   {"discountRate", e.Inputs.DiscountRate},
                                   {"energyEscalation", e.Inputs.EnergyEscalation},
                                   {"maintenanceDifference", e.Inputs.MaintenanceDifference}}},
            {"systems", systems},
            {"project", SystemEconomicsJson(e.Project, s.Project)}};
}

// Gives one line per cell, such as "system 1 cell 5: 12.4", in UTF-8. The system number is the
// place in the vector plus one. A system without cells prints nothing but still uses up its
// number.
QByteArray CellLines(const std::vector<TCliSystemCells>& systems)
{
    QByteArray out;
    for (std::size_t n = 0; n < systems.size(); ++n)
        for (const auto& [cell, text] : systems[n])
            out += QStringLiteral("system %1 cell %2: %3\n")
                       .arg(QString::number(n + 1), QString::number(cell), text)
                       .toUtf8();
    return out;
}
