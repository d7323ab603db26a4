// The numbers of the editor's parameter edits (see EditorValues.h).
#include "EditorValues.h"

#include "WexShared.h"

double ParameterEditNumber(const TEditorFields& fields, int n)
{
    const TPlainPrmEdit* edit = fields.ParameterEdit(n);
    // The edit is tested first because ParameterEdit can return null; a caller cannot tell the 0
    // given then from a 0 the user typed.
    return edit ? TextToFloat(Std(edit->Text()), false, 0) : 0;
}

void ShowParameterValue(TVarG5Globals& g, int n, double value)
{
    g.Prm.SetPrmEditText(n, g.Prm.FormatPrmValue(n, false, value));
}

std::string Std(const QString& s)
{
    return s.toStdString();
}

QString Qs(const std::string& s)
{
    return QString::fromStdString(s);
}
