// The status bar of the main menu.
#include "StatusBarView.h"

#include "Pictures.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

// Builds a one-line strip from a flat button and four labels, and afterwards only changes their
// texts, colours and visibility. Show fills the project part on the left and ShowUpdateNotice the
// notice on the right; the two share no state and may be called in either order. Clicks leave as
// signals: the button's own click is passed on, while the notice and its arrow are labels, whose
// mouse events pass through eventFilter.
TStatusBarView::TStatusBarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlStatus"));
    // A plain QWidget subclass does not paint a style sheet's background without this attribute,
    // and the white texts would then stand on the parent's colour.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#pnlStatus { background: #1f3b5c; } #pnlStatus QLabel { color: white; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    m_active = new QPushButton(this);
    m_active->setObjectName(QStringLiteral("StatusPanel3"));
    m_active->setFlat(true);
    m_active->setCursor(Qt::PointingHandCursor);
    m_active->setMinimumWidth(90);
    m_type = new QLabel(this);
    m_type->setObjectName(QStringLiteral("StatusPanel2"));
    m_type->setMinimumWidth(260);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("StatusPanel1"));
    m_update = new QLabel(this);
    m_update->setObjectName(QStringLiteral("AutoUpdate_Label"));
    m_update->setCursor(Qt::PointingHandCursor);
    m_update->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_update->hide();
    m_update->installEventFilter(this);
    m_arrow = new QLabel(this);
    m_arrow->setObjectName(QStringLiteral("imgUpdateArrow"));
    m_arrow->setPixmap(QIcon(PicturePath(QStringLiteral("update-arrow"))).pixmap(16, 16));
    m_arrow->setCursor(Qt::PointingHandCursor);
    m_arrow->hide();
    m_arrow->installEventFilter(this);
    layout->addWidget(m_active);
    layout->addWidget(m_type);
    // The name takes all spare width, which keeps the arrow and the notice at the right edge.
    layout->addWidget(m_name, 1);
    layout->addWidget(m_arrow);
    layout->addWidget(m_update);
    connect(m_active, &QPushButton::clicked, this, &TStatusBarView::ActiveClicked);
}

void TStatusBarView::Show(const TStatusTexts& texts)
{
    m_active->setText(texts.Active);
    // The colour value holds blue, green and red from high to low.
    const QColor colour(texts.ActiveColor & 0xFF, (texts.ActiveColor >> 8) & 0xFF, (texts.ActiveColor >> 16) & 0xFF);
    // For example, ActiveColor 0x0000FF gives red 255, green 0 and blue 0, so the name is
    // "#ff0000".
    m_active->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: bold; border: none; text-align: left; }")
                                .arg(colour.name()));
    m_type->setText(texts.ProjectType);
    m_name->setText(texts.ProjectName);
}

void TStatusBarView::ShowUpdateNotice(bool visible, const QString& text, bool arrow, const QString& hint)
{
    m_update->setVisible(visible);
    m_update->setText(text);
    m_update->setToolTip(hint);
    // The arrow never stands without the notice: arrow has no effect while visible is false.
    m_arrow->setVisible(visible && arrow);
    m_arrow->setToolTip(hint);
}

bool TStatusBarView::eventFilter(QObject* watched, QEvent* event)
{
    // A QLabel has no click signal, so the release of a mouse button counts as the click.
    // Returning true ends the event here; other events and other objects go on to QWidget.
    if ((watched == m_update || watched == m_arrow) && event->type() == QEvent::MouseButtonRelease) {
        emit UpdateNoticeClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
