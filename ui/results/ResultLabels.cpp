// The result labels bound to the session's cells (see ResultLabels.h).
#include "ResultLabels.h"

#include "ComputationTrace.h"
#include "ProgramModel.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Ties labels to result cells, lines them up in rows of fixed-width columns and copies those rows
// as text. A derived view's constructor builds its boxes through CellLabel, TableHeading and
// TableRow, which note the labels, traced cells and rows in m_labels, m_tracedCells and m_rows;
// AddCopyActions and Refresh come after that. Refresh writes the model's texts and colours into
// the labels, then lets the derived view show or hide panels. ShownRows reads the labels back, so
// a copy holds what is on show.
QWidget* ResultGroup(const QString& title, const QString& objectName)
{
    auto* group = new QGroupBox(title);
    group->setObjectName(objectName);
    auto* layout = new QVBoxLayout(group);
    // Boxes side by side get one height; the rows stay together at the top.
    layout->setAlignment(Qt::AlignTop);
    return group;
}

QLabel* Bolded(QLabel* label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* BoldLabel(const QString& text, const QString& objectName)
{
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    return Bolded(label);
}

// Without a layout in the container the view is just its child. Refresh is left to the derived
// constructor: no labels exist yet, and a virtual call from here would not reach the derived
// RefreshPanels.
TResultLabelsView::TResultLabelsView(TProgramModel& model, QWidget* container) : QWidget(container), m_model(model)
{
    if (container && container->layout())
        container->layout()->addWidget(this);
}

// The label starts without a parent and must go into a layout of the view, which then owns it.
// m_labels keeps the raw pointer and Refresh writes through it, so a label must not be deleted
// before the view.
QLabel* TResultLabelsView::CellLabel(TResultCellId id, int which)
{
    const int cell = +id;
    auto* label = new QLabel;
    label->setObjectName(ResultCellLabels(cell).value(which));
    // A system without a description is "<No Name>: 001", which rich text
    // would swallow as a tag.
    label->setTextFormat(Qt::PlainText);
    m_labels.push_back({cell, label});
    const std::vector<int>& figures = TComputationTrace::Figures();
    if (std::find(figures.begin(), figures.end(), cell) != figures.end()) {
        m_tracedCells.push_back(cell);
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu is made at each request, since the label has no parent yet here and its box
        // gets its actions later, in AddCopyActions.
        connect(label, &QLabel::customContextMenuRequested, this, [this, label, cell](const QPoint& at) {
            QMenu menu(label);
            menu.setObjectName(QStringLiteral("mnuFigureTrace"));
            connect(menu.addAction(QStringLiteral("How is this computed?")), &QAction::triggered, this,
                    [this, cell] { emit FigureTraceRequested(cell); });
            // The figure's own menu hides its box's: the box's actions
            // ("Copy Table", ...) come along.
            for (QWidget* w = label->parentWidget(); w; w = w->parentWidget())
                if (w->contextMenuPolicy() == Qt::ActionsContextMenu && !w->actions().isEmpty()) {
                    menu.addSeparator();
                    menu.addActions(w->actions());
                    break;
                }
            menu.exec(label->mapToGlobal(at));
        });
    }
    return label;
}

QWidget* TResultLabelsView::TraceButton()
{
    auto* button = new QPushButton(QStringLiteral("How &is this computed?"));
    // Takes the view's name as it is now, so the derived view must set its own name before asking
    // for the button.
    button->setObjectName(objectName() + QStringLiteral("_Trace"));
    button->setToolTip(QStringLiteral("The formula and the inputs of a figure (also on a figure's context menu)"));
    // The list is read at the click, so the button may be built before the figures; with no traced
    // cell the click does nothing.
    connect(button, &QPushButton::clicked, this, [this] {
        if (!m_tracedCells.empty())
            emit FigureTraceRequested(m_tracedCells.front());
    });
    return button;
}

void TResultLabelsView::Refresh()
{
    const TResultCells& cells = m_model.Results().Cells;
    for (const auto& [cell, label] : m_labels) {
        const TResultCell& c = cells.Cell(cell);
        label->setText(c.Text);
        if (c.FontColor) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, *c.FontColor);
            label->setPalette(palette);
        } else {
            // An empty palette: the label takes its page's colours again.
            label->setPalette(QPalette());
        }
    }
    RefreshPanels();
}

// Measured in bold, so that bold rows and headings fit too, plus the width of an M as a gap. With
// a caption 120 wide, an M of 12 and value texts of 70 and 90, the columns are 132 and 102 wide.
TResultLabelsView::TColumns TResultLabelsView::Columns(const QString& longestCaption, const QStringList& values) const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int room = metrics.horizontalAdvance(QLatin1Char('M'));
    int value = 0;
    for (const QString& text : values)
        value = std::max(value, metrics.horizontalAdvance(text));
    return {metrics.horizontalAdvance(longestCaption) + room, value + room};
}

QWidget* TResultLabelsView::TableRow(const TColumns& columns, const QString& caption,
                                     const std::vector<QWidget*>& values, bool bold, const QString& objectName)
{
    auto* row = new QWidget;
    row->setObjectName(objectName);
    m_rows.push_back(row);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* captionLabel = bold ? BoldLabel(caption) : new QLabel(caption);
    captionLabel->setFixedWidth(columns.Caption);
    layout->addWidget(captionLabel);
    for (QWidget* value : values) {
        // Fixed widths keep the columns of separate row panels in line.
        QWidget* place = value ? value : new QWidget;
        place->setFixedWidth(columns.Value);
        if (auto* label = qobject_cast<QLabel*>(value)) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (bold)
                Bolded(label);
        }
        layout->addWidget(place);
    }
    // Takes the spare width, so the fixed columns stay at the left; ShownRows skips it because it
    // has no widget.
    layout->addStretch();
    return row;
}

// The empty caption keeps the headings over their columns and is also the mark by which ShownRows
// tells a heading from a row.
QWidget* TResultLabelsView::TableHeading(const TColumns& columns, const QStringList& headings)
{
    std::vector<QWidget*> values;
    for (const QString& heading : headings)
        values.push_back(BoldLabel(heading));
    return TableRow(columns, QString(), values);
}

TTextTable TResultLabelsView::ShownRows(const QWidget* box) const
{
    TTextTable table;
    // Visibility is asked relative to the box: a row hidden on its own is left out, while a page
    // that is off screen still gives its rows.
    for (QWidget* row : m_rows) {
        if (!box->isAncestorOf(row) || !row->isVisibleTo(box))
            continue;
        QStringList cells;
        QLayout* layout = row->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* place = layout->itemAt(i)->widget()) {
                const auto* label = qobject_cast<const QLabel*>(place);
                cells << (label ? label->text() : QString());
            }
        // A heading has no caption: the first is the table's header.
        if (table.Header.isEmpty() && table.Rows.isEmpty() && cells.value(0).isEmpty())
            table.Header = cells;
        else
            table.Rows.append(cells);
    }
    return table;
}

QString TResultLabelsView::AllTablesText() const
{
    QStringList parts;
    for (const QGroupBox* box : findChildren<QGroupBox*>()) {
        const TTextTable table = ShownRows(box);
        if (box->isVisibleTo(this) && (!table.Rows.isEmpty() || !table.Header.isEmpty()))
            parts << box->title() + u'\n' + TableTsv(table);
    }
    return parts.join(u'\n');
}

// Finds only the boxes already inside the view, and a second call would add the actions twice. The
// menu policy set here is also what CellLabel's menu looks for when it borrows a box's actions.
void TResultLabelsView::AddCopyActions()
{
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        auto* one = new QAction(QStringLiteral("Copy Table"), box);
        one->setObjectName(QStringLiteral("actCopyTable"));
        connect(one, &QAction::triggered, this,
                [this, box] { QGuiApplication::clipboard()->setText(TableTsv(ShownRows(box))); });
        auto* all = new QAction(QStringLiteral("Copy All Tables"), box);
        all->setObjectName(QStringLiteral("actCopyAllTables"));
        connect(all, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setText(AllTablesText()); });
        box->addAction(one);
        box->addAction(all);
        box->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}
