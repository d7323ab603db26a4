// "How is this computed?" (see ComputationTracePanel.h).
#include "ComputationTracePanel.h"

#include "ComputationTrace.h"
#include "ProgramModel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data: the index of the item's key in the panel's keys.
constexpr int KeyRole = Qt::UserRole;
// Set on the cOrigin column by Expand: the formula text of an item that has been opened. Its mere
// presence marks the item as explained, even when it has no inputs.
constexpr int FormulaRole = Qt::UserRole + 1;
// The number itself, beside its text (what the value log prints).
constexpr int NumberRole = Qt::UserRole + 2;
// The order must match the header labels set in the constructor. Tree items keep their data per
// column, so the roles above are each tied to one column: the key is split between cCaption and
// cValue, the formula sits on cOrigin.
enum TColumn { cCaption, cValue, cLogName, cOrigin };

QString OriginText(TTraceOrigin origin)
{
    switch (origin) {
    case TTraceOrigin::Typed: return QStringLiteral("typed");
    case TTraceOrigin::Setup: return QStringLiteral("program setup");
    case TTraceOrigin::Computed: return QStringLiteral("computed");
    }
    return {};
}

// The text is taken as plain, so a "<" or "&" in a formula or caption shows as typed and is not
// read as markup. The label has no parent until a layout of the dialog takes it.
QLabel* Wrapped(const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TComputationTracePanel::TComputationTracePanel(TComputationTrace& trace, const std::vector<int>& figures, int cell,
                                               const QString& saveFolder, QWidget* parent)
    : QDialog(parent), m_trace(trace), m_figures(figures), m_saveFolder(saveFolder)
{
    setObjectName(QStringLiteral("ComputationTracePanel"));
    setWindowTitle(QStringLiteral("How is this computed?"));
    auto* layout = new QVBoxLayout(this);

    auto* chooser = new QHBoxLayout;
    m_figure = new QComboBox(this);
    m_figure->setObjectName(QStringLiteral("cboTraceFigure"));
    // Filled before the signal below is connected: the first item added becomes the current one,
    // and ShowFigure would then run on labels that don't exist yet.
    for (const int c : m_figures)
        m_figure->addItem(m_trace.FigureTitle(c), c);
    auto* caption = new QLabel(QStringLiteral("&Figure:"), this);
    caption->setBuddy(m_figure);
    chooser->addWidget(caption);
    chooser->addWidget(m_figure, 1);
    layout->addLayout(chooser);

    m_value = Wrapped(QStringLiteral("lblTraceValue"));
    QFont bold = m_value->font();
    bold.setBold(true);
    m_value->setFont(bold);
    layout->addWidget(m_value);
    m_formula = Wrapped(QStringLiteral("lblTraceFormula"));
    layout->addWidget(m_formula);

    m_inputs = new QTreeWidget(this);
    m_inputs->setObjectName(QStringLiteral("treTraceInputs"));
    m_inputs->setHeaderLabels({QStringLiteral("Computed from"), QStringLiteral("Value"),
                               QStringLiteral("In the value log as"), QStringLiteral("Origin")});
    m_inputs->setUniformRowHeights(true);
    m_inputs->setMinimumSize(760, 300);
    layout->addWidget(m_inputs, 1);
    m_selectedFormula = Wrapped(QStringLiteral("lblTraceSelectedFormula"));
    layout->addWidget(m_selectedFormula);

    auto* bottom = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("&Save Value Log…"), this);
    save->setObjectName(QStringLiteral("btnTraceSaveValueLog"));
    save->setToolTip(QStringLiteral("Every input and computed value of the shown system and of the project"));
    m_saved = Wrapped(QStringLiteral("lblTraceSaved"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnTraceClose"));
    bottom->addWidget(save);
    bottom->addWidget(m_saved, 1);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // The chooser's item data holds the cell, so an index is turned into a cell here; the two
    // differ unless the cells happen to count from 0.
    connect(m_figure, &QComboBox::currentIndexChanged, this,
            [this](int index) { ShowFigure(m_figure->itemData(index).toInt()); });
    connect(m_inputs, &QTreeWidget::itemExpanded, this, &TComputationTracePanel::Expand);
    connect(m_inputs, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ShowFormulaOf(item); });
    connect(save, &QPushButton::clicked, this, [this] {
        if (m_trace.SaveValueLog(m_saveFolder))
            m_saved->setText(QStringLiteral("Saved to %1").arg(m_trace.SavedTo()));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // ShowFigure must run once at the start. With figures {4, 7, 9}, cell 7 is found at 1 and the
    // index change runs it through the signal. Cell 4 is found at 0, already current, so no signal
    // comes and it is called directly. A cell that isn't offered gives -1, which becomes 0 and
    // shows the first figure.
    const int at = m_figure->findData(cell);
    if (at >= 0 && at != m_figure->currentIndex())
        m_figure->setCurrentIndex(at);
    else
        ShowFigure(m_figure->itemData(std::max(at, 0)).toInt());
}

// Makes one row for a value, without its inputs. The row belongs to nobody until the caller adds
// it to the tree or to a parent item.
QTreeWidgetItem* TComputationTracePanel::Item(const TTraceValue& value)
{
    auto* item = new QTreeWidgetItem;
    item->setText(cCaption, value.Caption);
    item->setText(cValue, value.Text());
    item->setTextAlignment(cValue, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(cValue, NumberRole, value.Value);
    const std::optional<int> system = m_trace.ShownSystem();
    item->setText(cLogName, value.Logged ? value.LogName(system.value_or(0))
                                         : value.LogName(system.value_or(0)) + QStringLiteral(" (not logged)"));
    item->setText(cOrigin, OriginText(value.Origin));
    // The key is stored in parts, the name here and its three indexes on the next column. KeyOf
    // reads them back in this same order, so both must change together.
    item->setData(cCaption, KeyRole, QVariant::fromValue(QString::fromStdString(value.Key.Name)));
    item->setData(cValue, KeyRole, QList<QVariant>{value.Key.Index1, value.Key.Index2, value.Key.System});
    // Computed values get an arrow although they have no children yet; of the setup values only
    // "FlowPercent_Efficiency" does, and typed ones never do. Without the forced arrow a childless
    // row could not be opened, and Expand would not be reached.
    if (value.Origin != TTraceOrigin::Typed && !(value.Origin == TTraceOrigin::Setup && value.Key.Name != "FlowPercent_Efficiency"))
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

namespace {

// The reverse of what Item stores. An index absent from the list reads as 0.
TTraceKey KeyOf(const QTreeWidgetItem* item)
{
    const QList<QVariant> indexes = item->data(cValue, KeyRole).toList();
    return {item->data(cCaption, KeyRole).toString().toStdString(), indexes.value(0).toInt(),
            indexes.value(1).toInt(), indexes.value(2).toInt()};
}

} // namespace

// Clears the old tree first, so a cell without a key leaves only the message and no rows of the
// figure before. Otherwise it explains the figure and adds one level of inputs; deeper levels wait
// for Expand.
void TComputationTracePanel::ShowFigure(int cell)
{
    m_inputs->clear();
    m_selectedFormula->clear();
    const std::optional<TTraceKey> key = m_trace.FigureOfCell(cell);
    if (!key) {
        m_value->setText(QStringLiteral("No system's results are shown."));
        m_formula->clear();
        return;
    }
    const TTraceStep step = m_trace.Explain(*key);
    m_value->setText(m_trace.FigureTitle(cell) + QStringLiteral("  =  ") + step.Value.Text() +
                     QStringLiteral("  (") + step.Value.LogName(m_trace.ShownSystem().value_or(0)) +
                     QStringLiteral(")"));
    m_formula->setText(step.Formula);
    for (const TTraceValue& input : step.Inputs)
        m_inputs->addTopLevelItem(Item(input));
    for (int c = 0; c < m_inputs->columnCount(); ++c)
        m_inputs->resizeColumnToContents(c);
}

void TComputationTracePanel::Expand(QTreeWidgetItem* item)
{
    // The signal comes each time a row is opened, but the inputs are fetched once. Children show
    // that this was done; the stored formula shows it for a row that turned out to have none.
    if (item->childCount() > 0 || item->data(cOrigin, FormulaRole).isValid())
        return;
    const TTraceStep step = m_trace.Explain(KeyOf(item));
    item->setData(cOrigin, FormulaRole, step.Formula);
    for (const TTraceValue& input : step.Inputs)
        item->addChild(Item(input));
    // Nothing lies below this value, so the arrow promised by Item is taken away.
    if (step.Inputs.empty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    for (int c = 0; c < m_inputs->columnCount(); ++c)
        m_inputs->resizeColumnToContents(c);
}

void TComputationTracePanel::ShowFormulaOf(QTreeWidgetItem* item)
{
    // Qt passes null when no row is current any more.
    if (!item) {
        m_selectedFormula->clear();
        return;
    }
    // An opened row has its formula stored; for others it is worked out here and deliberately left
    // unstored. Storing it would make Expand take the row for an explained one and leave it
    // without its inputs.
    QString formula = item->data(cOrigin, FormulaRole).toString();
    if (formula.isEmpty())
        formula = m_trace.Explain(KeyOf(item)).Formula;
    m_selectedFormula->setText(item->text(cCaption) + QStringLiteral(": ") + formula);
}

void ShowComputationTrace(TProgramModel& model, ISessionDialogs& dialogs, IFileDialogs& fileDialogs,
                          const std::vector<int>& figures, int cell, QWidget* parent)
{
    // The panel keeps a reference to the trace, so the trace is declared first and destroyed last.
    // Since exec returns only when the panel closes, both can live on the stack.
    TComputationTrace trace(model.Globals(), model.Results().Cells, dialogs, fileDialogs);
    TComputationTracePanel panel(trace, figures, cell, model.Session().LifeCycle().SaveFolder(), parent);
    panel.exec();
}
