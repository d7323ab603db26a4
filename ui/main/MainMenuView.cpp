// The main menu view: a background drawn to the view's size and the hot spots
// centred on it (layouts keep them in place at any size and screen density).
#include "MainMenuView.h"

#include "Pictures.h"
#include "uLink.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The caller must still put the button in a layout and connect its click; here it only gets its
// parent, which owns it. The object name is what findChild and style rules can find it by.
QToolButton* HotSpot(const char* objectName, const char* caption, const char* hint, const char* picture, QWidget* parent)
{
    auto* spot = new QToolButton(parent);
    spot->setObjectName(QLatin1String(objectName));
    spot->setText(QLatin1String(caption));
    spot->setToolTip(QLatin1String(hint));
    spot->setIcon(QIcon(PicturePath(QLatin1String(picture))));
    spot->setIconSize(QSize(112, 112));
    spot->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    spot->setAutoRaise(true);
    spot->setCursor(Qt::PointingHandCursor);
    // The hover fill has alpha 150 of 255, about 59 percent white, so the background picture still
    // shows through it.
    spot->setStyleSheet(QStringLiteral("QToolButton { font-size: 13pt; font-weight: bold; color: #1f3b5c; padding: 8px; }"
                                       "QToolButton:hover { background: rgba(255,255,255,150); border-radius: 8px; }"));
    return spot;
}

// The caption may be empty and filled in later, as the constructor does for the web address.
TLink* Link(const char* objectName, const QString& caption, QWidget* parent)
{
    auto* link = new TLink(caption, parent);
    link->setObjectName(QLatin1String(objectName));
    return link;
}

} // namespace

// The renderer loads the picture once, here, and is a child of the view, so it needs no delete.
TMainMenuView::TMainMenuView(QWidget* parent)
    : QWidget(parent), m_background(new QSvgRenderer(PicturePath(QStringLiteral("mainmenu-background")), this))
{
    setObjectName(QStringLiteral("pnlMain"));
    auto* layout = new QVBoxLayout(this);
    // Spare height is split 3 to 2 with the stretch below the hint: 500 spare pixels put 300 above
    // the hot spots and 200 under the hint.
    layout->addStretch(3);
    auto* spots = new QHBoxLayout;
    spots->addStretch(1);
    QToolButton* newProject = HotSpot("imgNewProject", "NEW PROJECT", "Start a New Enervisor Project",
                                      "hotspot-new-project", this);
    QToolButton* openProject = HotSpot("imgOpenProject", "OPEN PROJECT", "Open a previously saved Enervisor Project",
                                       "hotspot-open-project", this);
    QToolButton* activeProject = HotSpot("imgActiveProject", "ACTIVE PROJECT",
                                         "Go back to the Active Enervisor Project", "hotspot-active-project", this);
    for (QToolButton* spot : {newProject, openProject, activeProject}) {
        spots->addWidget(spot);
        spots->addSpacing(36);
    }
    spots->addStretch(1);
    layout->addLayout(spots);
    auto* hint = new QLabel(QStringLiteral("Click icon to activate function"), this);
    hint->setObjectName(QStringLiteral("lblClickIcon"));
    hint->setAlignment(Qt::AlignHCenter);
    hint->setStyleSheet(QStringLiteral("color: #3d4f66; font-style: italic;"));
    layout->addWidget(hint);
    layout->addStretch(2);
    auto* links = new QHBoxLayout;
    TLink* documentation = Link("lnkDocumentation", QStringLiteral("Click here for product documentation"), this);
    // The maker's web address: its text and address come with the first display.
    m_webAddress = Link("lnkWebAddress", QString(), this);
    TLink* feedback = Link("lnkFeedback", QStringLiteral("Submit Comments, Suggestions or Bugs"), this);
    links->addWidget(documentation);
    // Equal stretches on both sides keep the web address midway between its neighbours, whatever
    // the length of their texts.
    links->addStretch(1);
    links->addWidget(m_webAddress);
    links->addStretch(1);
    links->addWidget(feedback);
    layout->addLayout(links);

    // The view does no work on a click: it passes each one on as its own signal, and TFanForm runs
    // the command. The web address link is not forwarded.
    connect(newProject, &QToolButton::clicked, this, &TMainMenuView::NewProjectClicked);
    connect(openProject, &QToolButton::clicked, this, &TMainMenuView::OpenProjectClicked);
    connect(activeProject, &QToolButton::clicked, this, &TMainMenuView::ActiveProjectClicked);
    connect(documentation, &TLink::clicked, this, &TMainMenuView::DocumentationClicked);
    connect(feedback, &TLink::clicked, this, &TMainMenuView::FeedbackClicked);
}

// The address serves as both caption and target. TFanForm::FirstDisplay calls this; until then the
// link has no text.
void TMainMenuView::SetWebAddress(const QString& address)
{
    m_webAddress->setText(address);
    m_webAddress->SetURL(address);
}

void TMainMenuView::paintEvent(QPaintEvent*)
{
    // The picture is drawn once at the size shown; every repaint (a hot spot
    // under the mouse) copies it.
    const qreal ratio = devicePixelRatioF();
    // A null pixmap has size 0 x 0, so the first paint of a view with any area draws the picture.
    // The ratio is compared too, because a move to a screen of another density can leave the
    // logical size unchanged.
    if (m_shownBackground.deviceIndependentSize() != QSizeF(size()) || m_shownBackground.devicePixelRatio() != ratio) {
        // The pixmap is sized in device pixels: a view of 1000 x 600 at ratio 1.5 needs 1500 x
        // 900.
        m_shownBackground = QPixmap(size() * ratio);
        // Set before the painter is opened, so that the render rectangle below can be given in the
        // view's logical size.
        m_shownBackground.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined; without the fill, areas the picture leaves
        // unpainted could show garbage.
        m_shownBackground.fill(Qt::transparent);
        // This painter ends with the block, before the pixmap is read below.
        QPainter picture(&m_shownBackground);
        m_background->render(&picture, QRectF(QPointF(0, 0), QSizeF(size())));
    }
    // Child widgets are painted after their parent, so the hot spots and links lie over the
    // picture.
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_shownBackground);
}
