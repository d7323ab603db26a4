// The setup dialog's binding: which control shows which part of the model,
// and which model event each click, keystroke and leave runs.
#include "Multip.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The label that says the dialog edits the active project, and the headings
// while it does.
const QString ActiveProjectStyle = QStringLiteral("color: #b4321e;");
// Used when the dialog does not edit the active project; ShowVisibility chooses between the two
// styles. The closing semicolon allows further style declarations to be appended, as the
// constructor does with the other one.
const QString HeadingStyle = QStringLiteral("color: #1d4f7c;");

// Ties a control, found by its object name, to a member of the model. The member pointer names no
// particular model, so the tables can be constant and serve whichever model Execute is given.
struct TCheckBinding {
    const char* Name;
    TMultCheckBox TMultipModel::*Box;
};
// ConnectControls, ShowVisibility and ShowValues all loop over this table. A new entry needs a
// check box with exactly this object name on one of the pages.
const TCheckBinding Checks[] = {{"L1", &TMultipModel::L1},
                                {"L2", &TMultipModel::L2},
                                {"L3", &TMultipModel::L3},
                                {"L4", &TMultipModel::L4},
                                {"L50", &TMultipModel::L50}};

// Radio buttons whose states the model keeps as one array.
struct TRadioGroup {
    // Names and States run in parallel: the button Names[i] stands for element i of the array.
    std::array<const char*, 4> Names;
    std::array<bool, 4> TMultipModel::*States;
};
// The order is part of the binding: with "Cur003" checked, the model holds Cur = {false, false,
// true, false}.
const TRadioGroup RadioGroups[] = {{{"Cur001", "Cur002", "Cur003", "Cur004"}, &TMultipModel::Cur},
                                   {{"Cfp01", "Cfp02", "Cfp03", "Cfp04"}, &TMultipModel::Cfp}};

// Two radio buttons whose states the model keeps as two flags.
struct TRadioPair {
    std::array<const char*, 2> Names;
    // Two separate flags of the model, in the order of Names; the loops treat them like the
    // elements of a group's array.
    std::array<bool TMultipModel::*, 2> States;
};
const TRadioPair RadioPairs[] = {{{"Kw", "Hp"}, {&TMultipModel::Kw, &TMultipModel::Hp}},
                                 {{"Metric", "English"}, {&TMultipModel::Metric, &TMultipModel::English}}};

// Text controls the model keeps as TMultEdit (line edits and memos).
struct TTextBinding {
    const char* Name;
    TMultEdit TMultipModel::*Edit;
};
// The table does not say which kind of control a name belongs to. The loops look for a line edit
// first and then for a memo.
const TTextBinding Texts[] = {{"CurrCustom", &TMultipModel::CurrCustom}, {"CustomTitle1", &TMultipModel::CustomTitle1},
                              {"CustomTitle2", &TMultipModel::CustomTitle2}, {"CfpDes", &TMultipModel::CfpDes},
                              {"LogoFileN", &TMultipModel::LogoFileN},   {"CompanyInfo", &TMultipModel::CompanyInfo},
                              {"PrBy", &TMultipModel::PrBy}};

// Searches the whole tree below root for a child with both this type and this object name, and
// gives nullptr if there is none. The text bindings use that result to tell line edits from memos.
template <class W>
W* Find(const QObject& root, const char* name)
{
    return root.findChild<W*>(QString::fromLatin1(name));
}

// Setting an unchanged text would move the cursor of the edit being typed in.
void ShowText(QLineEdit& edit, const QString& text)
{
    if (edit.text() != text)
        edit.setText(text);
}

void ShowText(QPlainTextEdit& memo, const QString& text)
{
    // setPlainText puts the cursor at the start, drops the undo history and emits textChanged, so
    // callers that must not write to the model block the memo's signals first.
    if (memo.toPlainText() != text)
        memo.setPlainText(text);
}

// An exclusive radio button cannot be unchecked by itself; the model may
// hold a group with none checked.
void ShowChecked(QRadioButton& radio, bool checked)
{
    if (radio.isChecked() == checked)
        return;
    // With auto-exclusion on, Qt ignores unchecking the checked button of a group. While it is
    // off, checking a button does not uncheck its neighbours either, so the caller has to go
    // through all buttons of the group.
    radio.setAutoExclusive(false);
    radio.setChecked(checked);
    radio.setAutoExclusive(true);
}

QPushButton* BottomButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// BuildSetupPages receives *m_tabs, so m_tabs must be declared before m_pages.
TMultip::TMultip(QWidget* parent, TLogoDialog logoDialog, TProxySettings proxySettings)
    : QDialog(parent), m_logoDialog(std::move(logoDialog)), m_proxySettings(std::move(proxySettings)),
      m_tabs(new QTabWidget(this)), m_pages(BuildSetupPages(*m_tabs)),
      m_activeProject(new QLabel(QStringLiteral("Active Project Settings"), this))
{
    setObjectName(QStringLiteral("Multip"));
    setWindowTitle(QStringLiteral("Program Setup"));
    m_tabs->setObjectName(QStringLiteral("PageControl"));
    m_activeProject->setObjectName(QStringLiteral("ActiveProjectLabel"));
    m_activeProject->setStyleSheet(ActiveProjectStyle + QStringLiteral("font-weight: bold;"));
    m_activeProject->hide();

    QPushButton* back = BottomButton(QStringLiteral("&Go Back"), "GoBack", this);
    QPushButton* next = BottomButton(QStringLiteral("&Next Page"), "NextPage", this);
    QPushButton* ok = BottomButton(QStringLiteral("&OK"), "OK", this);
    ok->setDefault(true); // Enter in a field takes the dialog's changes
    QPushButton* cancel = BottomButton(QStringLiteral("&Cancel"), "Cancel", this);
    ok->setDefault(true);
    connect(back, &QPushButton::clicked, this, [this] { Run([](TMultipModel& m) { m.GoBack(); }); });
    connect(next, &QPushButton::clicked, this, [this] { Run([](TMultipModel& m) { m.NextPage(); }); });
    // accept and reject both end in done, which finishes the edit in progress and tells the model
    // before the dialog closes.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_activeProject);
    buttons->addStretch();
    for (QPushButton* b : {back, next, ok, cancel})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    // Comes after BuildSetupPages, because the connections look up the page controls by object
    // name.
    ConnectControls();
}

// Connects the controls once for the life of the dialog. The handlers look at m_model when they
// run, not when they are connected, so they follow the model of the current Execute and do nothing
// outside it.
void TMultip::ConnectControls()
{
    for (const TCheckBinding& c : Checks)
        connect(Find<QCheckBox>(*this, c.Name), &QCheckBox::toggled, this, [this, box = c.Box](bool checked) {
            if (m_model)
                (m_model->*box).Checked = checked;
        });
    for (const TRadioGroup& g : RadioGroups)
        for (const char* name : g.Names)
            connect(Find<QRadioButton>(*this, name), &QRadioButton::toggled, this, [this, g] {
                if (!m_model)
                    return;
                // Changing the choice makes two buttons emit toggled, the one going off and the
                // one going on. Each run copies the whole group, so after the second the array
                // matches the screen, whichever came first.
                for (std::size_t i = 0; i < g.Names.size(); ++i)
                    (m_model->*g.States)[i] = Find<QRadioButton>(*this, g.Names[i])->isChecked();
            });
    for (const TRadioPair& p : RadioPairs)
        for (const char* name : p.Names)
            connect(Find<QRadioButton>(*this, name), &QRadioButton::toggled, this, [this, p] {
                if (!m_model)
                    return;
                for (std::size_t i = 0; i < p.Names.size(); ++i)
                    m_model->*p.States[i] = Find<QRadioButton>(*this, p.Names[i])->isChecked();
            });
    for (const TTextBinding& t : Texts) {
        // Shared by line edits and memos. It copies the member pointer, so it does not depend on
        // the loop variable.
        const auto store = [this, edit = t.Edit](const QString& text) {
            if (m_model)
                (m_model->*edit).Text = text;
        };
        if (auto* line = Find<QLineEdit>(*this, t.Name)) {
            // textEdited reports only what the user types, so a setText from ShowText does not
            // come back here as an edit.
            connect(line, &QLineEdit::textEdited, this, store);
        } else if (auto* memo = Find<QPlainTextEdit>(*this, t.Name)) {
            // textChanged carries no text and also fires when the program sets it, which is why
            // ShowValues blocks the memo's signals.
            connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, store, edit = t.Edit] {
                if (!m_model)
                    return;
                // A memo has no length limit of its own.
                const int max = (m_model->*edit).MaxLength;
                // A limit of 0 or less means none. With a limit of 200, a paste that brings the
                // text to 205 characters is cut to the first 200. The blocker keeps setPlainText
                // from calling this handler again, and the cursor is moved because setPlainText
                // leaves it at the start.
                if (max > 0 && memo->toPlainText().size() > max) {
                    const QSignalBlocker quiet(memo);
                    memo->setPlainText(memo->toPlainText().left(max));
                    memo->moveCursor(QTextCursor::End);
                }
                // Reads the memo again, so the model receives the shortened text.
                store(memo->toPlainText());
            });
        }
    }
    // The parameter edits: what the user types goes to the model's edit; the
    // key filter and the check on leaving run through the event filter.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        // This loop also meets the line edits of the Texts table. For a name that is no parameter
        // edit, PrmEdit gives null and the handler leaves the model alone.
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
            if (!m_model)
                return;
            if (auto* prm = m_model->PrmEdit(edit->objectName()))
                prm->SetText(text);
        });
    }

    // Qt reports index -1 when no tab is current, hence the lower bound. The cast relies on the
    // tabs standing in the order of the TPage values.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_model && index >= 0 && index < TMultipModel::PageCount)
            m_model->ActivePage = static_cast<TMultipModel::TPage>(index);
    });
    connect(m_pages.ResetEfficiency, &QPushButton::clicked, this, [this] { Run([](TMultipModel& m) { m.ResetEfficiency(); }); });
    connect(m_pages.ResetCustom, &QPushButton::clicked, this, [this] { Run([](TMultipModel& m) { m.ResetCustom(); }); });
    connect(m_pages.ResetCarbon, &QPushButton::clicked, this, [this] { Run([](TMultipModel& m) { m.ResetCarbon(); }); });
    connect(m_pages.SelectLogo, &QPushButton::clicked, this, [this] {
        Run([this](TMultipModel& m) {
            // The logo dialog comes to the front: this dialog is deactivated.
            m.Deactivate();
            m.SelectLogo(m_logoDialog);
        });
    });
    connect(m_pages.ClearLogo, &QPushButton::clicked, this, [this] { Run([](TMultipModel& m) { m.ClearLogo(); }); });
    // The callback is optional. It receives the current state of L50 and returns the new one,
    // which is then shown along with everything else.
    connect(m_pages.Url, &QLabel::linkActivated, this, [this] {
        if (m_model && m_proxySettings) {
            m_model->L50.Checked = m_proxySettings(m_model->L50.Checked);
            ShowModel();
        }
    });
}

// Borrows the model while the dialog is open. Edits go into it as they are made, also before a
// Cancel, so the return value is what tells the caller how the dialog ended. Clearing m_model
// afterwards turns the handlers and event methods off until the next call.
bool TMultip::Execute(TMultipModel& model)
{
    m_model = &model;
    ShowModel();
    const bool accepted = exec() == QDialog::Accepted;
    m_model = nullptr;
    return accepted;
}

// Order matters: the open edit is checked first, then the model is told that the dialog loses the
// front, and only then does the base class close the dialog. Cancel skips the check of the edit.
void TMultip::done(int result)
{
    if (m_model) {
        // "&OK" by the keyboard leaves the edit without moving the focus.
        if (result == QDialog::Accepted && focusWidget() && PrmNumber(focusWidget()))
            LeaveEdit(focusWidget()->objectName());
        m_model->Deactivate();
    }
    QDialog::done(result);
}

// Common path of the buttons that act on the model: run the action, then show the values and the
// page it may have changed. Visibility, captions and length limits are not refreshed; an action
// that changes those needs ShowModel.
void TMultip::Run(const std::function<void(TMultipModel&)>& action)
{
    if (!m_model)
        return;
    action(*m_model);
    ShowValues();
    ShowPage();
}

// Empty without a model, for anything but a line edit, and for a name the model does not know.
// Test the optional itself and not its number, as 0 would also be a found edit. A result also
// proves that m_model is set, which eventFilter relies on.
std::optional<int> TMultip::PrmNumber(const QObject* edit) const
{
    if (!m_model || !qobject_cast<const QLineEdit*>(edit))
        return std::nullopt;
    return m_model->PrmNumber(edit->objectName());
}

// Requires a model; callers make sure of it through PrmNumber. The values are shown again because
// EditExit may change them.
void TMultip::LeaveEdit(const QString& name)
{
    if (const auto n = m_model->PrmNumber(name)) {
        m_model->EditExit(*n);
        ShowValues();
    }
}

bool TMultip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && PrmNumber(watched)) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Only characters are filtered; editing and navigation keys pass.
        if (typed.size() == 1 && typed[0].isPrint() && !m_model->AcceptsKey(typed[0]))
            return true;
    } else if (event->type() == QEvent::FocusOut && PrmNumber(watched)) {
        // Another window coming to the front or a context menu does not
        // leave the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            LeaveEdit(watched->objectName());
    }
    // A focus change is passed on even after LeaveEdit, since the edit needs it for its own cursor
    // and selection.
    return QDialog::eventFilter(watched, event);
}

void TMultip::changeEvent(QEvent* event)
{
    // The event comes both when the window gains and when it loses the front; isActiveWindow picks
    // out the loss. This covers the window switch that eventFilter does not count as leaving an
    // edit.
    if (event->type() == QEvent::ActivationChange && m_model && !isActiveWindow())
        m_model->Deactivate();
    QDialog::changeEvent(event);
}

// The full refresh, needed when a model is first shown or when more than values may have changed.
// It requires m_model to be set, as do the three methods it calls.
void TMultip::ShowModel()
{
    ShowVisibility();
    ShowValues();
    ShowPage();
}

void TMultip::ShowVisibility()
{
    const TMultipModel& m = *m_model;
    setWindowTitle(m.Caption);
    for (int p = 0; p < TMultipModel::PageCount; ++p)
        m_tabs->setTabVisible(p, m.PageVisible[static_cast<std::size_t>(p)]);
    for (const TCheckBinding& c : Checks)
        Find<QCheckBox>(*this, c.Name)->setVisible((m.*c.Box).Visible);
    m_pages.Url->setVisible(m.UrlVisible);

    m_pages.DrivePanel->setTitle(m.DrivePanelCaption);
    m_pages.DrivePanel->setVisible(m.DrivePanelVisible);
    // Each entry joins a row of widgets, the efficiency type it shows and its visibility flag. The
    // row is held by reference, so the loop changes the widgets of m_pages themselves.
    const std::tuple<TSetupPageWidgets::TCurveRow&, TVarg5EfficiencyType, bool> rows[] = {
        {m_pages.DamperRow, vetOutletDamper, m.OutletDamperRowVisible},
        {m_pages.InletVaneRow, vetInletVane, m.InletVaneRowVisible},
        {m_pages.ValveRow, vetThrottlingValve, m.ValveRowVisible}};
    for (const auto& [row, type, visible] : rows) {
        // The row's curve serves its first application.
        row.Caption->setText(m.GetEfficiencyName(type, m.EfficiencySettings(type)->ApplicationIndex1));
        for (QWidget* w : row.Widgets)
            w->setVisible(visible);
    }
    for (QWidget* label : m_pages.FlowLabels)
        label->setVisible(m.FlowLabelsVisible);
    m_pages.LogoPanel->setVisible(m.LogoPanelVisible);

    // Only line edits can take the limit here; memos are cut in their textChanged handler instead.
    for (const TTextBinding& t : Texts)
        if (auto* line = Find<QLineEdit>(*this, t.Name); line && (m.*t.Edit).MaxLength > 0)
            line->setMaxLength((m.*t.Edit).MaxLength);

    // One answer of the model controls both signs of project editing, the label beside the buttons
    // and the heading colour, so the two cannot disagree.
    const bool project = m.ActiveProjectLabelVisible();
    m_activeProject->setVisible(project);
    for (QLabel* heading : m_pages.Headings)
        heading->setStyleSheet(project ? ActiveProjectStyle : HeadingStyle);
}

// Copies the model into the controls. Signals that would write back are blocked, because the
// handlers would otherwise store a half updated dialog in the model.
void TMultip::ShowValues()
{
    TMultipModel& m = *m_model;
    for (const TCheckBinding& c : Checks) {
        auto* box = Find<QCheckBox>(*this, c.Name);
        const QSignalBlocker quiet(box);
        box->setChecked((m.*c.Box).Checked);
    }
    for (const TRadioGroup& g : RadioGroups)
        for (std::size_t i = 0; i < g.Names.size(); ++i) {
            auto* radio = Find<QRadioButton>(*this, g.Names[i]);
            // Suppose the first button is checked and the model now wants the second. Unchecking
            // the first would run the handler, which would find no button checked and clear the
            // array, and the second button would then be shown unchecked too.
            const QSignalBlocker quiet(radio);
            ShowChecked(*radio, (m.*g.States)[i]);
        }
    for (const TRadioPair& p : RadioPairs)
        for (std::size_t i = 0; i < p.Names.size(); ++i) {
            auto* radio = Find<QRadioButton>(*this, p.Names[i]);
            const QSignalBlocker quiet(radio);
            ShowChecked(*radio, m.*p.States[i]);
        }
    for (const TTextBinding& t : Texts) {
        const TMultEdit& edit = m.*t.Edit;
        QWidget* control = nullptr;
        // No blocker is needed for a line edit, as its handlers listen to textEdited; the memo
        // below does need one.
        if (auto* line = Find<QLineEdit>(*this, t.Name)) {
            ShowText(*line, edit.Text);
            control = line;
        } else if (auto* memo = Find<QPlainTextEdit>(*this, t.Name)) {
            const QSignalBlocker quiet(memo);
            ShowText(*memo, edit.Text);
            control = memo;
        }
        control->setToolTip(edit.Hint);
    }
    // Picks out the parameter edits by name; the other line edits were filled from the Texts table
    // above. An edit whose text already matches keeps its cursor, so this may run while the user
    // is typing.
    for (QLineEdit* line : findChildren<QLineEdit*>())
        if (const TPlainPrmEdit* prm = m.PrmEdit(line->objectName())) {
            ShowText(*line, prm->Text());
            line->setEnabled(prm->Enabled());
        }
    Find<QLabel>(*this, "WeightLabel")->setText(m.WeightLabel);
}

void TMultip::ShowPage()
{
    // The page comes from the model here, so currentChanged need not report it back. The tab
    // widget still switches its page, because only its own outgoing signals are blocked.
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(m_model->ActivePage);
}
