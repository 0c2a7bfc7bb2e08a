// Windowless controls in one host window: creating 10,000 of them under one
// windowless parent, as the piano editor's timing lane does, and taking them
// down again, first to last and last to first.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <memory>
#include <vector>

#include "wl_wnd.h"

namespace {

constexpr int kControls = 10000;

struct Host {
  Host() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    wnd.Create(nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1920, 1080), nullptr, 0);
    area.Create(u"IUIWL_Area", u"", WS_VISIBLE, CRect(0, 0, 1920, 1080), &wnd, 1);
  }
  CWnd wnd;
  LibUIDK::CWLWnd area;
};

Host& host() {
  static Host h;
  return h;
}

std::vector<std::unique_ptr<LibUIDK::CWLWnd>> CreateControls() {
  std::vector<std::unique_ptr<LibUIDK::CWLWnd>> controls;
  controls.reserve(kControls);
  for (int i = 0; i < kControls; ++i) {
    auto control = std::make_unique<LibUIDK::CWLWnd>();
    const int x = (i * 7) % 1900;
    control->Create(u"IUIWL_Mark", u"", WS_VISIBLE, CRect(x, 100, x + 10, 120), &host().wnd, 100 + i, &host().area);
    controls.push_back(std::move(control));
  }
  return controls;
}

void BM_CreateAndDestroyFirstToLast(benchmark::State& state) {
  for (auto _ : state) {
    auto controls = CreateControls();
    for (auto& control : controls) control.reset();
  }
}
BENCHMARK(BM_CreateAndDestroyFirstToLast)->Unit(benchmark::kMillisecond);

void BM_CreateAndDestroyLastToFirst(benchmark::State& state) {
  for (auto _ : state) {
    auto controls = CreateControls();
    while (!controls.empty()) controls.pop_back();
  }
}
BENCHMARK(BM_CreateAndDestroyLastToFirst)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
