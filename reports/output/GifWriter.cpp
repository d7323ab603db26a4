// Encoding page images as GIF with a popularity palette (see GifWriter.h).
#include "GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Encodes an image as a one-frame GIF in memory in two passes over its pixels. The first counts
// colours and keeps the most frequent as the palette; the second turns each row into palette
// indices and hands it to giflib, whose output is appended to a byte array. A colour outside the
// palette is matched to its nearest entry once and then remembered. Failures come back as text
// with no bytes.
constexpr int MaxColours = 256;

// The most frequent colours first, at most 256.
std::vector<QRgb> PopularColours(const QImage& image)
{
    std::unordered_map<QRgb, std::uint32_t> counts;
    // A page is runs of one colour (white above all): counted a run at a time.
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            // The top byte is masked off here and again when the rows are written, so both passes
            // look colours up by the same key.
            const QRgb colour = line[x] & RGB_MASK;
            int end = x + 1;
            while (end < image.width() && (line[end] & RGB_MASK) == colour)
                ++end;
            counts[colour] += static_cast<std::uint32_t>(end - x);
            x = end;
        }
    }
    std::vector<std::pair<QRgb, std::uint32_t>> byCount(counts.begin(), counts.end());
    const auto kept = std::min<std::size_t>(byCount.size(), MaxColours);
    // Ties go to the smaller colour value, so the palette does not depend on
    // the hash map's order.
    std::partial_sort(byCount.begin(), byCount.begin() + static_cast<std::ptrdiff_t>(kept), byCount.end(),
                      [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    std::vector<QRgb> palette;
    for (std::size_t i = 0; i < kept; ++i)
        palette.push_back(byCount[i].first);
    return palette;
}

// Compares squared distances in RGB, at most 3 * 255 * 255 = 195075, so an int holds them. On
// equal distance the earlier entry wins, which is the more frequent colour.
int Nearest(const std::vector<QRgb>& palette, QRgb colour)
{
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Output callback for giflib, which expects the number of bytes taken; UserData is the array given
// to EGifOpen.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

struct TMapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

QString GifError(int code)
{
    // giflib returns null for a code it does not know, so the number is shown instead.
    const char* text = GifErrorString(code);
    return text ? QString::fromUtf8(text) : QStringLiteral("GIF error %1").arg(code);
}

} // namespace

std::optional<QByteArray> GifBytes(const QImage& source, QString& error)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const std::vector<QRgb> palette = PopularColours(image);

    // giflib wants a power of two of entries; the spare ones stay black.
    int bits = 1;
    // 5 colours give 3 bits and 8 entries; a single colour still gets 2 entries.
    while ((1 << bits) < static_cast<int>(palette.size()))
        ++bits;
    std::vector<GifColorType> entries(static_cast<std::size_t>(1) << bits, GifColorType{0, 0, 0});
    // Starts with the palette's own colours and grows by each colour matched below, so Nearest
    // runs once per distinct colour.
    std::unordered_map<QRgb, GifPixelType> index;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        entries[i] = GifColorType{static_cast<GifByteType>(qRed(palette[i])), static_cast<GifByteType>(qGreen(palette[i])),
                                  static_cast<GifByteType>(qBlue(palette[i]))};
        index.emplace(palette[i], static_cast<GifPixelType>(i));
    }
    const std::unique_ptr<ColorMapObject, TMapDeleter> map(GifMakeMapObject(static_cast<int>(entries.size()), entries.data()));
    if (!map) {
        error = QStringLiteral("cannot make the GIF palette");
        return std::nullopt;
    }

    QByteArray bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendBytes, &code);
    if (!gif) {
        error = GifError(code);
        return std::nullopt;
    }
    // The palette goes in as the global one; the image passes none of its own and so uses it.
    bool ok = EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.width()));
    for (int y = 0; ok && y < image.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb last = 0;
        GifPixelType lastIndex = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = pixels[x] & RGB_MASK;
            // Black is 0 after masking, the same as the initial last; without the x == 0 test a
            // row starting with black would take entry 0, whatever its colour.
            if (x == 0 || colour != last) {
                auto found = index.find(colour);
                if (found == index.end())
                    found = index.emplace(colour, static_cast<GifPixelType>(Nearest(palette, colour))).first;
                last = colour;
                lastIndex = found->second;
            }
            line[static_cast<std::size_t>(x)] = lastIndex;
        }
        ok = EGifPutLine(gif, line.data(), image.width()) == GIF_OK;
    }
    // Read before closing, because EGifCloseFile frees gif.
    if (!ok)
        code = gif->Error;
    int closeCode = 0;
    // Closed after a failure too, to release gif; its own error counts only when nothing failed
    // earlier.
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok) {
        error = GifError(code);
        return std::nullopt;
    }
    return bytes;
}
