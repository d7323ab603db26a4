// The working parameter table: every numeric input of the system editor and of
// the setup dialog's efficiency and CO2 pages is a numbered parameter (1..97)
// with its default, range, decimals, title, current value and the edit that
// shows it. Edits are reached through IPrmEdit, so the table works with the
// program's line edits and with plain objects alike.
#pragma once

#include "VarG5.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The edit control of a parameter: text in and out, enabled, position.
class IPrmEdit {
public:
    virtual ~IPrmEdit() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual int Top() const = 0;
    virtual void SetTop(int top) = 0;
};

// An edit without a screen: the setup dialog's model and tests use it.
class TPlainPrmEdit : public IPrmEdit {
public:
    QString Text() const override { return m_text; }
    void SetText(const QString& text) override { m_text = text; }
    bool Enabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    int Top() const override { return m_top; }
    void SetTop(int top) override { m_top = top; }

private:
    QString m_text;
    bool m_enabled = true;
    int m_top = 0;
};

// A form whose components the table looks up by name. nullopt: no component
// of that name; a null pointer: a component that is not an edit.
class IPrmControlOwner {
public:
    virtual ~IPrmControlOwner() = default;
    virtual std::optional<IPrmEdit*> FindComponent(const QString& name) = 0;
};

// The forms that own parameter edits.
enum TPrmOwner : int { poNone = 0, poMainWindow = 1, poSetupForm = 2 };

// Working entry of one parameter.
struct PRM_REC {
    float Default_Value = 0;
    QString Default_Value_Text;
    TVarg5EditType Edit_Type = vetEdit;
    QString Ext;
    uint8_t Help_Type = 1;
    char Menu = 'A';
    char Menu_Sub = '1';
    uint8_t Num = 0;
    uint8_t PrmNum = 0;
    std::array<float, 3> Range_Step{}; // minimum, maximum, step size
    QString Title;
    float Value_Index = 0;
};

// A fatal set-up error: the program shows it and ends.
using TPrmSetupError = std::optional<QString>;

// The full text of a fatal set-up error: the message, and "; Num = n" when a
// parameter number applies ("Unknown Error" for an empty message).
QString FatalSetupMessage(const QString& message, std::optional<int> number);

class TPrmTable {
public:
    explicit TPrmTable(const TVarg5Defaults& defaults);

    // Where the edits of each form are found (nullptr: the form has none).
    // Changing a form drops the edits bound from the previous one.
    void SetOwner(TPrmOwner owner, IPrmControlOwner* form);
    IPrmControlOwner* Owner(TPrmOwner owner) const;

    // Builds working entry n from its defaults row (range and step from its
    // group's first row) and binds its edit.
    TPrmSetupError New_Prm(int Number, TPrmOwner Owner, const QString& ControlName = {});
    // The ten members of a curve on the setup form, edit names made from
    // NameFormat ("DE%d") and FirstValue, FirstValue + Increment, ...
    TPrmSetupError New_Prm_Efficiency(TVarg5EfficiencyType EfficiencyType, const QString& NameFormat,
                                      int FirstValue, int Increment);
    // The ten flow-time (16) or flow-percent (26) members with that
    // application's default duty cycle.
    TPrmSetupError New_Prm_Flow(int ApplicationIndex, int FirstIndex);
    // The whole set-up in the program's order; the first error stops it.
    TPrmSetupError Setup();

    static bool IsPrmNumber(int n) { return n >= 1 && n <= PrmCount; }
    const PRM_REC* Entry(int n) const;
    IPrmEdit* PrmControl(int n) const;

    float PrmValue(int n) const;
    int32_t PrmValueRounded(int n) const; // halves to the even neighbour
    float PrmMinimum(int n) const;
    float PrmMaximum(int n) const;
    int32_t PrmMinimumInt(int n) const;
    int32_t PrmMaximumInt(int n) const;
    int PrmDecimals(int n) const;
    QString PrmTitle(int n) const;
    QString PrmDefaultText(int n) const;
    float PrmDefaultValue(int n) const;
    QString FormatPrmValue(int n, bool Plain, double x) const;
    QString PrmValueText(int n) const;

    void SetPrmValue(int n, bool Show, float x);
    void ShowPrmValue(int n);
    void ShowPrmDefault(int n);
    void SetPrmEditText(int n, const QString& Text);
    int32_t ReadPrmEditInteger(int n, int32_t Default) const;
    double ReadPrmEditReal(int n, double Default) const;
    float ReadPrmEditSingle(int n, float Default) const;
    QString ReadPrmEditText(int n, const QString& Default) const;
    void ShiftPrmEdit(int n);
    void ShowDutyCycleDefault(int n, int ApplicationIndex);

private:
    TPrmSetupError NewPrmWithDefault(int Number, float defaultValue, TPrmOwner Owner, const QString& ControlName);

    const TVarg5Defaults& m_defaults;
    std::array<PRM_REC, PrmCount + 1> m_prm{};             // [1..97]
    std::array<IPrmEdit*, PrmCount + 1> m_controls{};       // PrmControls[1..97]
    std::array<TPrmOwner, PrmCount + 1> m_controlOwners{};  // the form each edit belongs to
    std::array<IPrmControlOwner*, 3> m_owners{};
};
