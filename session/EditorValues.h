// Reading and showing the numbers of the editor's parameter edits, shared by
// the system editor and the rooms it owns (the drive look-up, the utility
// page), and the text conversions between the engine and the fields.
#pragma once

#include "EditorFields.h"
#include "VarG5Globals.h"

#include <QString>

#include <string>

// The number in the edit of parameter n; 0 when there is no such edit or
// its text is not a number.
double ParameterEditNumber(const TEditorFields& fields, int n);
// A value shown in the edit of parameter n in the parameter's format.
void ShowParameterValue(TVarG5Globals& g, int n, double value);

std::string Std(const QString& s);
QString Qs(const std::string& s);
