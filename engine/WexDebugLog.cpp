// The value log's line layout and file handling.
#include "WexDebugLog.h"

#include "WexShared.h"

#include <filesystem>
#include <fstream>
#include <system_error>

// Ready for use without Create. Only the address of the stream is kept, so the stream must outlive
// this object.
TWexDebugLog::TWexDebugLog(std::ostream& stream) : m_bcsClassState(Initialized), m_stream(&stream) {}

bool TWexDebugLog::Create(const TWexDebugLogSettings& settings)
{
    m_bcsClassState = Initializing;
    if (settings.FileName.empty()) {
        // In this state WriteLine drops every line, so callers may go on logging after a failed
        // Create.
        m_bcsClassState = Uninitialized;
        return false;
    }
    m_blnAppend = settings.Append;
    m_strFileName = settings.FileName;
    // WriteLine prefers a stream to the file, so a stream given to the constructor has to be let
    // go here. The file itself is not touched until the first line is written.
    m_stream = nullptr;
    m_bcsClassState = Initialized;
    return true;
}

// "Speed" with indexes 3 and 4 gives "Speed[3, 4]: " before the value. A negative index means
// none; index2 counts only together with index1, and without a description both are ignored.
std::string TWexDebugLog::FormatLine(std::string_view valueText, std::string_view description, int index1,
                                     int index2)
{
    if (description.empty())
        return std::string(valueText);
    std::string line(description);
    if (index1 >= 0) {
        line += "[" + std::to_string(index1);
        if (index2 >= 0)
            line += ", " + std::to_string(index2);
        line += "]";
    }
    line += ": ";
    line += valueText;
    return line;
}

void TWexDebugLog::WriteLine(const std::string& line)
{
    if (m_bcsClassState != Initialized)
        return;
    if (m_stream) {
        *m_stream << line << '\n';
        return;
    }
    // Opened and closed for every line; any failure is swallowed.
    std::error_code ec;
    // The error_code form of exists does not throw. If the file is missing or cannot be checked,
    // append is false and trunc mode creates it.
    const bool append = m_blnAppend && std::filesystem::exists(m_strFileName, ec);
    std::ofstream file(m_strFileName, append ? std::ios::app : std::ios::trunc);
    if (file)
        file << line << '\n';
}

void TWexDebugLog::LogValue(bool value, std::string_view description, int index1, int index2)
{
    WriteLine(FormatLine(value ? "True" : "False", description, index1, index2));
}

void TWexDebugLog::LogValue(int32_t value, std::string_view description, int index1, int index2)
{
    // Every int32_t fits a double exactly. The text is in locale form, so 12345 is logged as
    // "12,345" with the default format.
    WriteLine(FormatLine(FloatToText(0, 0, false, value), description, index1, index2));
}

void TWexDebugLog::LogValue(double value, std::string_view description, int index1, int index2)
{
    // Ten decimals already make finite values at least 12 characters long, as in "1.5000000000",
    // so the width of 10 pads only NAN and the infinities.
    WriteLine(FormatLine(FloatToText(10, 10, true, value), description, index1, index2));
}

void TWexDebugLog::LogValue(std::string_view value, std::string_view description, int index1, int index2)
{
    WriteLine(FormatLine(value, description, index1, index2));
}

namespace {

std::string ProgramFileName()
{
    std::error_code ec;
    // The link leads to the running program's full path, of which only the last part is used. If
    // it cannot be read, the fixed name stands in.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("DORLIX5KZ") : exe.filename().string();
}

// Every ".exe", in any case, is removed.
std::string WithoutExe(std::string name)
{
    for (std::size_t pos = 0; pos + 4 <= name.size();) {
        std::string part = name.substr(pos, 4);
        for (char& ch : part)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // After an erase pos stays put, because the following text has moved there; ".exe.exe"
        // therefore disappears completely.
        if (part == ".exe")
            name.erase(pos, 4);
        else
            ++pos;
    }
    return name;
}

} // namespace

std::string ValueLogFileName()
{
    std::error_code ec;
    auto folder = std::filesystem::temp_directory_path(ec);
    // The error_code form reports a missing or unusable temporary folder here instead of throwing.
    if (ec)
        folder = "/tmp";
    return (folder / ("WexEnergy_" + WithoutExe(ProgramFileName()) + ".log")).string();
}
