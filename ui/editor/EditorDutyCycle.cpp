// The system editor's duty cycle (see EditorDutyCycle.h).
#include "EditorDutyCycle.h"

#include "ChartPreview.h"
#include "ParameterEdits.h"
#include "ProgramModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows the editor's duty cycle as one row per flow point, with a total, a duplicate mark, a
// preview chart and three buttons. The state lives in the model's editor fields: the label boxes
// and the alternate-rate boxes write into them, and Refresh brings the view in line with them. The
// flow and time edits come from TParameterEdits, and Refresh sets only their read-only look, not
// their text. Clicks on the alternate-rate boxes, Restore and Graph end in Changed; Import only
// emits ImportRequested.
const QString WetBulbCaptions[] = {QStringLiteral("< 40"),    QStringLiteral("40 - 45"), QStringLiteral("46 - 50"),
                                   QStringLiteral("51 - 55"), QStringLiteral("56 - 60"), QStringLiteral("61 - 65"),
                                   QStringLiteral("66 - 70"), QStringLiteral("71 - 75"), QStringLiteral("76 - 80"),
                                   QStringLiteral("> 80")};

// Grid columns of a flow point.
enum TColumn { cFlow, cFlowUnit, cTime, cTimeUnit, cLabel, cAlternate, cWetBulb };

// Makes the label's own font bold, so a heading keeps the family and size of the text around it.
QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A percentage edit of three digits, read-only where the feature switches
// say so: then it reads as text (no frame, no focus).
void ShowReadOnly(QLineEdit* edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    edit->setFrame(!readOnly);
    edit->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
}

} // namespace

// Builds the widgets only; visibility, labels, check marks and total are not set until Refresh is
// called.
TEditorDutyCycle::TEditorDutyCycle(TProgramModel& model, TParameterEdits& edits, QWidget* parent)
    : QGroupBox(QStringLiteral("Duty Cycle"), parent), m_model(model), m_edits(edits)
{
    setObjectName(QStringLiteral("pnlStp3_EditSyst_DutyCycl"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // Spans two columns, the edit and the "%" beside it.
    grid->addWidget(Heading(QStringLiteral("Flow"), this), 0, cFlow, 1, 2);
    grid->addWidget(Heading(QStringLiteral("Time"), this), 0, cTime, 1, 2);
    m_labelHeading = Heading(QStringLiteral("Label"), this);
    grid->addWidget(m_labelHeading, 0, cLabel);
    m_alternateHeading = Heading(QStringLiteral("Alt."), this);
    grid->addWidget(m_alternateHeading, 0, cAlternate, Qt::AlignHCenter);
    m_wetBulbHeading = Heading(QStringLiteral("Wet Bulb Temp. (F)"), this);
    grid->addWidget(m_wetBulbHeading, 0, cWetBulb);

    // Wide enough for four digits plus 16 pixels, one digit more than "100" needs. The total uses
    // the same width and so lines up with the times above it.
    const int percentWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16;
    // The point's number is also its grid row. Row 0 holds the headings, so the first point must
    // be 1 or higher.
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i) {
        // m_points counts from 0, while the editor fields are indexed by the point number itself.
        TPoint& point = m_points[i - FlowPercentLow];
        const int row = i;
        // The edits are asked for by number, 25 + i for the flow and 15 + i for the time: point 3
        // gets 28 and 18.
        point.Flow = m_edits.Add(25 + i, this);
        point.Flow->setToolTip(QStringLiteral("Enter flow rate in percentage"));
        point.Time = m_edits.Add(15 + i, this);
        point.Time->setToolTip(QStringLiteral("Enter duty cycle percentage, total 100%"));
        for (QLineEdit* edit : {point.Flow, point.Time})
            edit->setFixedWidth(percentWidth);
        grid->addWidget(point.Flow, row, cFlow);
        grid->addWidget(new QLabel(QStringLiteral("%"), this), row, cFlowUnit);
        grid->addWidget(point.Time, row, cTime);
        grid->addWidget(new QLabel(QStringLiteral("%"), this), row, cTimeUnit);

        point.Label = new QComboBox(this);
        point.Label->setObjectName(QStringLiteral("ccbStp3_EditSyst_FlowPercLabl%1").arg(i));
        // Free text can be typed; the list itself offers just one empty entry, which clears the
        // label.
        point.Label->setEditable(true);
        point.Label->addItem(QString());
        point.Label->lineEdit()->setMaxLength(m_model.Fields().FlowPercentLabel[i].MaxLength);
        point.Label->setMinimumContentsLength(12);
        // Typed text goes into the field as it is typed, as in the name
        // field; nothing else follows it before the system is stored.
        connect(point.Label, &QComboBox::editTextChanged, this, [this, i](const QString& text) {
            // Refresh's setEditText() raises the same signal as typing; without the flag its
            // writes would be stored as if they had been typed.
            if (!m_refreshing)
                m_model.Fields().FlowPercentLabel[i].Text = text;
        });
        grid->addWidget(point.Label, row, cLabel);

        point.Alternate = new QCheckBox(this);
        // Named after a percentage that falls by 10 per point: point 1 gives "Peak100", point 4
        // "Peak70".
        point.Alternate->setObjectName(QStringLiteral("Peak%1").arg(110 - 10 * i));
        point.Alternate->setToolTip(QStringLiteral("Check to select off-peak/alternate rate"));
        // clicked, not toggled: the setChecked() in Refresh does not raise it, so no m_refreshing
        // test is needed here.
        connect(point.Alternate, &QCheckBox::clicked, this, [this, i](bool checked) {
            // Stored first, because the check and Refresh both read the field; Changed goes out
            // last, when model and view agree.
            m_model.Fields().PeakSelect[i].Checked = checked;
            // A flow percentage may appear twice when one point is at the
            // alternate rate: the duplicate mark follows the boxes.
            m_model.Editor().ValidateDutyCycle(false);
            Refresh();
            emit Changed();
        });
        grid->addWidget(point.Alternate, row, cAlternate, Qt::AlignHCenter);

        // The captions go with the points in order, the first with the lowest point number. There
        // are ten, so the range of points must not grow beyond that without adding captions.
        point.WetBulb = new QLabel(WetBulbCaptions[i - FlowPercentLow], this);
        point.WetBulb->setObjectName(QStringLiteral("lblStp3_EditSyst_WetBulbTemp%1").arg(i));
        grid->addWidget(point.WetBulb, row, cWetBulb);
    }
    // The sum sits under the time column.
    const int sumRow = FlowPercentHigh + 1;
    m_duplicate = new QLabel(this);
    m_duplicate->setObjectName(QStringLiteral("DuplicateLabel"));
    grid->addWidget(m_duplicate, sumRow + 1, cFlow, 1, 2);
    // The underscores are the line drawn under a column of figures; the total stands in the row
    // below.
    grid->addWidget(new QLabel(QStringLiteral("______ +"), this), sumRow, cTime, 1, 2);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("TotalDutyCycle"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setFixedWidth(percentWidth);
    grid->addWidget(m_total, sumRow + 1, cTime);
    grid->setColumnStretch(cLabel, 1);
    layout->addLayout(grid);

    m_chart = new TChartPreview(QStringLiteral("DutyChart"), this);
    m_chart->setMinimumHeight(190);
    layout->addWidget(m_chart, 1);

    auto* buttons = new QHBoxLayout;
    // Made first: the focus reaches it before "Restore" and "Graph".
    m_import = new QPushButton(QStringLiteral("&Import…"), this);
    m_import->setObjectName(QStringLiteral("btnStp3_EditSyst_DutyCyclImport"));
    m_import->setToolTip(QStringLiteral("Fill the duty cycle from a log of measured flow, speed or power"));
    // One signal passed on as another: the import itself is left to whoever is connected.
    connect(m_import, &QPushButton::clicked, this, &TEditorDutyCycle::ImportRequested);
    auto* restore = new QPushButton(QStringLiteral("Restore"), this);
    restore->setObjectName(QStringLiteral("btnStp3_EditSyst_DutyCyclRestore"));
    restore->setToolTip(QStringLiteral("Restore default values for Duty Cycle percentages"));
    // The model restores its values first, then Refresh shows them.
    connect(restore, &QPushButton::clicked, this, [this] {
        m_model.Editor().RestoreDutyCycle();
        Refresh();
        emit Changed();
    });
    m_graph = new QPushButton(QStringLiteral("Graph"), this);
    m_graph->setObjectName(QStringLiteral("btnStp3_EditSyst_DutyCyclGraph"));
    m_graph->setToolTip(QStringLiteral("Enlarge duty cycle graph"));
    // No Refresh here; the click goes to the session's steps, and Changed follows.
    connect(m_graph, &QPushButton::clicked, this, [this] {
        m_model.Session().Steps().DutyCycleGraphClick();
        emit Changed();
    });
    buttons->addStretch();
    buttons->addWidget(m_import);
    buttons->addWidget(restore);
    buttons->addWidget(m_graph);
    layout->addLayout(buttons);
}

// Copies the fields into the widgets and may be called as often as needed. m_refreshing must be
// cleared on every way out, or typed labels would no longer be stored.
void TEditorDutyCycle::Refresh()
{
    m_refreshing = true;
    const TEditorFields& fields = m_model.Fields();
    setVisible(fields.DutyCyclePanelVisible);
    for (int i = FlowPercentLow; i <= FlowPercentHigh; ++i) {
        const TPoint& point = m_points[i - FlowPercentLow];
        ShowReadOnly(point.Flow, fields.FlowEditsReadOnly);
        ShowReadOnly(point.Time, fields.TimeEditsReadOnly);
        // Set only when different: writing the same text again would move the cursor to the end
        // while the user is typing in the middle of a label.
        if (point.Label->currentText() != fields.FlowPercentLabel[i].Text)
            point.Label->setEditText(fields.FlowPercentLabel[i].Text);
        point.Label->setVisible(fields.FlowPercentLabelsVisible);
        point.Alternate->setChecked(fields.PeakSelect[i].Checked);
        point.Alternate->setVisible(fields.PeakSelect[i].Visible);
        point.WetBulb->setVisible(fields.WetBulbColumnVisible);
    }
    m_labelHeading->setVisible(fields.FlowPercentLabelsVisible);
    m_alternateHeading->setVisible(fields.AlternateRateVisible);
    m_wetBulbHeading->setVisible(fields.WetBulbColumnVisible);

    m_total->setText(fields.TotalDutyCycle.Text);
    m_total->setVisible(fields.TotalDutyCycle.Visible);
    // Starts from a default palette each time, so the red disappears once the total is no longer
    // marked.
    QPalette palette;
    if (fields.TotalDutyCycle.Color == EditorColorRed)
        palette.setColor(QPalette::WindowText, Qt::red);
    m_total->setPalette(palette);
    m_duplicate->setText(fields.DuplicateLabel.Text);
    // Red at all times; with no duplicate text there is nothing to see.
    QPalette red;
    red.setColor(QPalette::WindowText, Qt::red);
    m_duplicate->setPalette(red);

    m_graph->setVisible(m_model.Session().Steps().DutyCycleGraphButtonVisible());
    // Times that cannot be typed cannot be imported either.
    m_import->setVisible(!fields.TimeEditsReadOnly);
    // The bars come from the model's results, not from the fields read above, so the chart shows
    // what was last calculated there.
    m_chart->Show(m_model.Results().Charts.DutyChart, m_model.Globals().Locale);
    m_refreshing = false;
}
