// The project file (".DRLX5KProj"): its layout, the writer and the reader.
//
// The reader works in two steps. ParseProjectFile reads and checks the whole
// file into a TProjectFileContent without touching the program; only a file
// that passes every check is applied to the program (ApplyProjectFile). So a
// bad file never half-loads into the open project. ReadProjectFile runs the
// check pass (parse) or the load pass (parse and apply) as the Open command
// and the batch tool call it.
//
// On disk the file is Windows-1252 text with CR LF line ends; inside it is
// UTF-8. Characters that Windows-1252 lacks are written as "?" and counted.
#pragma once

#include "Default.h"
#include "ProgramSettings.h"
#include "VarG5.h"
#include "WexEnergyEconomics.h"
#include "WexEnergySystem.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

inline const QString ProjectFileTypeText = QStringLiteral("QJW V3 ENERGY FILE 2.2.0.8");
inline constexpr int ProjectFileMaxItems = 250;
inline constexpr int ProjectFileMaxItemValues = 40;
// A project file is text of some hundred kilobytes; the limit keeps a hostile
// file (or a device) from taking the machine's memory.
inline constexpr std::size_t ProjectFileMaxBytes = std::size_t{32} << 20;

enum TProjectFileMode { pfmCheck, pfmLoad };

// Efficiency tables a project carries, in file order.
enum TProjectFileTable { pftOutletDamper, pftInletVane, pftThrottlingValve, pftCustom1, pftCustom2, pftTableCount };
// CO2 factors a project carries, in the order of the selection (coal, natural gas, oil, user-defined).
enum TProjectFileCo2 { pfcCoal, pfcNaturalGas, pfcOil, pfcCustom, pfcCount };

// The first parameter of each table and the parameter of each CO2 factor.
inline constexpr std::array<int, pftTableCount> ProjectFileTablePrm = {42, 52, 62, 72, 82};
inline constexpr std::array<int, pfcCount> ProjectFileCo2Prm = {39, 40, 41, 38};

// The project-level content of a file: its sections, and the project values
// that the system items carry (utility name and rates, kW/kVA, rebates).
struct TProjectFileData {
    CustomerInfo_Rec Customer;     // customer fields, project name and type, utility values
    bool PowerKw = false;          // "POWER"
    int32_t CurrencyMode = 1;      // 0 euro, 1 dollar, 2 pound sterling, 3 user-defined
    QString CustomCurrency;
    bool Metric = false;           // "DIMENSION MODE"
    int32_t CarbonFootprintMode = 0;
    QString CarbonFootprintTitle;
    std::array<double, pfcCount> Co2{};
    double DriveEfficiency = 0;    // parameter 11
    bool Custom1Selected = false;
    bool Custom2Selected = false;
    QString Custom1Title;
    QString Custom2Title;
    std::array<std::array<double, 10>, pftTableCount> Efficiency{}; // flow points 100 % .. 10 %

    // Which sections a read found with a valid value (the writer writes all).
    struct {
        bool CurrencyMode = false, CustomCurrency = false, Metric = false, Power = false, CarbonMode = false,
             CarbonTitle = false, DriveEfficiency = false, Custom1Selected = false, Custom2Selected = false;
        std::array<bool, pfcCount> Co2{};
        std::array<bool, pftTableCount> Efficiency{};
    } Seen;
    bool Legacy = false; // the file has the older file-type line
    // The project's own economic assumptions (a section of their own after
    // the systems); none: the program's.
    std::optional<TWexEconomicInputs> Economics;
};

struct TProjectFileContent {
    TProjectFileData Data;
    std::vector<std::unique_ptr<TWexEnergySystem>> Systems; // in file order
    // The economics section, read beside the parse (ReadEconomicsSection).
    std::optional<TWexEconomicInputs> Economics;

    // What a read found besides the project, for the batch tool, which says
    // more than the program's messages do.
    int Headers = 0;   // recognised section headers: none at all is no project file
    QString Rejection; // why a read failed where the program shows no message
};

// A message for the user: kind of box and text.
struct TProjectFileMessage {
    enum TKind { Warning, Error, Question } Kind = Error;
    QString Text;
    // Why the file could not be used, beside Text and with the file named:
    // in the system's words ("No such file or directory", "not a regular
    // file", "No space left on device") or in the reader's ("not a project
    // file"). Empty for a fault on a line, whose Text names the line.
    QString Reason;
    bool operator==(const TProjectFileMessage&) const = default;
};

// Why a file that passed the check holds nothing to open: not a single
// section (an empty file, random bytes, text in another encoding), or a
// single-system project without its system. Empty when it can be opened.
QString ProjectFileNothingToOpen(const TProjectFileContent& checked);

// What the reader needs from the program: the parameter table (ranges and
// decimals), the feature switches, the values a read starts from, and the
// unit settings the read systems follow.
struct TProjectFileContext {
    const TPrmTable& Prm;
    TFeatureQuery FeatureDisabled{};             // empty: the program's switches
    QString Custom1Title = Setting::Custom1Title.Default();
    QString Custom2Title = Setting::Custom2Title.Default();
    std::array<double, pfcCount> Co2{};          // the project's current factors
    const TWexEnergyUnitSettings* UnitSettings = nullptr;
};

// Reads a file once into memory: regular files only (a FIFO, a device or a
// folder is refused at once, never waited on), at most ProjectFileMaxBytes
// whatever the file claims its size to be. A file that cannot be read gives
// "File Error." with the reason beside it.
bool ReadProjectFileBytes(const QString& fileName, QByteArray& bytes, std::optional<TProjectFileMessage>& message);
// The same from a descriptor already open (standard input), read to its end.
bool ReadProjectDescriptor(int fd, QByteArray& bytes, std::optional<TProjectFileMessage>& message);

// Reads and checks a whole file. False with a message (or, where the file
// format gives none, without) when the file is rejected.
bool ParseProjectFile(const QString& fileName, const TProjectFileContext& context, TProjectFileContent& content,
                      std::optional<TProjectFileMessage>& message);
// The same over bytes already in memory (what the file holds).
bool ParseProjectBytes(const QByteArray& bytes, const TProjectFileContext& context, TProjectFileContent& content,
                       std::optional<TProjectFileMessage>& message);

// What the writer needs besides the data: the parameter table (decimals) and
// the locale of the date line.
struct TProjectFileWriteContext {
    const TPrmTable& Prm;
    QLocale Locale = QLocale::system();
};

// Writes data and systems (in the order given) to the file. The previous file
// survives any failure byte for byte (a full disk, a file-size limit, a write
// error): the text goes to a temporary file in the same folder, every write and
// the sync are checked, and only then does it replace the target. A failure
// gives "File Error." with the reason beside it. replaced counts characters
// that Windows-1252 lacks (written as "?").
bool WriteProjectFile(const QString& fileName, const TProjectFileData& data,
                      const std::vector<const TWexEnergySystem*>& systems, const TProjectFileWriteContext& context,
                      std::optional<TProjectFileMessage>& message, std::size_t* replaced = nullptr);
// The text of the file (Windows-1252 bytes, CR LF).
QByteArray ProjectFileBytes(const TProjectFileData& data, const std::vector<const TWexEnergySystem*>& systems,
                            const TProjectFileWriteContext& context, std::size_t* replaced = nullptr);
