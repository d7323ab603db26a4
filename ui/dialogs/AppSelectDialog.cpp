// The application-select dialog (see AppSelectDialog.h).
#include "AppSelectDialog.h"
#include "DialogParts.h"
#include "HelpTopics.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Builds the dialog once and then works as a thin view: each choice goes to the model, and Refresh
// reads the outcome back into the widgets. The model pointer is set only while Execute runs;
// outside that time Refresh and the start buttons do nothing, and a choice on a picture is not
// forwarded. The pictures are plain labels, so eventFilter turns their clicks and keys into model
// calls. The selection frame and the focus frame lie outside the layout and are placed by hand
// around a picture.
const QString PictureHint = QStringLiteral("Click here to select then click Start button");
const QString StartHint = QStringLiteral("Start Estimation");
constexpr int TypePictureSize = 96;
constexpr int MultiPictureSize = 128;

// One option of the dialog: a titled panel.
QFrame* OptionPanel(const QString& title, const char* name, QWidget* parent, QVBoxLayout*& layout)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    // The new layout goes back to the caller through the reference parameter, so the option's own
    // widgets follow below the caption.
    layout = new QVBoxLayout(panel);
    auto* caption = new QLabel(title, panel);
    SetFontStyle(*caption, {.Bold = true, .Scale = 1.15});
    layout->addWidget(caption);
    return panel;
}

QLabel* WrappedText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

TAppSel2::TAppSel2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AppSel2"));
    setWindowTitle(QStringLiteral("Torveld Enervisor"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a dialog border: no resizing
    layout->addWidget(HeadingLabel(QStringLiteral("Select from the following project options:"), this));

    // A single system of one application type.
    QVBoxLayout* single = nullptr;
    layout->addWidget(OptionPanel(QStringLiteral("Single Fan, Pump or Cooling Tower System"), "pnlSingle", this, single));
    single->addWidget(WrappedText(
        QStringLiteral("Select a drive model, define your system, and estimate your investment and energy savings."), this));
    single->addSpacing(6); // room for the selection frame
    auto* pictures = new QHBoxLayout;
    // The position in this table is the application type: index 0, 1 or 2 is what eventFilter
    // passes to TypePictureClick and what PictureOf maps the fan, pump and cooling tower frames
    // to. Reordering the rows means changing PictureOf as well. The cooling tower's shortcut
    // letter is O because C belongs to "&Cancel".
    static constexpr struct { const char* picture; const char* name; const char* caption; } types[] = {
        {"app-fan", "imgFan", "&Fan"}, {"app-pump", "imgPump", "&Pump"}, {"app-cooling-tower", "imgCoolingTower", "C&ooling Tower"}};
    for (int i = 0; i < 3; ++i) {
        auto* column = new QVBoxLayout;
        m_typePictures[i] = PictureLabel(types[i].picture, types[i].name, TypePictureSize, PictureHint, this);
        // Without the filter the label would show the hand cursor but ignore clicks and keys.
        m_typePictures[i]->installEventFilter(this);
        column->addWidget(m_typePictures[i], 0, Qt::AlignHCenter);
        // Alt and the caption's letter reach the picture; Space chooses it.
        auto* caption = new QLabel(QLatin1String(types[i].caption), this);
        caption->setBuddy(m_typePictures[i]);
        column->addWidget(caption, 0, Qt::AlignHCenter);
        pictures->addLayout(column);
        pictures->addSpacing(12);
    }
    pictures->addStretch(1);
    m_start = DialogButton(QStringLiteral("&Start"), "BitBtn1", StartHint, this);
    m_start->setDefault(true);
    pictures->addWidget(m_start, 0, Qt::AlignBottom);
    // Adding the row to the panel's layout makes the panel the parent of its widgets, although
    // they were created with the dialog as parent. Their positions are therefore relative to the
    // panel, and the frames need mapTo(this) to find them.
    single->addLayout(pictures);
    single->addWidget(WrappedText(QStringLiteral("Click / Select desired system then click start button."), this));

    // A project of several systems.
    QVBoxLayout* multi = nullptr;
    layout->addWidget(OptionPanel(QStringLiteral("Multiple Fan, Pump or Cooling Tower Systems"), "pnlMulti", this, multi));
    multi->addWidget(WrappedText(
        QStringLiteral("Define a project that contains multiple systems of similar or different size, and estimate "
                       "your investment and energy savings. Each system can be used for a different application."),
        this));
    multi->addSpacing(6);
    auto* multiRow = new QHBoxLayout;
    m_multiPicture = PictureLabel("app-multi-system", "imgMultiSystem", MultiPictureSize, PictureHint, this);
    m_multiPicture->installEventFilter(this);
    multiRow->addWidget(m_multiPicture);
    multiRow->addSpacing(12);
    multiRow->addWidget(WrappedText(QStringLiteral("Click start button to select project with multiple Systems."), this), 1);
    // The shortcut letter is T, since S already belongs to the first start button.
    m_start2 = DialogButton(QStringLiteral("S&tart"), "BitBtn2", StartHint, this);
    multiRow->addWidget(m_start2, 0, Qt::AlignBottom);
    multi->addLayout(multiRow);

    layout->addWidget(WrappedText(
        QStringLiteral("Note: Application can always be changed after selection is made and an estimation is started."),
        this));

    auto* buttons = new QHBoxLayout;
    auto* help = DialogButton(QStringLiteral("&Help"), "btnHelp", QStringLiteral("Get Help!"), this);
    auto* cancel = DialogButton(QStringLiteral("&Cancel"), "btnCancel", QStringLiteral("Go Back to the main menu"), this);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The list of application types is the model's; it is kept here by
    // name only, never shown.
    m_systemSelect = new QComboBox(this);
    m_systemSelect->setObjectName(QStringLiteral("SystemSelect"));
    m_systemSelect->hide();

    // The frame floats over the layout and lets clicks through to the picture.
    m_shpSele = new QFrame(this);
    m_shpSele->setObjectName(QStringLiteral("shpSele"));
    m_shpSele->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The selector matches the object name set above, so the two have to change together or the
    // border disappears.
    m_shpSele->setStyleSheet(QStringLiteral("#shpSele { border: 3px solid palette(highlight); border-radius: 4px; }"));
    m_shpSele->hide();
    // The pictures are chosen with the keyboard as with the mouse: Tab
    // reaches each, Space or Enter chooses it, a dotted frame shows where
    // the focus is.
    for (QLabel* picture : {m_typePictures[0], m_typePictures[1], m_typePictures[2], m_multiPicture})
        picture->setFocusPolicy(Qt::StrongFocus);
    m_focusFrame = new QFrame(this);
    m_focusFrame->setObjectName(QStringLiteral("shpFocus"));
    m_focusFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusFrame->setStyleSheet(QStringLiteral("#shpFocus { border: 1px dotted palette(text); }"));
    m_focusFrame->hide();

    connect(m_start, &QPushButton::clicked, this, [this] { StartClicked(false); });
    connect(m_start2, &QPushButton::clicked, this, [this] { StartClicked(true); });
    connect(cancel, &QPushButton::clicked, this, &TAppSel2::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit HelpRequested(HelpTopics::NewProject); });
    // F1 clicks the button rather than emitting the signal itself, so both ways to the help share
    // one path.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, help, &QPushButton::click);
}

// Lends the model to the dialog for the length of exec, which blocks until the dialog closes; the
// model has to live at least that long. The value exec returns is dropped, because the model has
// already been told of the start or the cancel by then.
void TAppSel2::Execute(TAppSelectModel& model)
{
    m_model = &model;
    Refresh();
    CentreOnScreen(*this);
    exec();
    m_model = nullptr;
}

// Tells the model of the cancel before the dialog closes, while m_model is still set. A successful
// start closes through accept instead, so it does not reach CancelClick.
void TAppSel2::reject()
{
    if (m_model)
        m_model->CancelClick();
    QDialog::reject();
}

// Sees the events of the four pictures before they do. Focus changes only move or hide the dotted
// frame and then go on to the label; a choice is passed to the model and consumed.
bool TAppSel2::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* picture = qobject_cast<QLabel*>(watched); picture && event->type() == QEvent::FocusIn) {
        // The focus frame lies 8 pixels outside the picture and the selection frame 5, so both can
        // be seen around the same one. A 96 x 96 picture at (20, 30) gets a focus frame of 112 x
        // 112 at (12, 22) and a selection frame of 106 x 106 at (15, 25).
        m_focusFrame->setGeometry(QRect(picture->mapTo(this, QPoint(0, 0)), picture->size()).adjusted(-8, -8, 8, 8));
        m_focusFrame->show();
        m_focusFrame->raise();
    } else if (event->type() == QEvent::FocusOut) {
        // When the focus moves from one picture to another, the old one loses it first, so the
        // frame is hidden here and shown again at its new place.
        m_focusFrame->hide();
    }
    // The event type is tested before the casts, which are valid only for a key event here and a
    // mouse event below.
    const bool keyChoice = event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    const bool mouseChoice = event->type() == QEvent::MouseButtonPress &&
                             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (m_model && (keyChoice || mouseChoice)) {
        if (watched == m_multiPicture) {
            m_model->MultiSystemPictureClick();
            Refresh();
            // Returning true ends the event here. Otherwise Enter on a picture would travel on to
            // the dialog and press its default button, "&Start", instead of just choosing.
            return true;
        }
        for (int type = 0; type < 3; ++type)
            if (watched == m_typePictures[type]) {
                m_model->TypePictureClick(type);
                Refresh();
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void TAppSel2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The pictures have their places only once the layout has run.
    Refresh();
}

void TAppSel2::StartClicked(bool multiSystem)
{
    if (!m_model)
        return;
    // The model decides whether the dialog may close. On false it stays open, and the refresh
    // shows whatever the model changed in the meantime.
    const bool close = multiSystem ? m_model->Start2Click() : m_model->StartClick();
    Refresh();
    if (close)
        accept();
}

// Gives null when nothing is chosen, which Refresh takes as the order to hide the frame. The
// switch has no default, so a compiler that warns about unhandled enumerators can point out a new
// frame value here.
QLabel* TAppSel2::PictureOf(TAppSelectFrame frame) const
{
    switch (frame) {
    case TAppSelectFrame::Fan: return m_typePictures[0];
    case TAppSelectFrame::Pump: return m_typePictures[1];
    case TAppSelectFrame::CoolingTower: return m_typePictures[2];
    case TAppSelectFrame::MultiSystem: return m_multiPicture;
    case TAppSelectFrame::None: break;
    }
    return nullptr;
}

// Copies the model's whole state into the widgets and writes nothing back, so it can be called
// after any model call, as often as needed.
void TAppSel2::Refresh()
{
    if (!m_model)
        return;
    m_systemSelect->clear();
    for (const TIdList::Item& item : m_model->SystemSelect().Items())
        m_systemSelect->addItem(item.Text, item.Id);
    // The index is set after the items, because a combo box selects its first entry by itself when
    // it is filled from empty.
    m_systemSelect->setCurrentIndex(m_model->SystemSelect().ItemIndex());
    // Only the first start button follows the model; the multi-system one stays enabled.
    m_start->setEnabled(m_model->StartEnabled());

    QLabel* picture = PictureOf(m_model->Frame());
    m_shpSele->setVisible(picture != nullptr);
    if (picture) {
        // The frame hugs the chosen picture with a small margin.
        const QRect place(picture->mapTo(this, QPoint(0, 0)), picture->size());
        m_shpSele->setGeometry(place.adjusted(-5, -5, 5, 5));
        // The frame is a sibling of the panels, so it has to be on top of them to be seen.
        m_shpSele->raise();
    }
}
