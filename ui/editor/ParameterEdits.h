// The number edits of the editor's pages, each bound to a parameter of the
// parameter table by its name ("A104" for parameter 4): typing goes into the
// editor field's text through the number key filter, entering and leaving
// the edit run the system editor's field events (the range check with its
// beep, and the rules of the field's group), and Refresh() shows the texts.
// Shared by the utility page and the system editor, with the helpers that
// show the fields' lists, checks and texts in their controls.
#pragma once

#include <QObject>
#include <QString>

#include <map>

class QAbstractButton;
class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QWidget;
class TIdList;
class TProgramModel;

class TParameterEdits : public QObject {
    Q_OBJECT
public:
    // The model outlives the edits.
    TParameterEdits(TProgramModel& model, QObject* parent);

    // A new edit of parameter n, named and limited as the parameter's edit.
    QLineEdit* Add(int n, QWidget* parent);
    QLineEdit* Edit(int n) const { return m_edits.at(n); }
    const std::map<int, QLineEdit*>& Edits() const { return m_edits; }

    // Texts and enabled states from the fields. An unchanged text is left
    // alone, so the cursor of a field being typed in stays where it is.
    void Refresh();

signals:
    // An edit was left: the editor ran its range check and the rules of the
    // edit's group.
    void Left(int n);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TProgramModel& m_model;
    std::map<int, QLineEdit*> m_edits; // by parameter number
};

// The title of a page: bold, larger than the fields.
QLabel* PageTitle(const QString& text, QWidget* parent);
// A note beside or under a field, wrapped at its width.
QLabel* Description(const QString& text, QWidget* parent);

// A list's items and selection shown in a drop-down list; the items are
// written again only when they changed.
void ShowList(QComboBox* combo, const TIdList& list);
// A check box or radio button set as the fields say; exclusive buttons
// can show "neither" too (a project that chose nothing).
void ShowChecked(QAbstractButton* button, bool checked);
// A text set only when it differs: writing the same text again would move
// the user's cursor.
void ShowText(QLineEdit* edit, const QString& text);
