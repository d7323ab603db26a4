// The import of a measured duty cycle without a screen (see DutyCycleImportPreview.h).
#include "DutyCycleImportPreview.h"

#include "ResultCells.h"
#include "VarG5.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

// The rows of the text that hold anything, each without its line end.
std::vector<std::string_view> NonBlankRows(std::string_view text, std::size_t count)
{
    // The rows are views into the caller's text and hold only as long as it does. Reading stops at
    // count rows, so a preview of a long log touches just its start.
    std::vector<std::string_view> rows;
    while (!text.empty() && rows.size() < count) {
        const std::size_t end = text.find('\n');
        std::string_view row = text.substr(0, end);
        if (!row.empty() && row.back() == '\r')
            row.remove_suffix(1);
        // Tabs count as blank, so a tab-separated row whose fields are all empty is left out as
        // well.
        if (row.find_first_not_of(" \t") != std::string_view::npos)
            rows.push_back(row);
        // A last row without a line end leaves the text empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return rows;
}

// Matches parts of words in any case, so "Motor Speed" is found by "speed". Short words can also
// match inside longer ones, which makes the order of the caller's tests matter.
bool Names(const QString& header, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (header.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// A full scale a little above the largest value: three significant digits,
// rounded up, so the largest sample reads just under 100 %.
double RoundedUp(double value)
{
    // For 1234 the exponent is 3, the step 10 and the result 1240. The value must be above 0,
    // where log10 is finite; GuessOptions calls this only for a top above the clip percent.
    const double step = std::pow(10.0, std::floor(std::log10(value)) - 2);
    return std::ceil(value / step) * step;
}

QString Hours(double hours) { return NumberText(2, hours); }

// "1 gap", "3 gaps".
QString Counted(int64_t n, const char* one, const char* many)
{
    // Only exactly 1 takes the singular, so a count of zero reads "0 gaps".
    return NumberText(0, static_cast<double>(n)) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

} // namespace

TDutyCycleImportPreview::TDutyCycleImportPreview(TDutyCycleEntry entry, int32_t applicationType,
                                                 IFileDialogs& fileDialogs, ISessionDialogs& dialogs)
    : m_entry(std::move(entry)), m_fileDialogs(fileDialogs), m_dialogs(dialogs)
{
    // The application type and the flow points are settled here for the life of the preview.
    // Opening a log or changing the options leaves them alone, and later edits in the editor are
    // not picked up.
    m_options.ApplicationType = applicationType;
    const TFlowPercentArray_Word flow = m_entry.EditorFlowPercents();
    m_options.FlowPercent = DutyCycleFlowPointsUsable(flow) ? flow : StandardFlowPoints;
}

const std::vector<std::pair<char, QString>>& TDutyCycleImportPreview::Separators()
{
    static const std::vector<std::pair<char, QString>> separators{
        {',', QStringLiteral("Comma (,)")}, {';', QStringLiteral("Semicolon (;)")}, {'\t', QStringLiteral("Tab")}};
    return separators;
}

const std::vector<std::pair<char, QString>>& TDutyCycleImportPreview::DecimalMarks()
{
    static const std::vector<std::pair<char, QString>> marks{{'.', QStringLiteral("Point (.)")},
                                                             {',', QStringLiteral("Comma (,)")}};
    return marks;
}

QString TDutyCycleImportPreview::KindName(TDutyCycleKind kind)
{
    switch (kind) {
    case TDutyCycleKind::Flow: return QStringLiteral("Flow");
    case TDutyCycleKind::Speed: return QStringLiteral("Speed");
    case TDutyCycleKind::Power: return QStringLiteral("Power");
    }
    return {};
}

bool TDutyCycleImportPreview::ChooseLog(const QString& initialFolder)
{
    // A cancelled dialog and a refused log both return false; only the refusal shows a message.
    const std::optional<QString> chosen = m_fileDialogs.OpenFile(
        {QStringLiteral("Import Duty Cycle"),
         FileDialogFilter(QStringLiteral("Logged values"), {QStringLiteral("csv"), QStringLiteral("tsv"),
                                                           QStringLiteral("txt")}) +
             FileDialogFilter(QStringLiteral("All files"), {QStringLiteral("*")}),
         initialFolder, {}});
    if (!chosen || chosen->isEmpty())
        return false;
    QString reason;
    if (!Open(*chosen, reason)) {
        // Both texts go into one arg call, which fills the places in a single pass. A path that
        // itself holds "%2" is therefore shown as it is.
        m_dialogs.MessageBox(DutyCycleLogNotReadText.arg(*chosen, reason), TSessionMessageKind::Error,
                             {TSessionButton::Ok});
        return false;
    }
    return true;
}

bool TDutyCycleImportPreview::Open(const QString& path, QString& reason)
{
    std::string text, why;
    // The members change only after reading and layout guess have both succeeded, so a refused
    // file leaves the log opened before, its choices and its result in place.
    if (!ReadDutyCycleLogText(QFile::encodeName(path).toStdString(), text, why)) {
        reason = QString::fromStdString(why);
        return false;
    }
    const std::optional<TDutyCycleLogLayout> layout = GuessLogLayout(text, std::nullopt, std::nullopt, why);
    if (!layout) {
        reason = QString::fromStdString(why);
        return false;
    }
    m_path = path;
    m_text = std::move(text);
    m_layout = *layout;
    // The order matters: the guesses need the parsed samples, and the import needs the guessed
    // options. The guesses replace the kind, full scale and gap limit chosen for an earlier log.
    Parse();
    GuessOptions();
    Import();
    return true;
}

void TDutyCycleImportPreview::Parse()
{
    // Starts from an empty log so that no samples or row counts of the previous layout remain.
    m_log = {};
    ParseDutyCycleLog(m_text, m_layout, m_log);
}

void TDutyCycleImportPreview::GuessOptions()
{
    const std::vector<QStringList> rows = FirstRows(1);
    // ValueColumn counts from 1 and the list from 0. A column beyond the header's fields gives an
    // empty string, which, like a log without a header, ends in the guess Flow.
    const QString header = m_layout.Header && !rows.empty() ? rows.front().value(m_layout.ValueColumn - 1) : QString();
    // Speed is tested before power, so a header that names both is taken as speed.
    if (Names(header, {"rpm", "speed", "hz", "min-1", "1/min"}))
        m_options.Kind = TDutyCycleKind::Speed;
    else if (Names(header, {"kw", "power", "hp", "mw"}))
        m_options.Kind = TDutyCycleKind::Power;
    else
        m_options.Kind = TDutyCycleKind::Flow;

    std::vector<double> values, steps;
    values.reserve(m_log.Samples.size());
    steps.reserve(m_log.Samples.size());
    for (std::size_t i = 0; i < m_log.Samples.size(); ++i) {
        const TDutyCycleSample& s = m_log.Samples[i];
        // NaN and infinities stay out: NaN has no place in an ordering, which nth_element below
        // depends on.
        if (std::isfinite(s.Value))
            values.push_back(s.Value);
        // Only forward steps count. Repeated or backward timestamps would pull the usual step
        // down.
        if (i > 0 && s.Seconds > m_log.Samples[i - 1].Seconds)
            steps.push_back(s.Seconds - m_log.Samples[i - 1].Seconds);
    }
    // Values in percent need no full scale; any other unit is read against
    // the top of its values until the user gives the rated one. A few spikes
    // (a logger's fault) do not make the scale: the top is where 99 % of the
    // values lie below.
    double top = 0;
    if (!values.empty()) {
        // With 1001 values the index is 990, so the ten largest are passed over; with 5 it is 3,
        // which still passes over the largest. nth_element places that one value without a full
        // sort and reorders the list, which is local.
        const auto at = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) * 99 / 100);
        std::nth_element(values.begin(), at, values.end());
        top = *at;
    }
    // A log without a finite value keeps the top at 0 and so gets a full scale of 100.
    m_options.FullScale = top <= DutyCycleClipPercent ? 100 : RoundedUp(top);

    // A log written every hour or less often would be all gaps at one hour:
    // its gaps are what exceeds twice its usual step.
    constexpr double Hour = 3600;
    m_options.GapLimitSeconds = Hour;
    if (!steps.empty()) {
        // The middle step is the usual one, so a few long gaps do not raise it. Steps of 900 s
        // keep the limit of 3600 s, while hourly steps give 7200 s.
        const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
        std::nth_element(steps.begin(), middle, steps.end());
        if (*middle >= Hour)
            m_options.GapLimitSeconds = 2 * *middle;
    }
}

void TDutyCycleImportPreview::Import()
{
    std::string reason;
    // A fresh result keeps hours and counts of the previous import from showing when this one
    // fails.
    m_result = {};
    m_imported = ImportDutyCycle(m_log.Samples, m_options, m_result, reason);
    // Samples can be read well and still all lie in stopped time. That counts as no duty cycle,
    // but the result is kept, so the covered and skipped texts can still tell what was found.
    if (m_imported && m_result.HoursCovered <= 0) {
        m_imported = false;
        reason = "no hours at a flow of 5 % or more";
    }
    m_reason = QString::fromStdString(reason);
}

void TDutyCycleImportPreview::SetLayout(const TDutyCycleLogLayout& layout)
{
    // Works on the text held in memory, so the file is not read again. The options are not guessed
    // anew: the user's kind, full scale and gap limit outlive a change of layout.
    m_layout = layout;
    Parse();
    Import();
}

void TDutyCycleImportPreview::SetOptions(TDutyCycleKind kind, double fullScale, double gapLimitHours)
{
    m_options.Kind = kind;
    m_options.FullScale = fullScale;
    // The user gives hours and the import takes seconds: 1.5 becomes 5400. A negative limit
    // becomes 0.
    m_options.GapLimitSeconds = std::max(0.0, gapLimitHours) * 3600;
    Import();
}

int TDutyCycleImportPreview::ColumnCount() const
{
    // The widest of the first ten rows counts, so a short title line above the data does not hide
    // columns. An empty text gives 0.
    int columns = 0;
    for (const std::string_view row : NonBlankRows(m_text, 10))
        columns = std::max(columns, static_cast<int>(SplitLogRow(row, m_layout.Separator).size()));
    return columns;
}

std::vector<QStringList> TDutyCycleImportPreview::FirstRows(int count) const
{
    std::vector<QStringList> rows;
    // A negative count is raised to 0 first; cast as it is, it would ask for nearly endless rows.
    for (const std::string_view row : NonBlankRows(m_text, static_cast<std::size_t>(std::max(0, count)))) {
        QStringList fields;
        for (const std::string& field : SplitLogRow(row, m_layout.Separator))
            fields << QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
        rows.push_back(fields);
    }
    return rows;
}

TChartData TDutyCycleImportPreview::Histogram() const
{
    // Starts from a copy of the result charts' duty chart and changes only what differs. The bars
    // below are a reference into this copy's series, so no series may be added while it is in use.
    TChartData chart = TResultCharts().DutyChart;
    chart.Name = QStringLiteral("DutyCycleHistogram");
    chart.Title = QStringLiteral("Measured hours per flow point");
    chart.LeftAxis.Title = QStringLiteral("Hours");
    TChartSeries& bars = chart.Series[0];
    bars.Color = ChartLightBlue;
    TFlowPercentArray_Single flow{}, hours{};
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p) {
        flow[p] = m_result.FlowPercent[p];
        hours[p] = static_cast<float>(m_result.Hours[p]);
    }
    // Every point that holds hours is drawn, also one whose share rounds to 0 %.
    PlotFlowPointBars(&chart, &bars, flow, 1, hours, hours, {});
    return chart;
}

QString TDutyCycleImportPreview::CoveredText() const
{
    return QStringLiteral("%1 hours covered (%2 days); %3 hours stopped under 5 % flow")
        .arg(Hours(m_result.HoursCovered), NumberText(1, m_result.HoursCovered / 24), Hours(m_result.HoursStopped));
}

QString TDutyCycleImportPreview::TimesText() const
{
    // A failed import may leave numbers in the result, which must not appear as a duty cycle.
    if (!m_imported)
        return {};
    QStringList times;
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
        if (m_result.Time[p] > 0)
            times << QStringLiteral("%1 %: %2 %").arg(m_result.FlowPercent[p]).arg(m_result.Time[p]);
    return QStringLiteral("Time at each flow: ") + times.join(QStringLiteral(", "));
}

QString TDutyCycleImportPreview::SkippedText() const
{
    const double limit = GapLimitHours();
    // A whole limit is shown without decimals: 1 gives "1 hour", 2 gives "2 hours" and 1.5 gives
    // "1.50 hours".
    const QString limitText = NumberText(limit == std::floor(limit) ? 0 : 2, limit) +
                              (limit == 1 ? QStringLiteral(" hour") : QStringLiteral(" hours"));
    // Every part is listed even at zero. Rows without a timestamp are counted while parsing, so
    // that number comes from the log and the others from the import's result.
    const QStringList parts{
        QStringLiteral("%1 longer than %2 (%3 hours)")
            .arg(Counted(m_result.Gaps, "gap", "gaps"), limitText, Hours(m_result.HoursInGaps)),
        Counted(m_result.OutOfRange, "value", "values") + QStringLiteral(" out of range, clipped to 0..110 %"),
        Counted(m_result.NonNumeric, "value", "values") + QStringLiteral(" not a number"),
        Counted(m_log.RowsWithoutTime, "row", "rows") + QStringLiteral(" without a timestamp"),
        Counted(m_result.BackwardSteps, "step", "steps") + QStringLiteral(" back in time")};
    return QStringLiteral("Skipped: ") + parts.join(QStringLiteral("; "));
}

bool TDutyCycleImportPreview::Accept(QString& reason)
{
    // The general text serves when no reason is held, as before a log has been opened.
    if (!m_imported) {
        reason = m_reason.isEmpty() ? QStringLiteral("no duty cycle was made from the log") : m_reason;
        return false;
    }
    // When the editor rejects the duty cycle, its edits have already been overwritten with these
    // points and times.
    return m_entry.EnterIntoEditor(m_result.FlowPercent, m_result.Time, reason);
}
