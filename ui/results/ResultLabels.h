// The result labels of a page: each label shows one result cell of the
// session, its text and its font colour, and is named by the cell's label
// name. The two Step 4 result views are built from them.
#pragma once

#include "ProjectEconomics.h"
#include "ResultCells.h"

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class TProgramModel;

class TResultLabelsView : public QWidget {
    Q_OBJECT
public:
    // The cells of the view whose figures can be explained, in the order
    // they were placed.
    const std::vector<int>& TracedCells() const { return m_tracedCells; }

signals:
    // "How is this computed?" on a figure's label (its cell), or the view's
    // button (its first figure).
    void FigureTraceRequested(int cell);

public slots:
    // Shows the cells as the session holds them now; nothing here changes them.
    void Refresh();

protected:
    // The view places itself in the container's layout; the model outlives it.
    TResultLabelsView(TProgramModel& model, QWidget* container);

    // The label of a cell, named by the cell's first or second label name.
    QLabel* CellLabel(TResultCellId id, int which = 0);

    // A row of a results table: a caption, then one column per value (an
    // empty place where a value is nullptr). The rows of one table share their
    // column widths, so a row may be a panel of its own that is hidden alone.
    struct TColumns {
        int Caption = 0;
        int Value = 0;
    };
    QWidget* TableRow(const TColumns& columns, const QString& caption, const std::vector<QWidget*>& values,
                      bool bold = false, const QString& objectName = {});
    // The column headings of a table, bold above the values.
    QWidget* TableHeading(const TColumns& columns, const QStringList& headings);
    // Column widths that hold the longest caption and the widest of the
    // value texts and headings.
    TColumns Columns(const QString& longestCaption, const QStringList& values) const;

    // The view's "How is this computed?" button (Alt+I: H is the help's).
    QWidget* TraceButton();

    // The panels the session's state shows or hides.
    virtual void RefreshPanels() {}

    // Every result box gets "Copy Table" (its rows as shown) and "Copy All
    // Tables" (every box's, each under its title) in its context menu: the
    // text pastes into a spreadsheet as columns. Called once the boxes exist.
    void AddCopyActions();

public:
    // The table rows shown inside a box, caption first; a place without a
    // value is an empty cell.
    TTextTable ShownRows(const QWidget* box) const;
    // Every box's rows under its title, a blank line between boxes.
    QString AllTablesText() const;

protected:

    TProgramModel& Model() const { return m_model; }

private:
    struct TBoundLabel {
        int Cell;
        QLabel* Label;
    };
    TProgramModel& m_model;
    std::vector<TBoundLabel> m_labels;
    std::vector<int> m_tracedCells;
    std::vector<QWidget*> m_rows; // table rows in the order they were made
};

// The column titles of the energy and carbon blocks.
inline const QString PresentSystemCaption = QStringLiteral("Present System:");
inline const QString DriveSystemCaption = QStringLiteral("Drive System:");

// A titled box of result rows, laid out top to bottom.
QWidget* ResultGroup(const QString& title, const QString& objectName);
// The label in a bold font (the rows and figures that sum up).
QLabel* Bolded(QLabel* label);
// A bold caption or heading text.
QLabel* BoldLabel(const QString& text, const QString& objectName = {});
