// The project file: writer and reader (see FileG5.h).
#include "FileG5.h"

#include "ProjectEconomicsSection.h"
#include "WexEnergyFeatures.h"
#include "WexFileIo.h"
#include "WexShared.h"

#include <QDate>
#include <QFile>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

// A line longer than this cannot come from a project file (the longest lines
// are ten labels or a customer field); reading stops with "File Error." rather
// than holding it in memory.
constexpr qsizetype MaxLineBytes = 1 << 20;

// The general text for a file that cannot be read or written or has an overlong line; the
// particular cause travels beside it in the message.
const QString FileErrorMessage = QStringLiteral("File Error.");

// The sections the reader tells apart. None stands for the text before the first header. ItemStart
// and ItemEnd are headers like the others, so the parser's m_section alone tells how the next line
// is to be read.
enum class Section {
    None, Address, Application, CarbonMode, CarbonTitle, CarbonWeight, Cfp01, Cfp02, Cfp03, Cfpc1, City, Company,
    Contact, Country, CurrencyMode, CustomCurrency, Custom1Efficiency, Custom1Selected, Custom1Title,
    Custom2Efficiency, Custom2Selected, Custom2Title, DataEnergySaver, DimensionMode, DriveEfficiency, Email, FaxNum,
    FileInfo, Incentive, Info, InletVaneEfficiency, OutletDamperEfficiency, Power, Project, ProjectType, State,
    ItemEnd, ItemStart, TelArea, TelNum, ThrottlingValveEfficiency, Title, Zip
};

// Pairs the text between the brackets with its section.
struct Header {
    const char* Name;
    Section Id;
};

// Names are in upper case because HeaderSection compares them with a line already turned to upper
// case. A name added here also needs an entry in Section and, unless its content is to be ignored
// as that of INCENTIVE is, a branch in CustomerField or Parser::SectionLine.
constexpr Header Headers[] = {
    {"ADDRESS", Section::Address}, {"APPLICATION", Section::Application},
    {"CARBON FOOTPRINT MODE", Section::CarbonMode}, {"CARBON FOOTPRINT TITLE", Section::CarbonTitle},
    {"CARBON FOOTPRINT WEIGHT", Section::CarbonWeight}, {"CFP01", Section::Cfp01}, {"CFP02", Section::Cfp02},
    {"CFP03", Section::Cfp03}, {"CFPC1", Section::Cfpc1}, {"CITY", Section::City}, {"COMPANY", Section::Company},
    {"CONTACT", Section::Contact}, {"COUNTRY", Section::Country}, {"CURRENCY MODE", Section::CurrencyMode},
    {"CUSTOM CURRENCY", Section::CustomCurrency}, {"CUSTOM1 EFFICIENCY", Section::Custom1Efficiency},
    {"CUSTOM1 EFFICIENCY SELECTED", Section::Custom1Selected}, {"CUSTOM1 TITLE", Section::Custom1Title},
    {"CUSTOM2 EFFICIENCY", Section::Custom2Efficiency}, {"CUSTOM2 EFFICIENCY SELECTED", Section::Custom2Selected},
    {"CUSTOM2 TITLE", Section::Custom2Title}, {"DATA ENERGY SAVER", Section::DataEnergySaver},
    {"DIMENSION MODE", Section::DimensionMode}, {"DRIVE EFFICIENCY", Section::DriveEfficiency},
    {"EMAIL", Section::Email}, {"FAXNUM", Section::FaxNum}, {"FILE INFO", Section::FileInfo},
    {"INCENTIVE", Section::Incentive}, {"INFO", Section::Info}, {"INLET VANE EFFICIENCY", Section::InletVaneEfficiency},
    {"OUTLET DAMPER EFFICIENCY", Section::OutletDamperEfficiency}, {"POWER", Section::Power},
    {"PROJECT", Section::Project}, {"PROJECT-TYPE", Section::ProjectType}, {"STATE", Section::State},
    {"SYSTEM ITEM END", Section::ItemEnd}, {"SYSTEM ITEM START", Section::ItemStart}, {"TEL-AREA", Section::TelArea},
    {"TELNUM", Section::TelNum}, {"THROTTLING VALVE EFFICIENCY", Section::ThrottlingValveEfficiency},
    {"TITLE", Section::Title}, {"ZIP", Section::Zip},
};

// The header must fill the whole trimmed line: "[POWER]" is found, while "[POWER] HP" and "[ POWER
// ]" are not. A bracketed line with an unknown name gives None as well, so Parser::Line treats it
// as content of the section it stands in.
Section HeaderSection(QStringView upper)
{
    if (upper.size() < 3 || !upper.startsWith(u'[') || !upper.endsWith(u']'))
        return Section::None;
    const QStringView name = upper.sliced(1, upper.size() - 2);
    for (const Header& h : Headers)
        if (name == QLatin1String(h.Name))
            return h.Id;
    return Section::None;
}

// Customer text sections and the field each fills.
QString* CustomerField(CustomerInfo_Rec& c, Section s)
{
    switch (s) {
    case Section::Project: return &c.Project;
    case Section::Contact: return &c.Contact;
    case Section::Company: return &c.Company;
    case Section::Title: return &c.Title;
    case Section::Address: return &c.Address;
    case Section::City: return &c.City;
    case Section::State: return &c.State;
    case Section::Zip: return &c.Zip;
    case Section::Country: return &c.Country;
    case Section::TelArea: return &c.Tel_Area;
    case Section::TelNum: return &c.Tel_Num;
    case Section::FaxNum: return &c.Fax_Num;
    case Section::Email: return &c.E_Mail;
    // A null pointer tells SectionLine that the section is not plain customer text and needs its
    // own handling.
    default: return nullptr;
    }
}

// SectionLine calls this from its five efficiency cases, so the -1 for other sections does not
// reach an array index there.
int TableOf(Section s)
{
    switch (s) {
    case Section::OutletDamperEfficiency: return pftOutletDamper;
    case Section::InletVaneEfficiency: return pftInletVane;
    case Section::ThrottlingValveEfficiency: return pftThrottlingValve;
    case Section::Custom1Efficiency: return pftCustom1;
    case Section::Custom2Efficiency: return pftCustom2;
    default: return -1;
    }
}

// The names must stand in the order of the pft numbers TableOf returns, as table is used directly
// as the index.
const char* TableErrorField(int table)
{
    static constexpr const char* fields[] = {"Outlet Damper Efficiency", "Inlet Vane Efficiency",
                                             "Throttling Valve Efficiency", "Custom 1 Efficiency",
                                             "Custom 2 Efficiency"};
    return fields[table];
}

// A line's Windows-1252 bytes as text, into a buffer kept from line to line
// so that reading a line allocates nothing. Bytes below 0x80 and from 0xA0 are
// their own code points; the others come from the program's one code-page
// table (through Windows1252ToUtf8).
void DecodeLine(QByteArrayView bytes, QString& text)
{
    // Built once on first use and then shared by later calls. Entry i belongs to byte 0x80 + i, so
    // the euro sign, byte 0x80, is entry 0 and byte 0x9F is entry 31.
    static const std::array<char16_t, 32> high = [] {
        std::array<char16_t, 32> table{};
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = QString::fromStdString(Windows1252ToUtf8(std::string(1, static_cast<char>(0x80 + i))))
                           .front()
                           .unicode();
        return table;
    }();
    // One byte becomes one UTF-16 unit, so the length is known beforehand. The parser may have
    // kept the previous line by sharing this buffer; data() detaches a shared QString before it is
    // written to, so the kept text does not change.
    text.resize(bytes.size());
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t{b});
    }
}

// Upper case of the ASCII letters a..z only, into a buffer kept from line to line.
void AsciiUpper(QStringView text, QString& upper)
{
    // The result has the length of the input, so an index means the same place in both.
    // Parser::ItemLine relies on this when it cuts the original and the upper-case line at the
    // same position.
    upper.resize(text.size());
    QChar* out = upper.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        out[i] = QChar(ch >= u'a' && ch <= u'z' ? char16_t(ch - u'a' + u'A') : ch);
    }
}

// Trims space characters (code 32) only.
QStringView TrimSpaces(QStringView text)
{
    // For a text of spaces alone b meets e, and the result is an empty view, which Parser::Line
    // treats as a blank line.
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.sliced(b, e - b);
}

// The ten values of a list key: every ";" left out, split at ",", each value
// trimmed. The views point into listText, a buffer kept from line to line.
// False unless there are exactly ten.
bool SplitList(QStringView value, QString& listText, std::array<QStringView, 10>& values)
{
    // The buffer is made large enough for the whole value, filled with the characters that are
    // kept and then cut to their number. The views in values hold until the next list is split
    // into the same buffer.
    listText.resize(value.size());
    qsizetype n = 0;
    for (QChar ch : value)
        if (ch != u';')
            listText.data()[n++] = ch;
    listText.truncate(n);
    std::size_t count = 0;
    for (QStringView part : QStringView(listText).tokenize(u',')) {
        // An eleventh part is refused before it could be written past the array. Empty parts count
        // as values, so "1,,3" has three parts and not two.
        if (count == values.size())
            return false;
        values[count++] = part.trimmed();
    }
    return count == values.size();
}

// A three-letter item key as one number, so a key line finds its rule at once.
constexpr uint32_t KeyCode(const char (&key)[4])
{
    // One byte per letter, the first one highest: "APP" gives 0x415050. Being constexpr, it can
    // form the case labels of ApplyKey, where the compiler would report two equal keys.
    return static_cast<uint32_t>(key[0]) << 16 | static_cast<uint32_t>(key[1]) << 8 | static_cast<uint32_t>(key[2]);
}
// Packs the letters just as the constexpr overload does; if the two differed, the cases in
// ApplyKey would no longer match. A key of another length or with a character above 127 gives 0,
// which is the code of no three-letter key and so ends in the default case.
uint32_t KeyCode(QStringView key)
{
    if (key.size() != 3 || std::any_of(key.begin(), key.end(), [](QChar ch) { return ch.unicode() > 127; }))
        return 0;
    return static_cast<uint32_t>(key[0].unicode()) << 16 | static_cast<uint32_t>(key[1].unicode()) << 8 |
           static_cast<uint32_t>(key[2].unicode());
}

// Reads a project one line at a time. Line keeps track of the section and passes content to
// ItemLine or SectionLine, and keyed values of a system meet in ApplyKey. They gather in m_load,
// which EndItem copies into the list of systems. Finish has to follow the last line, since the
// layout of the file shows only in which sections were seen. A method that returns false ends the
// reading.
class Parser {
public:
    // Clears what an earlier parse left in content, so the same object can be used again. m_data
    // refers to content.Data, so the fresh TProjectFileData has to be assigned before the defaults
    // are set, or it would wipe them.
    Parser(const TProjectFileContext& context, TProjectFileContent& content)
        : m_ctx(context), m_content(content), m_data(content.Data)
    {
        m_content.Systems.clear();
        m_content.Headers = 0;
        m_content.Rejection.clear();
        m_data = TProjectFileData{};
        // The loaded fields start empty, with the two intervals once and the
        // current curve titles and CO2 factors.
        m_data.Customer.Project_Type = -1;
        m_data.Customer.Utility_IncentiveRebateInterval = 1;
        m_data.Customer.Utility_MotorPowerRebateInterval = 1;
        m_data.Custom1Title = context.Custom1Title;
        m_data.Custom2Title = context.Custom2Title;
        m_data.Co2 = context.Co2;
        m_load.SetUnitSettings(context.UnitSettings);
        m_load.Create();
        SetSystemStartupDefaults(m_load);
    }

    // One line, decoded into raw (which the parser may share into a text it keeps).
    bool Line(const QString& raw);
    // To be called once after the last line. When it returns false, either Message or the
    // content's Rejection holds the reason.
    bool Finish();
    // Set by failures that have a message of their own. It stays empty when a file is turned down
    // through Rejection instead.
    std::optional<TProjectFileMessage> Message;

private:
    bool Disabled(TWexFeature feature) const { return FeatureDisabledBy(m_ctx.FeatureDisabled, feature); }
    bool AnyDisabled(std::initializer_list<TWexFeature> features) const
    {
        for (TWexFeature f : features)
            if (Disabled(f))
                return true;
        return false;
    }
    // Returns false so that a caller can write "return Fail(...)"; that false goes up through Line
    // and stops the loop over the lines. m_line starts at 1 for the first line and counts blank
    // lines too, so it matches a text editor.
    bool Fail(const char* field)
    {
        Message = TProjectFileMessage{TProjectFileMessage::Error,
                                      QStringLiteral("%1 Error: Line %2.").arg(QLatin1String(field)).arg(m_line), {}};
        return false;
    }

    // A section value and its "seen" mark, set together.
    template <typename T>
    static void Found(T& field, bool& seen, const T& value)
    {
        // A value read may equal the default, so the value alone does not show whether its section
        // was in the file. The mark does, and Finish tells the layouts apart by it.
        field = value;
        seen = true;
    }
    void SetCo2(int index, double value)
    {
        Found(m_data.Co2[static_cast<std::size_t>(index)], m_data.Seen.Co2[static_cast<std::size_t>(index)], value);
    }
    void SetCustomSelected(int curve, bool on)
    {
        if (curve == 1)
            Found(m_data.Custom1Selected, m_data.Seen.Custom1Selected, on);
        else
            Found(m_data.Custom2Selected, m_data.Seen.Custom2Selected, on);
    }

    bool SectionLine(const QString& raw, QStringView trimmed, QStringView upper);
    bool ItemLine(QStringView trimmed, QStringView upper);
    bool ApplyKey(QStringView key, QStringView text, QStringView upper, bool checks);
    bool DataEnergySaverLine(QStringView upper);
    bool EndItem();
    // Counts the values stored for the current item. A repeated key counts again, and EndItem
    // refuses an item whose count has passed ProjectFileMaxItemValues.
    void Counted() { ++m_itemValues; }

    // Number forms: plain, locale-independent; text that is not a number reads as 0.
    double Number(QStringView text) { return TextToFloat(Utf8(text), true, 0); }
    // The fallback can be chosen because 0 may be a valid value: the project type passes -1 to
    // tell text that is not a number from type 0.
    int32_t Integer(QStringView text, int32_t otherwise = 0) { return TextToInt(Utf8(text), otherwise, true); }
    // A value as UTF-8 for the number conversions and the system's texts, in
    // a buffer kept from line to line.
    std::string_view Utf8(QStringView text)
    {
        m_utf8.clear();
        for (QChar ch : text) {
            // Plain ASCII is copied character by character. The first other character throws the
            // partial copy away and converts the whole text at once. The returned view points into
            // m_utf8 and holds until the next call, which is why the setters for texts are given a
            // std::string made from it.
            if (ch.unicode() >= 0x80) {
                const QByteArray bytes = text.toUtf8();
                m_utf8.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                break;
            }
            m_utf8 += static_cast<char>(ch.unicode());
        }
        return m_utf8;
    }

    // Key helpers: each returns false after reporting an error.
    template <typename Apply>
    bool IntegerKey(const char* field, QStringView value, int lo, int hi, bool checks, Apply&& apply);
    template <typename Apply>
    bool DecimalKey(const char* field, QStringView value, int prm, bool checks, Apply&& apply);
    template <typename Apply>
    bool BetweenKey(const char* field, QStringView value, int prm, bool checks, Apply&& apply);
    template <typename Apply>
    bool ListKey(const char* field, QStringView value, bool checks, Apply&& apply);

    // Context, content and data are held by reference, so the caller's objects must outlive the
    // parser.
    const TProjectFileContext& m_ctx;
    TProjectFileContent& m_content;
    TProjectFileData& m_data;
    // Filled by the item keys, by the APPLICATION section and by the numbered data lines of the
    // oldest layout; EndItem and Finish clone it.
    TWexEnergySystem m_load; // the reader's scratch system
    Section m_section = Section::None;
    // Stays true when another header turns up inside an item, although m_section moves on. Finish
    // can therefore still see that the item was not closed.
    bool m_inItem = false;
    int m_line = 0;
    int m_items = 0;
    int m_itemValues = 0;
    // Not reset by a second [INFO] header, so its lines would carry on where the first section
    // stopped.
    int m_infoLines = 0;
    // The points arrive on ten separate lines, so they are collected here and in m_desTables until
    // the line with the last point hands them on.
    std::array<int32_t, 10> m_desFlowTime{};
    std::array<std::array<double, 10>, pftTableCount> m_desTables{};
    // Buffers kept from line to line, so that most lines allocate nothing.
    QString m_upper, m_exchanged, m_list;
    std::string m_utf8;
};

bool Parser::Line(const QString& raw)
{
    ++m_line;
    // trimmed looks into raw and upper into m_upper. The keys and fixed words are compared in
    // upper case, while texts that keep their case come from trimmed or raw.
    QStringView trimmed = TrimSpaces(raw);
    AsciiUpper(trimmed, m_upper);
    const QStringView upper = m_upper;

    // Older files had the two incentive keys of the project and of the motor
    // power rebate the other way round.
    if (m_inItem && m_data.Legacy) {
        static constexpr std::pair<QStringView, QStringView> exchange[] = {
            {u"URB=", u"UMR="}, {u"UMR=", u"URB="}, {u"URI=", u"UMI="}, {u"UMI=", u"URI="}};
        for (const auto& [from, to] : exchange) {
            if (upper.startsWith(from)) {
                // raw must not change, so the line with the new key is a copy. m_upper is changed
                // with it, because ItemLine takes the key from the upper-case line: "URB=5" goes
                // on as "UMR=5".
                m_exchanged = trimmed.toString();
                for (qsizetype i = 0; i < to.size(); ++i)
                    m_upper[i] = m_exchanged[i] = to[i];
                trimmed = m_exchanged;
                // Without this stop the renamed line would match the next pair and be turned back,
                // since upper already shows the new key.
                break;
            }
        }
    }

    const Section header = HeaderSection(upper);
    if (header != Section::None) {
        // Counted so that ProjectFileNothingToOpen can tell a file without a single known header
        // from an empty project.
        ++m_content.Headers;
        m_section = header;
        if (header == Section::ItemStart) {
            m_inItem = true;
            m_itemValues = 0;
            // The scratch system is used again for each item, so it goes back to the defaults
            // first. Otherwise a key missing from this item would keep the value of the item
            // before.
            SetSystemStartupDefaults(m_load);
        } else if (header == Section::ItemEnd) {
            return EndItem();
        }
        return true;
    }
    // Stands before the blank-line test because position gives a line its meaning here: a blank
    // line also takes a place and leaves its field blank. Skipping it would move the later lines
    // into the wrong fields.
    if (m_section == Section::Info) {
        // After twelve lines the list of fields is used up, and further lines of the section are
        // ignored.
        if (m_infoLines < 12) {
            QString* fields[] = {&m_data.Customer.Contact, &m_data.Customer.Title, &m_data.Customer.Company,
                                 &m_data.Customer.Address, &m_data.Customer.Zip, &m_data.Customer.Country,
                                 &m_data.Customer.Tel_Num, &m_data.Customer.Fax_Num, &m_data.Customer.E_Mail,
                                 &m_data.Customer.Project, &m_data.Custom1Title, &m_data.Custom2Title};
            *fields[m_infoLines++] = raw;
        }
        return true;
    }
    // From here on the handlers can count on at least one character, and the project type reads
    // upper[0] without asking.
    if (trimmed.isEmpty())
        return true;
    if (m_section == Section::ItemStart)
        return ItemLine(trimmed, upper);
    return SectionLine(raw, trimmed, upper);
}

bool Parser::EndItem()
{
    // Every end counts an item, also one without a start: it takes what the
    // reader's scratch system holds.
    m_inItem = false;
    // Counted up before the comparison, so a file with exactly ProjectFileMaxItems systems still
    // passes and the next one is refused before it is allocated.
    if (++m_items > ProjectFileMaxItems) {
        Message.reset(); // more than the program holds: rejected without a message
        m_content.Rejection = QStringLiteral("more than %1 systems").arg(ProjectFileMaxItems);
        return false;
    }
    if (m_itemValues > ProjectFileMaxItemValues)
        return Fail("Item Information");
    // The list gets a system of its own, because m_load is reset and filled again for the next
    // item.
    auto system = std::make_unique<TWexEnergySystem>();
    system->SetUnitSettings(m_ctx.UnitSettings);
    system->Create();
    system->Clone(&m_load);
    m_content.Systems.push_back(std::move(system));
    return true;
}

// Handles a line of content that is not blank and not part of an item. Modes and switches with an
// unexpected value are passed over and count as not seen. A bad number, table, project type,
// application or data line stops the reading with an error.
bool Parser::SectionLine(const QString& raw, QStringView trimmed, QStringView upper)
{
    if (QString* field = CustomerField(m_data.Customer, m_section)) {
        *field = raw; // several lines: the last wins
        return true;
    }
    const auto co2 = [&](int index) {
        const double v = Number(upper);
        // A plant does not take CO2 out of the air by burning fuel.
        if (v < 0 || v > 3.0)
            return Fail("CFP Ratio");
        SetCo2(index, v);
        return true;
    };
    switch (m_section) {
    case Section::FileInfo: {
        // Cutting at the colon and trimming both parts makes the spacing around it irrelevant.
        // Legacy changes how later lines are read (incentive keys exchanged, lists reversed, motor
        // efficiency scaled), so it takes effect only for lines after this one.
        const QList<QStringView> pieces = trimmed.split(u':');
        if (pieces.size() >= 2 && pieces[0].trimmed().compare(QLatin1String("file type"), Qt::CaseInsensitive) == 0 &&
            pieces[1].trimmed().startsWith(QLatin1String("QJW ENERGY FILE"), Qt::CaseInsensitive))
            m_data.Legacy = true;
        return true;
    }
    case Section::Custom1Title: m_data.Custom1Title = raw; return true;
    case Section::Custom2Title: m_data.Custom2Title = raw; return true;
    case Section::CustomCurrency:
        Found(m_data.CustomCurrency, m_data.Seen.CustomCurrency, raw);
        return true;
    case Section::CarbonTitle:
        Found(m_data.CarbonFootprintTitle, m_data.Seen.CarbonTitle, raw);
        return true;
    case Section::Power:
        // Other text leaves Seen.Power unset, and Finish then treats the section as if it were
        // missing.
        if (upper == u"HP" || upper == u"KW")
            Found(m_data.PowerKw, m_data.Seen.Power, upper == u"KW");
        return true;
    case Section::CurrencyMode:
    case Section::CarbonMode:
        // Accepts exactly one digit from 0 to 3. Values such as "4" or "10" leave both the mode
        // and its seen mark as they were.
        if (upper.size() == 1 && upper[0] >= u'0' && upper[0] <= u'3') {
            const int32_t mode = upper[0].unicode() - '0';
            if (m_section == Section::CurrencyMode)
                Found(m_data.CurrencyMode, m_data.Seen.CurrencyMode, mode);
            else
                Found(m_data.CarbonFootprintMode, m_data.Seen.CarbonMode, mode);
        }
        return true;
    case Section::DimensionMode:
    case Section::Custom1Selected:
    case Section::Custom2Selected:
        if (upper == u"0" || upper == u"1") {
            const bool on = upper == u"1";
            if (m_section == Section::DimensionMode)
                Found(m_data.Metric, m_data.Seen.Metric, on);
            else
                SetCustomSelected(m_section == Section::Custom1Selected ? 1 : 2, on);
        }
        return true;
    case Section::Cfp01: return co2(pfcCoal);
    case Section::Cfp02: return co2(pfcNaturalGas);
    case Section::Cfp03: return co2(pfcOil);
    case Section::Cfpc1: return co2(pfcCustom);
    case Section::DriveEfficiency: {
        const double v = Number(upper);
        if (v < 0) // a drive that gives back more than it takes
            return Fail("Drive Efficiency");
        Found(m_data.DriveEfficiency, m_data.Seen.DriveEfficiency, v);
        return true;
    }
    case Section::ProjectType: {
        // Line has made sure that upper is not empty. The digit test turns down a leading sign,
        // and the fallback of -1 keeps text that does not convert from passing as type 0. Type 1,
        // a project of several systems, is an error rather than a skipped value when that feature
        // is disabled.
        bool ok = upper[0].isDigit();
        const int32_t type = Integer(upper, -1);
        ok = ok && type >= 0 && type <= 1 && (type == 0 || !Disabled(TWexFeature::MultiSystemProjects));
        if (!ok)
            return Fail("Project Type");
        m_data.Customer.Project_Type = type;
        return true;
    }
    case Section::OutletDamperEfficiency:
    case Section::InletVaneEfficiency:
    case Section::ThrottlingValveEfficiency:
    case Section::Custom1Efficiency:
    case Section::Custom2Efficiency: {
        const int table = TableOf(m_section);
        // Each test runs only while the ones before have passed: permitted characters, then ten
        // parts, then no empty part among those the loop visits, then no negative number. A space
        // is not a permitted character, so "1, 2" is refused.
        bool ok = true;
        for (QChar ch : upper)
            ok = ok && (ch.isDigit() || ch == u'-' || ch == u'.' || ch == u',');
        const QList<QStringView> values = upper.split(u',');
        ok = ok && values.size() == 10;
        for (int i = 0; ok && i < 9; ++i)
            ok = !values[i].isEmpty();
        // The factors are collected apart and stored once the whole line has passed, so a bad line
        // does not leave a table half filled.
        std::array<double, 10> factors{};
        for (int i = 0; ok && i < 10; ++i) {
            factors[static_cast<std::size_t>(i)] = Number(values[i]);
            // A negative share of the full-flow power would count energy as made.
            ok = factors[static_cast<std::size_t>(i)] >= 0;
        }
        if (!ok)
            return Fail(TableErrorField(table));
        m_data.Efficiency[static_cast<std::size_t>(table)] = factors;
        m_data.Seen.Efficiency[static_cast<std::size_t>(table)] = true;
        return true;
    }
    case Section::Application: {
        // The words are turned into the codes of the ATP key and sent through ApplyKey, so both
        // spellings share one feature check and one setter: "PUMP" does the same as "ATP=1".
        static constexpr QStringView names[] = {u"FAN", u"PUMP", u"COOLING TOWER"};
        static constexpr QStringView types[] = {u"0", u"1", u"2"};
        for (int type = 0; type < 3; ++type)
            if (upper == names[type])
                return ApplyKey(u"ATP", types[type], types[type], true);
        return Fail("Application Type");
    }
    case Section::DataEnergySaver:
        return DataEnergySaverLine(upper);
    default:
        return true; // before any header, after an item, or a section whose content is ignored
    }
}

bool Parser::ItemLine(QStringView trimmed, QStringView upper)
{
    // A line without "=" in fourth place is passed over without an error. "APP=" with nothing
    // behind it has the four characters needed and goes on with an empty value.
    if (upper.size() < 4 || upper[3] != u'=')
        return true;
    // Texts such as the description are taken from trimmed, which keeps their case, and numbers
    // from upper. Both are cut after the "=", at index 4.
    return ApplyKey(upper.first(3), trimmed.sliced(4), upper.sliced(4), true);
}

// An empty value is no error and leaves what the system holds. With checks false the range test is
// left out, but the value is still applied and counted.
template <typename Apply>
bool Parser::IntegerKey(const char* field, QStringView value, int lo, int hi, bool checks, Apply&& apply)
{
    if (value.trimmed().isEmpty())
        return true;
    const int32_t v = Integer(value);
    if (checks && (v < lo || v > hi))
        return Fail(field);
    apply(v);
    Counted();
    return true;
}

template <typename Apply>
bool Parser::DecimalKey(const char* field, QStringView value, int prm, bool checks, Apply&& apply)
{
    if (value.trimmed().isEmpty())
        return true;
    const double v = Number(value);
    // Every decimal in a system is a price, a rate, a power, a current, an
    // efficiency or a count: none of them has a meaning below zero. The
    // maximum is a float (21638.2 is held as 21638.199...): the value is
    // compared as the system will hold it, so the maximum itself reads back.
    const float max = m_ctx.Prm.PrmMaximum(prm);
    // A value above the float maximum is caught before the cast, because converting it to float
    // would be undefined. For other values the cast decides: 21638.2 as a double is above the
    // float limit but becomes equal to it once cast, so it passes.
    const bool aboveMax = v > max && (v >= std::numeric_limits<float>::max() || static_cast<float>(v) > max);
    if (checks && (v < 0 || aboveMax))
        return Fail(field);
    apply(v);
    Counted();
    return true;
}

// An integer key whose limits come from the parameter table, with prm as the parameter's number.
// The writer asks the same table before it writes such a key.
template <typename Apply>
bool Parser::BetweenKey(const char* field, QStringView value, int prm, bool checks, Apply&& apply)
{
    return IntegerKey(field, value, m_ctx.Prm.PrmMinimumInt(prm), m_ctx.Prm.PrmMaximumInt(prm), checks,
                      std::forward<Apply>(apply));
}

// apply receives the ten values together and returns false for a bad one. A list that does not
// have ten values is an error with checks on; with checks off it is passed over and the points
// stay as they were.
template <typename Apply>
bool Parser::ListKey(const char* field, QStringView value, bool checks, Apply&& apply)
{
    std::array<QStringView, 10> values;
    if (!SplitList(value, m_list, values)) {
        if (checks)
            return Fail(field);
        return true;
    }
    if (m_data.Legacy) // older files listed the points from 10 % up to 100 %
        std::reverse(values.begin(), values.end());
    // apply runs whether or not checks are on, and its verdict counts only when they are.
    if (!apply(values) && checks)
        return Fail(field);
    // A whole list counts as one value towards the limit of an item.
    Counted();
    return true;
}

// Stores a value under its three-letter key in the scratch system and, for some rates and rebates,
// in the customer record too, where the last item read wins. True means the reading goes on, also
// when the key is unknown, its value empty or its feature disabled. ItemLine and the APPLICATION
// section ask for the checks; the numbered data lines of the oldest layout do not.
bool Parser::ApplyKey(QStringView key, QStringView text, QStringView upper, bool checks)
{
    TWexEnergySystem& s = m_load;
    CustomerInfo_Rec& project = m_data.Customer;
    const auto single = [](double v) { return static_cast<float>(v); };

    switch (KeyCode(key)) {

    case KeyCode("APP"): {
        s.SetApplication_Description(std::string(Utf8(text)));
        Counted();
        return true;
    }
    case KeyCode("CAT"): {
        s.SetCatalog_Number(std::string(Utf8(text)));
        Counted();
        return true;
    }
    case KeyCode("UNM"): {
        s.SetUtility_Name(std::string(Utf8(text)));
        // The writer takes the utility name from the customer record, so it has to be stored there
        // as well as in the system.
        project.Utility_Name = text.toString();
        Counted();
        return true;
    }
    case KeyCode("ATP"): {
        if (Disabled(TWexFeature::ApplicationType))
            return true;
        if (upper.trimmed().isEmpty())
            return true;
        const int32_t type = Integer(upper);
        static constexpr TWexFeature feature[] = {TWexFeature::Fan, TWexFeature::Pump, TWexFeature::CoolingTower};
        // The range is tested first because type is the index into feature. A type whose own
        // feature is disabled is an error, whereas the key is skipped when the application type as
        // a whole is disabled.
        if (type < 0 || type > 2 || Disabled(feature[type]))
            return Fail("Application Type");
        s.SetApplication_Type(type);
        Counted();
        return true;
    }
    case KeyCode("ASC"):
        return IntegerKey("Auto Search Changed", upper, 0, 1, checks, [&](int32_t v) { s.SetAutoSearchChanged(v != 0); });
    case KeyCode("ASD"):
        return IntegerKey("Auto Search Drive", upper, 0, 1, checks, [&](int32_t v) { s.SetAutoSearchDrive(v != 0); });
    case KeyCode("BYR"):
        // With the feature disabled the left side is already true, so the value is neither parsed
        // nor counted and the reading goes on. The keys below that start with Disabled work the
        // same way.
        return Disabled(TWexFeature::Bypass) || IntegerKey("Bypass Required", upper, 0, 1, checks,
                                         [&](int32_t v) { s.SetBypass_Required(static_cast<uint16_t>(v)); });
    case KeyCode("INC"):
        return DecimalKey("Drive Installation Cost", upper, 14, checks,
                          [&](double v) { s.SetInstallation_Cost(single(v)); });
    case KeyCode("DME"):
        return Disabled(TWexFeature::NewMotorEfficiency) || DecimalKey("Drive: Motor Efficiency", upper, 93, checks,
                                          [&](double v) { s.SetDrive_MotorEfficiency(single(v)); });
    case KeyCode("SPR"):
        return DecimalKey("Drive: Price", upper, 12, checks, [&](double v) { s.SetDrive_Sell_Price(single(v)); });
    case KeyCode("PRS"):
        return Disabled(TWexFeature::AlternateRate) || ListKey("Is Peak", upper, checks, [&](const std::array<QStringView, 10>& values) {
                   for (int p = 1; p <= 10; ++p) {
                       const int32_t v = Integer(values[static_cast<std::size_t>(p - 1)]);
                       if (checks && v != 0 && v != 1)
                           return false;
                       s.SetPeak_Select(p, v != 0);
                   }
                   return true;
               });
    case KeyCode("MHR"):
        return Disabled(TWexFeature::MinimumHead) || DecimalKey("Minimum Head", upper, 36, checks, [&](double v) { s.SetHead(single(v)); });
    case KeyCode("FTC"):
        return Disabled(TWexFeature::FlowPercents) || ListKey("Flow Percent", upper, checks, [&](const std::array<QStringView, 10>& values) {
                   const int max = m_ctx.Prm.PrmMaximumInt(+TParameter::FlowPercent1);
                   // The values are converted and checked first and stored afterwards, so a list
                   // with a bad point does not change the system.
                   std::array<int32_t, 10> v{};
                   for (int i = 0; i < 10; ++i) {
                       v[static_cast<std::size_t>(i)] = Integer(values[static_cast<std::size_t>(i)]);
                       // A negative percentage would wrap round to an enormous flow.
                       if (checks && (v[static_cast<std::size_t>(i)] > max || v[static_cast<std::size_t>(i)] < 0))
                           return false;
                   }
                   for (int p = 1; p <= 10; ++p)
                       s.SetFlow_Percent(p, static_cast<uint16_t>(v[static_cast<std::size_t>(p - 1)]));
                   return true;
               });
    case KeyCode("FPL"):
        return Disabled(TWexFeature::DutyPointLabels) || ListKey("Flow Percent Label", upper, checks, [&](const std::array<QStringView, 10>& values) {
                   for (int p = 1; p <= 10; ++p)
                       s.SetFlow_PercentLabel(p, std::string(Utf8(values[static_cast<std::size_t>(p - 1)])));
                   return true;
               });
    case KeyCode("DTC"):
        return Disabled(TWexFeature::FlowTimes) || ListKey("Flow Time", upper, checks, [&](const std::array<QStringView, 10>& values) {
                   const int max = m_ctx.Prm.PrmMaximumInt(+TParameter::FlowTime1);
                   std::array<int32_t, 10> v{};
                   // The running sum must not pass 100: a list starting 60, 30, 20 fails at the
                   // third point at the latest, where the sum is 110. A sum below 100 is accepted.
                   int sum = 0;
                   for (int i = 0; i < 10; ++i) {
                       const int32_t t = Integer(values[static_cast<std::size_t>(i)]);
                       sum += t;
                       if (checks && (t > max || t < 0 || sum > 100))
                           return false;
                       v[static_cast<std::size_t>(i)] = t;
                   }
                   for (int p = 1; p <= 10; ++p)
                       s.SetFlow_Time(p, static_cast<uint16_t>(v[static_cast<std::size_t>(p - 1)]));
                   return true;
               });
    case KeyCode("FLW"):
        return Disabled(TWexFeature::PresentFlowControl) || IntegerKey("Flow Type", upper, 0, 4, checks, [&](int32_t v) {
                   s.SetFlow_Control(v);
                   // Control 4 is the across-the-line case. Both settings come from the one key so
                   // that they cannot disagree.
                   s.SetFlow_IsAcrossTheLine(v == 4);
               });
    case KeyCode("CHU"):
        return IntegerKey("kW/kVA", upper, 0, 1, checks, [&](int32_t v) {
            s.SetKw_Kva(v);
            // The writer takes CHU from the customer record, so the choice is stored there as
            // well.
            project.Kw_Kva = v;
        });
    case KeyCode("MEF"):
        return DecimalKey("Motor Efficiency", upper, 10, checks, [&](double v) {
            // DecimalKey has already compared the value with the limits, so the range applies to
            // the fraction as it stands in the file. After that 0.93 becomes 93.
            if (m_data.Legacy) // older files held the efficiency as a fraction
                v *= 100;
            s.SetMtr_Eff(single(v));
            // The drive's motor efficiency takes over the motor's own as long as it is 0. The
            // writer puts DME before MEF, so a value given by DME is already in place here and is
            // kept.
            if (!Disabled(TWexFeature::NewMotorEfficiency) && s.GetDrive_MotorEfficiency() == 0)
                s.SetDrive_MotorEfficiency(single(v));
        });
    case KeyCode("MEL"):
        return Disabled(TWexFeature::EfficiencyLostPerRewind) || DecimalKey("Motor Efficiency Lost Per Rewind", upper, 97, checks,
                                          [&](double v) { s.SetMotor_EfficiencyLostPerRewind(single(v)); });
    case KeyCode("MFL"):
        return Disabled(TWexFeature::MotorFla) || DecimalKey("Motor: FLA", upper, 9, checks, [&](double v) { s.SetFla(single(v)); });
    case KeyCode("MNR"):
        return Disabled(TWexFeature::TimesRewound) || DecimalKey("Number of Times Rewound", upper, 94, checks,
                                          [&](double v) { s.SetMotor_NumberOfTimesRewound(single(v)); });
    case KeyCode("MHP"):
        return DecimalKey("Motor: Power", upper, 8, checks, [&](double v) { s.SetMtr_Hp(single(v)); });
    case KeyCode("MPR"):
        return Disabled(TWexFeature::RewindCost) || DecimalKey("Motor Price", upper, 95, checks, [&](double v) { s.SetMotor_Price(single(v)); });
    case KeyCode("MRM"):
        return Disabled(TWexFeature::MotorSpeed) || BetweenKey("Motor: RPM", upper, 96, checks, [&](int32_t v) { s.SetMotor_Rpm(v); });
    case KeyCode("MVL"):
        return Disabled(TWexFeature::MotorVoltage) || IntegerKey("Motor: Voltage", upper, 0, 1, checks, [&](int32_t v) { s.SetVoltage(v); });
    case KeyCode("NSY"):
        return IntegerKey("Number of Systems", upper, 0, 250, checks,
                          [&](int32_t v) { s.SetSystems(static_cast<uint16_t>(v)); });
    case KeyCode("DPW"):
        return BetweenKey("Days per Week", upper, 2, checks,
                          [&](int32_t v) { s.SetDays_PerWeek(static_cast<uint16_t>(v)); });
    case KeyCode("HPD"):
        return BetweenKey("Hours per Day", upper, 1, checks,
                          [&](int32_t v) { s.SetHours_PerDay(static_cast<uint16_t>(v)); });
    case KeyCode("HPY"):
        return BetweenKey("Hours per Year", upper, 37, checks,
                          [&](int32_t v) { s.SetHours_PerYear(static_cast<uint16_t>(v)); });
    case KeyCode("HSL"):
        return IntegerKey("Hours Selection", upper, 0, 1, checks,
                          [&](int32_t v) { s.SetHoursSelect(static_cast<uint16_t>(v)); });
    case KeyCode("WPY"):
        return BetweenKey("Weeks per Year", upper, 3, checks,
                          [&](int32_t v) { s.SetWeeks_PerYear(static_cast<uint16_t>(v)); });
    case KeyCode("ART"):
        return Disabled(TWexFeature::AlternateRate) || DecimalKey("Utility Alternate Rate", upper, 5, checks, [&](double v) {
                   s.SetAlternate_Rate(single(v));
                   project.Alternate_Rate = single(v);
               });
    case KeyCode("DCH"):
        return Disabled(TWexFeature::DemandCharge) || DecimalKey("Demand Charge", upper, 6, checks, [&](double v) {
                   s.SetDemand_Charge(single(v));
                   project.Demand_Charge = single(v);
               });
    case KeyCode("DMR"):
        return Disabled(TWexFeature::DemandChargeRebate) || DecimalKey("Demand Charge Rebate", upper, 13, checks, [&](double v) {
                   s.SetDemand_Rebate(single(v));
                   project.Demand_Rebate = single(v);
               });
    case KeyCode("URB"):
        // This rebate goes to the customer record alone; the writer repeats it from there in each
        // item.
        return Disabled(TWexFeature::UtilityIncentive) || DecimalKey("Incentive Rebate", upper, 7, checks,
                                          [&](double v) { project.Utility_Rebate = single(v); });
    case KeyCode("URI"):
        return Disabled(TWexFeature::IncentiveInterval) || IntegerKey("Incentive Rebate Interval", upper, 0, 1, checks, [&](int32_t v) {
                   project.Utility_IncentiveRebateInterval = static_cast<uint16_t>(v);
               });
    case KeyCode("UMR"):
        return Disabled(TWexFeature::MotorPowerRebate) || DecimalKey("Motor Power Rebate", upper, 92, checks, [&](double v) {
                   s.SetUtility_MotorPowerRebate(single(v));
                   project.Utility_MotorPowerRebate = single(v);
               });
    case KeyCode("UMI"):
        return Disabled(TWexFeature::MotorPowerRebateInterval) || IntegerKey("Motor Power Rebate Interval", upper, 0, 1, checks, [&](int32_t v) {
                   s.SetUtility_MotorPowerRebateInterval(static_cast<uint16_t>(v));
                   project.Utility_MotorPowerRebateInterval = static_cast<uint16_t>(v);
               });
    case KeyCode("URP"):
        // If one of the three features is disabled, the key is skipped.
        return AnyDisabled({TWexFeature::MotorPowerRebate, TWexFeature::RebatePerMotorPower, TWexFeature::RebatePerSystem}) ||
               IntegerKey("Motor Power Rebate Per", upper, 0, 1, checks, [&](int32_t v) {
                   s.SetUtility_MotorPowerRebatePer(v);
                   project.Utility_MotorPowerRebatePer = v;
               });
    case KeyCode("URT"):
        return DecimalKey("Utility Rate", upper, 4, checks, [&](double v) {
            s.SetUtility_Rate(single(v));
            project.Utility_Rate = single(v);
        });
    default:
        return true; // not a key of an item
    }
}

// "Pnnn=A1-nn=value": the single-system data of the oldest layout.
bool Parser::DataEnergySaverLine(QStringView u)
{
    const auto digits = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            if (!u[i].isDigit())
                return false;
        return true;
    };
    // The size test comes first so that the fixed positions can be read. The shortest line has 13
    // characters, such as "P001=A1-01=8;", made of eleven before the value, one digit and the
    // semicolon.
    if (u.size() < 13 || u[0] != u'P' || !digits(1, 3) || u[4] != u'=' || u[5] != u'A' || u[6] != u'1' ||
        u[7] != u'-' || !digits(8, 9) || u[10] != u'=')
        return Fail("Data Energy Saver");
    // The value starts after the second "=" and ends before the first semicolon:
    // "P006=A1-06=0.93;" leaves "0.93".
    QStringView value = u.sliced(11);
    const qsizetype semicolon = value.indexOf(u';');
    if (semicolon >= 0)
        value.truncate(semicolon);
    if (value.isEmpty())
        return Fail("Data Energy Saver");
    // Letters and spaces are refused here, because Number would read such text as 0 without an
    // error.
    for (QChar ch : value)
        if (!(ch.isDigit() || ch == u'-' || ch == u'.'))
            return Fail("Data Energy Saver");
    // The number behind the P selects the item; the two characters after "A1-" have been tested
    // for being digits but are not used.
    const int item = u.sliced(1, 3).toInt();
    // The items are hours, days, rates, powers, efficiencies, prices, shares
    // of time and CO2 factors: a negative one has no meaning, and an integer
    // item would wrap round to an enormous value. They skip their keys'
    // ranges, but one the program's numbers cannot hold would be infinite.
    if (const double number = Number(value);
        item != 75 && (number < 0 || number > std::numeric_limits<float>::max()))
        return Fail("Data Energy Saver");

    // The value holds no letters, so it can serve as both the original and the upper-case text.
    // The last argument turns the key's own range off, which leaves the sign and size test above
    // as the limit.
    const auto asKey = [&](const char16_t* key) { return ApplyKey(key, value, value, false); };
    const auto co2 = [&](int index) {
        SetCo2(index, Number(value));
        return true;
    };
    switch (item) {
    case 1: return asKey(u"HPD");
    case 2: return asKey(u"DPW");
    case 3: return asKey(u"WPY");
    case 4: return asKey(u"URT");
    case 5: return asKey(u"MHP");
    case 6: return asKey(u"MEF");
    // Items 7 and 20 fill the same drive efficiency, so the later line wins.
    case 7:
    case 20:
        Found(m_data.DriveEfficiency, m_data.Seen.DriveEfficiency, Number(value));
        return true;
    case 8: return asKey(u"UMR");
    case 9: return asKey(u"SPR");
    case 71:
    case 72: {
        if (value != u"0" && value != u"1")
            return Fail("Data Energy Saver");
        SetCustomSelected(item == 71 ? 1 : 2, value == u"1");
        return true;
    }
    case 73: return asKey(u"UMI");
    case 74: return co2(pfcCustom);
    // Item 75 is accepted and its value ignored, which is why the sign and size test leaves it
    // out.
    case 75: return true;
    case 76: return co2(pfcCoal);
    case 77: return co2(pfcNaturalGas);
    case 78: return co2(pfcOil);
    default: break;
    }
    if (item >= 10 && item <= 19) {
        // Items 10 to 19 are the points 1 to 10. They reach the system together when item 19
        // arrives, so that line has to come after the others; a point without a line is 0.
        m_desFlowTime[static_cast<std::size_t>(item - 10)] = Integer(value);
        if (item == 19 && !Disabled(TWexFeature::FlowTimes)) {
            for (int p = 1; p <= 10; ++p)
                m_load.SetFlow_Time(p, static_cast<uint16_t>(m_desFlowTime[static_cast<std::size_t>(p - 1)]));
            Counted();
        }
        return true;
    }
    if (item >= 21 && item <= 70) {
        // Items 21 to 70 are five tables of ten points: item 47 is 26 places after 21, which makes
        // it table 2, point 6, both counted from 0.
        const int table = (item - 21) / 10;
        const int point = (item - 21) % 10;
        m_desTables[static_cast<std::size_t>(table)][static_cast<std::size_t>(point)] = Number(value);
        // The last point of a table, as in item 30 or 70, hands the whole table over and marks it
        // as seen. Without that line the collected points are not used.
        if (point == 9)
            Found(m_data.Efficiency[static_cast<std::size_t>(table)], m_data.Seen.Efficiency[static_cast<std::size_t>(table)],
                  m_desTables[static_cast<std::size_t>(table)]);
        return true;
    }
    return Fail("Data Energy Saver");
}

// Sorts the file by three seen marks. With currency, units and power it passes as read; with
// currency and power but no units it is the single-system layout; with none of them the modes get
// defaults; other mixtures are refused.
bool Parser::Finish()
{
    // Tested before the layouts, because the values of an open item have not yet become a system
    // and would be lost without a word.
    if (m_inItem) {
        Message = TProjectFileMessage{TProjectFileMessage::Question, QStringLiteral("Error: Item not closed."), {}};
        return false;
    }
    const bool currency = m_data.Seen.CurrencyMode;
    const bool units = m_data.Seen.Metric;
    const bool power = m_data.Seen.Power;
    if (currency && units && power)
        return true;
    if (currency && power && !units) {
        // The single-system layout: its one system is what the reader collected.
        m_data.Customer.Project_Type = 0;
        m_data.Metric = false;
        // Drops systems that item sections may have added, so the list ends up with exactly one.
        m_content.Systems.clear();
        auto system = std::make_unique<TWexEnergySystem>();
        system->SetUnitSettings(m_ctx.UnitSettings);
        system->Create();
        system->Clone(&m_load);
        m_content.Systems.push_back(std::move(system));
        return true;
    }
    // A text that is no project at all also arrives here and passes. ProjectFileNothingToOpen
    // tells such a file from a real one by its count of headers.
    if (!currency && !units && !power) {
        m_data.CurrencyMode = 1;
        m_data.Metric = false;
        m_data.PowerKw = false;
        return true;
    }
    // A combination no version of the program wrote.
    QStringList found, missing;
    // Sorts the names into those seen and those missing for the text below: with CURRENCY MODE
    // alone it says the file has CURRENCY MODE but no DIMENSION MODE or POWER.
    for (const auto& [seen, name] : {std::pair{currency, "CURRENCY MODE"}, std::pair{units, "DIMENSION MODE"},
                                     std::pair{power, "POWER"}})
        (seen ? found : missing) << QLatin1String(name);
    m_content.Rejection = QStringLiteral("its CURRENCY MODE, DIMENSION MODE and POWER sections do not belong "
                                         "together (it has %1 but no %2)")
                              .arg(found.join(QLatin1String(" and ")), missing.join(QLatin1String(" or ")));
    return false;
}

// Splits bytes into lines at CR LF, LF or a lone CR.
template <typename OnLine>
bool ForEachLine(const QByteArray& bytes, OnLine&& onLine)
{
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    // A line end at the very end of the bytes adds no empty line: "a\nb\n" gives two lines, and so
    // does "a\nb". Blank lines in between are passed on as empty views.
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        if (!onLine(QByteArrayView(bytes.constData() + start, end - start)))
            return false;
        // CR LF counts as one line end. Without this step the LF would give an extra empty line,
        // which would shift the line numbers in error messages and the positions in [INFO].
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return true;
}

} // namespace

// Decodes and parses bytes that are already in memory. On failure the systems are emptied, while
// the rest of content stays, so the caller can look at Rejection when message is empty.
bool ParseProjectBytes(const QByteArray& bytes, const TProjectFileContext& context, TProjectFileContent& content,
                       std::optional<TProjectFileMessage>& message)
{
    message.reset();
    Parser parser(context, content);
    bool tooLong = false;
    QString text;
    const bool complete = ForEachLine(bytes, [&](QByteArrayView line) {
        // Tested before decoding, so the text buffer does not grow to the size of the overlong
        // line. The flag tells this stop from a parser error, which ends the loop with false as
        // well.
        if (line.size() > MaxLineBytes) {
            tooLong = true;
            return false;
        }
        DecodeLine(line, text);
        return parser.Line(text);
    });
    if (tooLong) {
        message = TProjectFileMessage{TProjectFileMessage::Warning, FileErrorMessage,
                                      QStringLiteral("a line longer than 1 MB")};
        content.Systems.clear();
        return false;
    }
    // Finish runs only if no line failed; otherwise it could replace the message of the line that
    // stopped the reading.
    const bool ok = complete && parser.Finish();
    message = parser.Message;
    if (!ok)
        content.Systems.clear();
    return ok;
}

// Meant for content the parser has accepted. An empty result means there is something to open;
// otherwise the text says what is lacking.
QString ProjectFileNothingToOpen(const TProjectFileContent& checked)
{
    // The reader ignores whatever is not a section, so a file in no known
    // layout passes as an empty project; say what it is instead.
    if (checked.Headers == 0)
        return QStringLiteral("not a project file");
    // A multi-system project saved before its first system is added is a
    // project all the same.
    if (checked.Systems.empty() && checked.Data.Customer.Project_Type != 1)
        return QStringLiteral("the project has no system");
    return {};
}

namespace {

// The common end of reading by name and by descriptor, so both report failures alike. Message and
// bytes are cleared first, so nothing from an earlier read is left after a failure.
bool ReadOutcome(bool ok, const std::string& read, const WexFileIo::TReadFailure& failure, QByteArray& bytes,
                 std::optional<TProjectFileMessage>& message)
{
    message.reset();
    bytes.clear();
    if (!ok) {
        message = TProjectFileMessage{TProjectFileMessage::Warning, FileErrorMessage,
                                      QString::fromStdString(failure.Reason())};
        return false;
    }
    bytes = QByteArray::fromStdString(read);
    return true;
}

} // namespace

// encodeName gives the name in the bytes the file system uses, which the standard C++ reader
// needs.
bool ReadProjectFileBytes(const QString& fileName, QByteArray& bytes, std::optional<TProjectFileMessage>& message)
{
    std::string read;
    WexFileIo::TReadFailure failure;
    const bool ok =
        WexFileIo::ReadRegularFile(QFile::encodeName(fileName).toStdString(), ProjectFileMaxBytes, read, failure);
    return ReadOutcome(ok, read, failure, bytes, message);
}

bool ReadProjectDescriptor(int fd, QByteArray& bytes, std::optional<TProjectFileMessage>& message)
{
    std::string read;
    WexFileIo::TReadFailure failure;
    const bool ok = WexFileIo::ReadAll(fd, ProjectFileMaxBytes, read, failure);
    return ReadOutcome(ok, read, failure, bytes, message);
}

bool ParseProjectFile(const QString& fileName, const TProjectFileContext& context, TProjectFileContent& content,
                      std::optional<TProjectFileMessage>& message)
{
    QByteArray bytes;
    if (!ReadProjectFileBytes(fileName, bytes, message)) {
        // The parser's constructor clears content on the normal path, but it is not reached when
        // the read fails, so the old content is reset here.
        content = TProjectFileContent{};
        return false;
    }
    return ParseProjectBytes(bytes, context, content, message);
}

// ---------------------------------------------------------------------------
// Writing.

namespace {

// Builds the text in the form Parser reads back: bracketed headers, "KEY=value" lines and CR LF
// line ends. The text stays Unicode while it grows and is converted once by ProjectFileBytes.
class Writer {
public:
    // Holds the context by reference, so it must outlive the writer. The expected size only
    // reserves room; a longer text still fits.
    Writer(const TProjectFileWriteContext& context, qsizetype expectedSize) : m_ctx(context)
    {
        m_text.reserve(expectedSize);
    }

    void Line(QStringView text)
    {
        m_text += text;
        m_text += u"\r\n";
    }
    // An empty value writes the header alone. The reader then finds no content line and keeps the
    // value it started with.
    void Section(const char* name, const QString& value)
    {
        m_text += u'[';
        m_text += QLatin1String(name);
        Line(u"]");
        if (!value.isEmpty())
            Line(value);
    }
    // prm selects the number of decimals from the parameter table. It should be the parameter the
    // reader checks the same key against, such as 14 for INC.
    QString Decimal(int prm, double value) const
    {
        return QString::fromStdString(FloatToText(0, m_ctx.Prm.PrmDecimals(prm), true, value));
    }
    // The ten points take ten consecutive parameter numbers starting at firstPrm. No semicolon
    // closes the line, because the reader refuses that character in an efficiency table.
    QString Table(int firstPrm, const std::array<double, 10>& values) const
    {
        QStringList parts;
        for (int i = 0; i < 10; ++i)
            parts << Decimal(firstPrm + i, values[static_cast<std::size_t>(i)]);
        return parts.join(u',');
    }
    // An empty value leaves the whole key out. ProjectFileBytes uses this to drop values that lie
    // outside their range.
    void Key(const char* key, const QString& value)
    {
        if (value.isEmpty())
            return;
        m_text += QLatin1String(key);
        m_text += u'=';
        Line(value);
    }
    QString Text() const { return m_text; }

private:
    const TProjectFileWriteContext& m_ctx;
    QString m_text;
};

QString Flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Points are numbered from 1, as the system's getters count them. SplitList removes the closing
// semicolon again when the list is read.
template <typename Get>
QString PointList(Get&& get)
{
    QStringList parts;
    for (int p = 1; p <= 10; ++p)
        parts << get(p);
    return parts.join(u',') + u';';
}

} // namespace

// Puts the file information first, then the sections of the whole project, then one item per
// system. POWER, CURRENCY MODE and DIMENSION MODE have to be written together, because the reader
// takes them as the mark of this layout and refuses most other mixtures.
QByteArray ProjectFileBytes(const TProjectFileData& d, const std::vector<const TWexEnergySystem*>& systems,
                            const TProjectFileWriteContext& context, std::size_t* replaced)
{
    // About a kilobyte a system: the text grows without copying itself again and again.
    Writer w(context, 4096 + 1024 * static_cast<qsizetype>(systems.size()));
    const CustomerInfo_Rec& c = d.Customer;
    w.Line(QStringLiteral("[FILE INFO]"));
    w.Line(QStringLiteral("FILE TYPE  : ") + ProjectFileTypeText);
    w.Line(QStringLiteral("DATE       : ") + context.Locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    w.Section("PROJECT", c.Project);
    w.Section("POWER", d.PowerKw ? QStringLiteral("KW") : QStringLiteral("HP"));
    w.Section("CURRENCY MODE", QString::number(d.CurrencyMode));
    w.Section("CUSTOM CURRENCY", d.CustomCurrency);
    w.Section("DIMENSION MODE", Flag(d.Metric));
    w.Section("CARBON FOOTPRINT MODE", QString::number(d.CarbonFootprintMode));
    w.Section("CARBON FOOTPRINT TITLE", d.CarbonFootprintTitle);
    w.Section("CFP01", w.Decimal(ProjectFileCo2Prm[pfcCoal], d.Co2[pfcCoal]));
    w.Section("CFP02", w.Decimal(ProjectFileCo2Prm[pfcNaturalGas], d.Co2[pfcNaturalGas]));
    w.Section("CFP03", w.Decimal(ProjectFileCo2Prm[pfcOil], d.Co2[pfcOil]));
    w.Section("CFPC1", w.Decimal(ProjectFileCo2Prm[pfcCustom], d.Co2[pfcCustom]));
    w.Section("DRIVE EFFICIENCY", w.Decimal(11, d.DriveEfficiency));
    // A type other than 1, the reader's starting value of -1 included, is written as 0.
    w.Section("PROJECT-TYPE", Flag(c.Project_Type == 1));
    w.Section("CONTACT", c.Contact);
    w.Section("COMPANY", c.Company);
    w.Section("TITLE", c.Title);
    w.Section("ADDRESS", c.Address);
    w.Section("CITY", c.City);
    w.Section("STATE", c.State);
    w.Section("ZIP", c.Zip);
    w.Section("COUNTRY", c.Country);
    w.Section("TEL-AREA", c.Tel_Area);
    w.Section("TELNUM", c.Tel_Num);
    w.Section("FAXNUM", c.Fax_Num);
    w.Section("EMAIL", c.E_Mail);
    w.Section("CUSTOM1 EFFICIENCY SELECTED", Flag(d.Custom1Selected));
    w.Section("CUSTOM2 EFFICIENCY SELECTED", Flag(d.Custom2Selected));
    w.Section("CUSTOM1 TITLE", d.Custom1Title);
    w.Section("CUSTOM2 TITLE", d.Custom2Title);
    static constexpr const char* tableNames[] = {"OUTLET DAMPER EFFICIENCY", "INLET VANE EFFICIENCY",
                                                 "THROTTLING VALVE EFFICIENCY", "CUSTOM1 EFFICIENCY",
                                                 "CUSTOM2 EFFICIENCY"};
    // t is the index of the section name, of the first parameter and of the values, so the three
    // have to keep the same order.
    for (int t = 0; t < pftTableCount; ++t)
        w.Section(tableNames[t], w.Table(ProjectFileTablePrm[static_cast<std::size_t>(t)],
                                         d.Efficiency[static_cast<std::size_t>(t)]));

    const auto num = [](auto v) { return QString::number(v); };
    const auto str = [](const std::string& s) { return QString::fromStdString(s); };
    // The reader refuses an operating-time or speed value outside its
    // parameter's range. A system can hold one (0 where an older file gave no
    // value); such a key is left out, so the system reads back as it was
    // instead of the whole project becoming impossible to open.
    const auto InRange = [&](int prm, int32_t v) {
        // The parameter numbers passed in must be the ones ApplyKey uses for the same key, such as
        // 37 for HPY, or a value could be written that the reader refuses.
        return v >= context.Prm.PrmMinimumInt(prm) && v <= context.Prm.PrmMaximumInt(prm);
    };
    // CHU, ART, DCH, URB, URI, UNM and URT come from the customer record and are repeated alike in
    // each item; the other keys come from the system itself. A value changed for the project must
    // therefore be in the customer record to be saved.
    for (const TWexEnergySystem* s : systems) {
        w.Line(QStringLiteral("[SYSTEM ITEM START]"));
        w.Key("APP", str(s->GetApplication_Description()));
        w.Key("ATP", num(s->GetApplication_Type()));
        w.Key("ASC", Flag(s->GetAutoSearchChanged()));
        w.Key("ASD", Flag(s->GetAutoSearchDrive()));
        w.Key("BYR", num(s->GetBypass_Required()));
        w.Key("CAT", str(s->GetCatalog_Number()));
        w.Key("INC", w.Decimal(14, s->GetInstallation_Cost()));
        w.Key("DME", w.Decimal(93, s->GetDrive_MotorEfficiency()));
        w.Key("SPR", w.Decimal(12, s->GetDrive_Sell_Price()));
        w.Key("PRS", PointList([&](int p) { return Flag(s->GetPeak_Select(p)); }));
        w.Key("MHR", w.Decimal(36, s->GetHead()));
        w.Key("FTC", PointList([&](int p) { return num(s->GetFlow_Percent(p)); }));
        w.Key("FPL", PointList([&](int p) { return str(s->GetFlow_PercentLabel(p)); }));
        w.Key("DTC", PointList([&](int p) { return num(s->GetFlow_Time(p)); }));
        w.Key("FLW", num(s->GetFlow_Control()));
        w.Key("CHU", num(c.Kw_Kva));
        w.Key("MEF", w.Decimal(10, s->GetMtr_Eff()));
        w.Key("MEL", w.Decimal(97, s->GetMotor_EfficiencyLostPerRewind()));
        w.Key("MFL", w.Decimal(9, s->GetFla()));
        w.Key("MNR", w.Decimal(94, s->GetMotor_NumberOfTimesRewound()));
        w.Key("MHP", w.Decimal(8, s->GetMtr_Hp()));
        w.Key("MPR", w.Decimal(95, s->GetMotor_Price()));
        // A speed outside the range becomes an empty text, which Key leaves out; the four time
        // keys below work the same way.
        w.Key("MRM", InRange(96, s->GetMotor_Rpm()) ? w.Decimal(96, s->GetMotor_Rpm()) : QString());
        w.Key("MVL", num(s->GetVoltage()));
        w.Key("NSY", num(s->GetSystems()));
        w.Key("DPW", InRange(2, s->GetDays_PerWeek()) ? num(s->GetDays_PerWeek()) : QString());
        w.Key("HPD", InRange(1, s->GetHours_PerDay()) ? num(s->GetHours_PerDay()) : QString());
        w.Key("HPY", InRange(37, s->GetHours_PerYear()) ? num(s->GetHours_PerYear()) : QString());
        w.Key("HSL", num(s->GetHoursSelect()));
        w.Key("WPY", InRange(3, s->GetWeeks_PerYear()) ? num(s->GetWeeks_PerYear()) : QString());
        w.Key("ART", w.Decimal(5, c.Alternate_Rate));
        w.Key("DCH", w.Decimal(6, c.Demand_Charge));
        w.Key("DMR", w.Decimal(13, s->GetDemand_Rebate()));
        w.Key("URB", w.Decimal(7, c.Utility_Rebate));
        w.Key("URI", Flag(c.Utility_IncentiveRebateInterval != 0));
        w.Key("UMR", w.Decimal(92, s->GetUtility_MotorPowerRebate()));
        w.Key("UMI", num(s->GetUtility_MotorPowerRebateInterval()));
        w.Key("URP", num(s->GetUtility_MotorPowerRebatePer()));
        w.Key("UNM", c.Utility_Name);
        w.Key("URT", w.Decimal(4, c.Utility_Rate));
        w.Line(QStringLiteral("[SYSTEM ITEM END]"));
        w.Line(QString());
    }
    // The whole text is converted to Windows-1252 at once, the encoding DecodeLine expects when
    // the file is read.
    const std::string bytes = Utf8ToWindows1252(w.Text().toStdString(), replaced);
    QByteArray file(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // The economics section comes as finished bytes, so it is added after the conversion and does
    // not pass through it.
    if (d.Economics)
        file += EconomicsSectionBytes(*d.Economics);
    return file;
}

// The complete file is built in memory before the disc is touched, and the result is then written
// in one atomic step. On success message is empty; on failure it carries the reason from the
// write.
bool WriteProjectFile(const QString& fileName, const TProjectFileData& data,
                      const std::vector<const TWexEnergySystem*>& systems, const TProjectFileWriteContext& context,
                      std::optional<TProjectFileMessage>& message, std::size_t* replaced)
{
    message.reset();
    const QByteArray bytes = ProjectFileBytes(data, systems, context, replaced);
    std::string reason;
    if (!WexFileIo::WriteFileAtomically(QFile::encodeName(fileName).toStdString(),
                                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                        reason)) {
        message = TProjectFileMessage{TProjectFileMessage::Warning, FileErrorMessage, QString::fromStdString(reason)};
        return false;
    }
    return true;
}
