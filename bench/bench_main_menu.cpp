// Repainting the main menu at the window's usual size, as a hot spot under
// the mouse or a dialog closed over it makes the window do.
#include "MainMenuView.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void BM_RepaintMainMenu(benchmark::State& state)
{
    TMainMenuView view;
    view.resize(1180, 700);
    QImage screen(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&screen); // the first painting, as at start
    for (auto _ : state) {
        view.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_RepaintMainMenu)->Unit(benchmark::kMillisecond);

} // namespace
