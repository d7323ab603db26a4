// The splash window.
#include "Loading.h"

#include "Pictures.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Renders the splash drawing to a pixmap before the window is built on it, then shows that window
// without waiting for the event loop.
QPixmap SplashPicture()
{
    QSvgRenderer svg(PicturePath(QStringLiteral("splash")));
    QSize size = svg.defaultSize();
    // A drawing that fails to load has an empty default size, and nothing can be painted on an
    // empty pixmap.
    if (size.isEmpty())
        size = QSize(480, 300);
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    svg.render(&painter);
    return picture;
}

} // namespace

TLoading::TLoading() : QSplashScreen(SplashPicture())
{
    setObjectName(QStringLiteral("Loading"));
}

void TLoading::ShowNow()
{
    show();
    repaint();
    // Handles pending window events here, since the caller's slow work would otherwise hold them
    // up.
    QApplication::processEvents();
}
