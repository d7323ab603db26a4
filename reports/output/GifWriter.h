// GIF files of page images, written with giflib (Qt reads GIF but cannot
// write it): a popularity palette of the image's 256 most frequent colours,
// every other colour drawn in the nearest of them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The image as GIF bytes, or nullopt with error set when giflib refuses it.
std::optional<QByteArray> GifBytes(const QImage& image, QString& error);
