// A small build tool: draws an SVG picture with Qt's own SVG renderer into a
// PNG, so the icon sizes the desktop wants come from the same drawing the
// program shows and need no other converter.
//
//   dorlix_render_svg INPUT.svg OUTPUT.png [WIDTHxHEIGHT | SIDE]
//
// Without a size the picture's own size is used.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>
#include <optional>

namespace {

std::optional<QSize> ParseSize(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() > 2)
        return std::nullopt;
    bool okW = false;
    bool okH = false;
    const int w = parts.front().toInt(&okW);
    const int h = parts.size() == 2 ? parts.back().toInt(&okH) : w;
    if (!okW || (parts.size() == 2 && !okH) || w <= 0 || h <= 0)
        return std::nullopt;
    return QSize(w, h);
}

} // namespace

int main(int argc, char* argv[])
{
    // A build step has no display; the pictures' texts still need fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: dorlix_render_svg INPUT.svg OUTPUT.png [WIDTHxHEIGHT | SIDE]\n");
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "dorlix_render_svg: %s is not a picture Qt can draw\n", qPrintable(args.at(1)));
        return 1;
    }
    const std::optional<QSize> size = args.size() == 4 ? ParseSize(args.at(3)) : renderer.defaultSize();
    if (!size || size->isEmpty()) {
        std::fprintf(stderr, "dorlix_render_svg: no usable size\n");
        return 2;
    }
    QImage image(*size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter);
    }
    if (!image.save(args.at(2), "PNG")) {
        std::fprintf(stderr, "dorlix_render_svg: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
