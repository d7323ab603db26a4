// The value log: a diagnostic trace of the energy model, one labelled value per
// line, appended to a text file that is opened and closed for every line (or
// written to a stream, for the batch tool's standard output).
#pragma once

#include "WexEnergyTypes.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

struct TWexDebugLogSettings {
    bool Append = false;
    std::string FileName;
};

class TWexDebugLog {
public:
    TWexDebugLog() = default;
    explicit TWexDebugLog(std::ostream& stream); // every line goes to stream

    bool Create(const TWexDebugLogSettings& settings);
    TWexClassState ClassState() const { return m_bcsClassState; }

    void LogValue(bool value, std::string_view description, int index1 = -1, int index2 = -1);
    void LogValue(int32_t value, std::string_view description, int index1 = -1, int index2 = -1);
    void LogValue(double value, std::string_view description, int index1 = -1, int index2 = -1);
    void LogValue(std::string_view value, std::string_view description, int index1 = -1, int index2 = -1);
    void LogValue(const char* value, std::string_view description, int index1 = -1, int index2 = -1)
    {
        LogValue(std::string_view(value), description, index1, index2);
    }
    void LogValue(const std::string& value, std::string_view description, int index1 = -1, int index2 = -1)
    {
        LogValue(std::string_view(value), description, index1, index2);
    }

    // The text of one line, without the line end.
    static std::string FormatLine(std::string_view valueText, std::string_view description, int index1, int index2);

private:
    void WriteLine(const std::string& line);

    TWexClassState m_bcsClassState = Uninitialized;
    bool m_blnAppend = false;
    std::string m_strFileName;
    std::ostream* m_stream = nullptr;
};

// "WexEnergy_" + the program's file name (every ".exe" removed) + ".log" in
// the temporary folder: where the analysis' DebugLog writes by default.
std::string ValueLogFileName();
