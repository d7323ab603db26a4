// The open project's economics (see ProjectEconomics.h).
#include "ProjectEconomics.h"

#include "ProjectEconomicsSection.h"
#include "WexFileIo.h"
#include "WexShared.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Rates are kept as percent text in the C form ("7.25"): the store holds text.
double ReadPercent(const IOptionsStore& store, const TSettingString& setting, double defaultValue, double low,
                   double high)
{
    bool ok = false;
    // The text is percent and the result a fraction: "7.25" gives 0.0725. The limits are fractions
    // too, so they are compared after the division.
    const double v = QLocale::c().toDouble(store.Read(setting), &ok) / 100;
    // Text that is no number, a rate outside the limits and NaN, which fails both comparisons, all
    // end in the default.
    return ok && v >= low && v <= high ? v : defaultValue;
}

// Plain: the format's decimal mark without grouping (files a spreadsheet reads).
QString Text(double value, int decimals, const TWexNumberFormat& format, bool plain)
{
    if (!plain)
        return QString::fromStdString(FloatToText(0, decimals, false, value, format));
    // With grouping, a number such as 1,234.50 would hold the CSV separator itself and need
    // quoting.
    const TWexNumberFormat ungrouped = TWexNumberFormat::FromSymbols(format.DecimalSeparator, "", format.MinusSign);
    return QString::fromStdString(FloatToText(0, decimals, false, value, ungrouped));
}

} // namespace

// Each setting is checked by itself, so one bad value falls back to its own default and leaves the
// others as stored.
TWexEconomicInputs ReadEconomicOptions(const IOptionsStore& store)
{
    const TWexEconomicInputs defaults;
    TWexEconomicInputs in;
    in.LifetimeYears = store.Read(Setting::EconomicsLifetime);
    if (in.LifetimeYears < EconomicsLifetimeMin || in.LifetimeYears > EconomicsLifetimeMax)
        in.LifetimeYears = defaults.LifetimeYears;
    in.DiscountRate = ReadPercent(store, Setting::EconomicsDiscountRate, defaults.DiscountRate, EconomicsRateMin,
                                  EconomicsRateMax);
    in.EnergyEscalation = ReadPercent(store, Setting::EconomicsEscalation, defaults.EnergyEscalation,
                                      EconomicsRateMin, EconomicsRateMax);
    bool ok = false;
    const double maintenance = QLocale::c().toDouble(store.Read(Setting::EconomicsMaintenance), &ok);
    // The maintenance difference has no range, only the demand to be finite: "inf" and "nan" parse
    // as numbers and would spoil every sum they enter.
    in.MaintenanceDifference = ok && std::isfinite(maintenance) ? maintenance : defaults.MaintenanceDifference;
    return in;
}

// The counterpart of ReadEconomicOptions: rates go out as percent in the C form, whatever the
// user's locale. The values are not checked here; SetProgramInputs does that first. The result is
// that of closing the update.
bool WriteEconomicOptions(IOptionsStore& store, const TWexEconomicInputs& in)
{
    store.BeginUpdate();
    store.Write(Setting::EconomicsLifetime, in.LifetimeYears);
    // Ten significant digits hide the rounding noise of the multiplication: 0.07 * 100 is slightly
    // more than 7 in binary, yet is stored as "7".
    store.Write(Setting::EconomicsDiscountRate, QLocale::c().toString(in.DiscountRate * 100, 'g', 10));
    store.Write(Setting::EconomicsEscalation, QLocale::c().toString(in.EnergyEscalation * 100, 'g', 10));
    store.Write(Setting::EconomicsMaintenance, QLocale::c().toString(in.MaintenanceDifference, 'g', 15));
    return store.EndUpdate();
}

// Tab-separated text has no quoting, so a tab or line break inside a cell becomes a space;
// otherwise it would start a new cell or row. The lambda takes the cells by value and leaves the
// table unchanged.
QString TableTsv(const TTextTable& table)
{
    const auto line = [](QStringList cells) {
        for (QString& cell : cells)
            for (QChar& ch : cell)
                if (ch == u'\t' || ch == u'\n' || ch == u'\r')
                    ch = u' ';
        return cells.join(u'\t') + u'\n';
    };
    QString text = line(table.Header);
    for (const QStringList& row : table.Rows)
        text += line(row);
    return text;
}

QByteArray CsvField(const QString& text, char separator)
{
    QByteArray bytes = text.toUtf8();
    // Inner quotes are doubled before the outer pair is added, so 5" pump becomes "5"" pump".
    // Whether a comma needs quoting depends on the separator: 1,5 stays bare between semicolons.
    if (bytes.contains(separator) || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r'))
        bytes = '"' + bytes.replace("\"", "\"\"") + '"';
    return bytes;
}

QByteArray TableCsv(const TTextTable& table, char separator)
{
    QByteArray out;
    const auto row = [&](const QStringList& cells) {
        QByteArrayList parts;
        for (const QString& cell : cells)
            parts << CsvField(cell, separator);
        out += parts.join(separator) + "\r\n";
    };
    row(table.Header);
    for (const QStringList& r : table.Rows)
        row(r);
    return out;
}

// Where the comma is the decimal mark, the semicolon separates the fields, so 3,50 remains one
// field without quotes.
char CsvSeparator(const TWexNumberFormat& format)
{
    return format.DecimalSeparator == "," ? ';' : ',';
}

// Rows keep the order of the economics' systems. Figures that may not exist stay optional rather
// than becoming 0, so that sorting and display can tell "none" from a real zero.
std::vector<TRankingRow> RankingRows(const TWexProjectEconomics& economics)
{
    std::vector<TRankingRow> rows;
    for (const TWexSystemEconomics& s : economics.Systems) {
        TRankingRow& r = rows.emplace_back();
        r.Slot = s.Slot;
        // A system without a description is named by its slot, for example "System 3".
        r.System = s.Description.empty() ? QStringLiteral("System %1").arg(s.Slot)
                                         : QString::fromStdString(s.Description);
        r.Payback = s.Results.DiscountedPayback;
        r.YearlySavings = s.Figures.EnergyCostSaved + s.Figures.DemandCostSaved;
        r.NetPresentValue = s.Results.NetPresentValue;
        r.RateOfReturn = s.Results.RatesOfReturn.Unique();
        r.Co2Avoided = s.Figures.Co2Avoided;
        r.LevelisedCost = s.Results.LevelisedCostOfSavedEnergy;
        r.Co2Cost = s.Results.CostOfCo2Avoided;
    }
    return rows;
}

void SortRanking(std::vector<TRankingRow>& rows, TRankingColumn column, bool ascending)
{
    // Descending swaps the operands instead of negating the comparison: equal values must compare
    // false both ways, or the sort's ordering rule is broken.
    const auto ordered = [ascending](const auto& a, const auto& b) { return ascending ? a < b : b < a; };
    // Rows without a figure go last in both directions: 4, none, 2 becomes 2, 4, none ascending
    // and 4, 2, none descending. Two missing figures count as equal.
    const auto optional = [&](const std::optional<double>& a, const std::optional<double>& b) {
        if (a.has_value() != b.has_value())
            return a.has_value(); // a figure before none
        return a && ordered(*a, *b);
    };
    // The sort is stable, so rows equal in this column keep the order they had before.
    std::stable_sort(rows.begin(), rows.end(), [&](const TRankingRow& a, const TRankingRow& b) {
        switch (column) {
        case TRankingColumn::System: return ordered(a.System.toCaseFolded(), b.System.toCaseFolded());
        case TRankingColumn::Payback: return optional(a.Payback, b.Payback);
        case TRankingColumn::YearlySavings: return ordered(a.YearlySavings, b.YearlySavings);
        case TRankingColumn::NetPresentValue: return ordered(a.NetPresentValue, b.NetPresentValue);
        case TRankingColumn::RateOfReturn: return optional(a.RateOfReturn, b.RateOfReturn);
        case TRankingColumn::Co2Avoided: return ordered(a.Co2Avoided, b.Co2Avoided);
        case TRankingColumn::LevelisedCost: return optional(a.LevelisedCost, b.LevelisedCost);
        case TRankingColumn::Co2Cost: return optional(a.Co2Cost, b.Co2Cost);
        }
        return false;
    });
}

// Scaling happens only here, for display; the rows keep their unscaled figures. With plain set,
// numbers carry no grouping, as the CSV export needs.
TTextTable RankingTable(const std::vector<TRankingRow>& rows, const QString& currency, const TWexNumberFormat& format,
                        bool plain, const TRankingUnits& units)
{
    const QString money = currency.trimmed();
    const double ton = TonWeight(units.MetricUnits);
    TTextTable t;
    t.Header = {QStringLiteral("System"),
                QStringLiteral("Discounted payback (years)"),
                QStringLiteral("Yearly savings (%1)").arg(money),
                QStringLiteral("NPV (%1)").arg(money),
                QStringLiteral("IRR (%)"),
                QStringLiteral("CO2 avoided (%1/yr)").arg(units.Co2.Unit.trimmed()),
                QStringLiteral("Saved energy cost (%1/kWh)").arg(money),
                QStringLiteral("CO2 avoided cost (%1/%2)")
                    .arg(money, units.MetricUnits ? QStringLiteral("tonne") : QStringLiteral("ton"))};
    const QString none = QStringLiteral("none");
    const auto optional = [&](const std::optional<double>& v, double scale, int decimals) {
        return v ? Text(*v * scale, decimals, format, plain) : none;
    };
    // The rate of return is a fraction, so 0.125 shows as 12.5 percent. CO2 avoided is divided by
    // the unit's divisor, while its cost, being per unit of weight, is multiplied by the weight of
    // a ton.
    for (const TRankingRow& r : rows)
        t.Rows.append({r.System, optional(r.Payback, 1, 2), Text(r.YearlySavings, 2, format, plain),
                       Text(r.NetPresentValue, 2, format, plain), optional(r.RateOfReturn, 100, 2),
                       Text(r.Co2Avoided / units.Co2.Divisor, 2, format, plain), optional(r.LevelisedCost, 1, 4),
                       optional(r.Co2Cost, ton, 2)});
    return t;
}

// Each bar holds differences from the base net present value: with a base of 1000, outcomes of 700
// and 1400 give -300 and 400, a swing of 700. The widest swing comes first; equal swings keep the
// order of the factors.
std::vector<TTornadoBar> TornadoBars(const TWexSystemSensitivity& s)
{
    std::vector<TTornadoBar> bars;
    for (const TWexSensitivity& f : s.Factors) {
        TTornadoBar& b = bars.emplace_back();
        b.Factor = f.Factor;
        switch (f.Factor) {
        case TWexSensitivityFactor::UtilityRate: b.Caption = QStringLiteral("Utility rate \u00b120 %"); break;
        case TWexSensitivityFactor::OperatingHours: b.Caption = QStringLiteral("Operating hours \u00b120 %"); break;
        case TWexSensitivityFactor::DriveCost: b.Caption = QStringLiteral("Drive cost \u00b120 %"); break;
        case TWexSensitivityFactor::DutyCycle: b.Caption = QStringLiteral("Duty cycle \u00b11 point"); break;
        }
        b.Low = f.Low.NetPresentValue - s.Base.NetPresentValue;
        b.High = f.High.NetPresentValue - s.Base.NetPresentValue;
    }
    // The absolute value is needed because the low end can give the higher net present value, as a
    // lower drive cost would.
    const auto swing = [](const TTornadoBar& b) { return std::abs(b.High - b.Low); };
    std::stable_sort(bars.begin(), bars.end(), [&](const auto& a, const auto& b) { return swing(a) > swing(b); });
    return bars;
}

TProjectEconomicsModel::TProjectEconomicsModel(TVarG5Globals& g, IOptionsStore& store,
                                               std::function<std::vector<int32_t>()> systemOrder)
    : m_g(g), m_store(store), m_systemOrder(std::move(systemOrder))
{
    // The handler is bound to this object's address, so the destructor has to remove it, and the
    // globals must outlive this object.
    m_g.ProjectAnalysis.AddResetEventHandler(
        TWexEnergyProjectAnalysisResetEvent::Bind<&TProjectEconomicsModel::ProjectReset>(this));
}

TProjectEconomicsModel::~TProjectEconomicsModel()
{
    m_g.ProjectAnalysis.RemoveResetEventHandler(
        TWexEnergyProjectAnalysisResetEvent::Bind<&TProjectEconomicsModel::ProjectReset>(this));
}

// A project's own inputs replace the program's as a whole, never field by field.
TWexEconomicInputs TProjectEconomicsModel::Inputs() const
{
    return m_g.EconomicsOverride.value_or(ReadEconomicOptions(m_store));
}

// No value removes the project's own inputs, so the program's apply again. Invalid inputs change
// nothing and give false; inputs equal to the present ones give true without marking the project
// modified.
bool TProjectEconomicsModel::SetProjectInputs(const std::optional<TWexEconomicInputs>& inputs)
{
    if (inputs && !EconomicInputsValid(*inputs))
        return false;
    if (inputs != m_g.EconomicsOverride) {
        m_g.EconomicsOverride = inputs;
        m_g.ProjectModified = true;
    }
    return true;
}

bool TProjectEconomicsModel::SetProgramInputs(const TWexEconomicInputs& inputs)
{
    // Invalid inputs never reach the store. False therefore means either refused inputs or an
    // update that did not succeed.
    return EconomicInputsValid(inputs) && WriteEconomicOptions(m_store, inputs);
}

std::vector<int32_t> TProjectEconomicsModel::Systems() const
{
    return m_systemOrder();
}

// Calculated anew on each call, unlike Sensitivities, which keeps its last result.
TWexProjectEconomics TProjectEconomicsModel::Economics()
{
    return CalculateProjectEconomics(m_g.ProjectAnalysis, Systems(), Inputs());
}

TWexProjectSensitivities TProjectEconomicsModel::Sensitivities()
{
    const TWexEconomicInputs inputs = Inputs();
    std::vector<int32_t> systems = Systems();
    // The kept result counts only for the same inputs and the same systems in the same order; a
    // changed order alone causes a new calculation.
    if (!m_sensitivities || m_sensitivities->Inputs != inputs || m_sensitivities->Systems != systems) {
        // The calculation fills the project's totals, so any later change
        // empties them and drops what is kept here.
        TWexProjectSensitivities s = CalculateSensitivities(m_g.ProjectAnalysis, systems, inputs);
        // The list may be moved from only now, after the comparison and the calculation have used
        // it.
        m_sensitivities = TKeptSensitivities{inputs, std::move(systems), std::move(s)};
    }
    return m_sensitivities->Sensitivities;
}

// Rebuilds the rows from a new calculation and applies the last chosen column and direction, so
// the user's sorting survives a refresh.
void TProjectEconomicsModel::Refresh()
{
    m_ranking = RankingRows(Economics());
    SortRanking(m_ranking, m_sortColumn, m_ascending);
}

// Reorders the rows at hand without calculating. Sorting by system and then by payback leaves
// equal paybacks in name order, until a refresh starts again from the project's order.
void TProjectEconomicsModel::Sort(TRankingColumn column, bool ascending)
{
    m_sortColumn = column;
    m_ascending = ascending;
    SortRanking(m_ranking, column, ascending);
}

TRankingUnits TProjectEconomicsModel::Units() const
{
    // As Step 4 shows the project's CO2: decided once from the present method's.
    const bool metric = m_g.Options.MetricUnits;
    // The project's total picks one unit for the whole column, so the rows' figures can be
    // compared directly.
    return {metric,
            WeightUnitState(m_g.ProjectAnalysis.GetFlowControl_Co2WeightPerYearTotal(EconomicsCase), metric)};
}

// Shows the rows as Refresh and Sort last left them, but with the present currency, number format
// and units.
TTextTable TProjectEconomicsModel::RankingTexts(bool plain) const
{
    return RankingTable(m_ranking, m_g.CurrencySymbol, m_g.NumberFormat, plain, Units());
}

QByteArray TProjectEconomicsModel::RankingCsv() const
{
    // Numbers and separator come from the same format, so the decimal mark cannot clash with the
    // separator.
    return TableCsv(RankingTexts(true), CsvSeparator(m_g.NumberFormat));
}

// False with an empty reason means the user cancelled; false with a reason means the file could
// not be written.
bool TProjectEconomicsModel::ExportRankingCsv(IFileDialogs& dialogs, QString& reason)
{
    reason.clear();
    const std::optional<QString> file =
        dialogs.SaveFile({QStringLiteral("Export Ranking"), QStringLiteral("CSV file (*.csv)|*.csv|"), {},
                          QStringLiteral("ranking.csv")});
    if (!file)
        return false;
    const QByteArray csv = RankingCsv();
    std::string why;
    // The path is converted to the file system's own encoding, and the view borrows the bytes of
    // csv, which must live until the call returns.
    if (!WexFileIo::WriteFileAtomically(QFile::encodeName(*file).toStdString(),
                                        std::string_view(csv.constData(), static_cast<std::size_t>(csv.size())), why)) {
        reason = QString::fromStdString(why);
        return false;
    }
    return true;
}
