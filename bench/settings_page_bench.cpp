// The settings page under Xvfb at 1280 × 720 with Mesa: the program's own root signed in to the
// loopback panel (the shot tool's session).
// - Deep link: from the home, "/settings?section=cache" until the cache block's first row (its
//   focus target "settings_cache", the drop-cache row) has the focus
//   (the page built, its cache block jumped to near the top), to the swap of the next frame;
//   12 rounds, median and p95 (target: 300 ms).
// - Down held (X11 repeat pairs at 30 a second) from the first chip down the page until its last
//   rows: the interval between swaps and the time from each press to the next swap (target: p95
//   within 16.7 ms), and where the focus ended.
// - Beside it, Down held the same time on the home.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include "bench_basics.h"
#include "frame/routes/router_providers.h"
#include "frame_walk.h"
#include "key_hold.h"
#include "program_window.h"
#include "quick_bench_app.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;
using Clock = std::chrono::steady_clock;

constexpr auto kHold = std::chrono::seconds(6);
constexpr auto kRepeat = std::chrono::milliseconds(33);  // the X server's default rate
constexpr int kDeepLinks = 12;
constexpr double kDeepLinkTargetMs = 300;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Whether the focused item or one of its parents has that object name.
bool focusWithin(QQuickWindow& window, const QString& name) {
  for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem()) {
    if (at->objectName() == name) return true;
  }
  return false;
}

// The focused item's nearest names, inner first ("navRow in settings_exit").
std::string focusName(QQuickWindow& window) {
  QStringList names;
  for (QQuickItem* at = window.activeFocusItem(); at && names.size() < 2; at = at->parentItem()) {
    if (!at->objectName().isEmpty()) names.append(at->objectName());
  }
  return names.isEmpty() ? std::string("(none)") : names.join(" in ").toStdString();
}

// Down held on whatever `window` shows: its frame figures, printed under `what`. The clock goes
// into `clocks`, which outlive the window (its render thread reports swaps to them).
void holdDown(QQuickWindow& window, const char* what,
              std::vector<std::unique_ptr<bench::FrameClock>>& clocks) {
  bench::FrameClock& clock = *clocks.emplace_back(std::make_unique<bench::FrameClock>(window));
  clock.record(true);
  const bench::KeyHold hold = bench::holdKey(window, Qt::Key_Down, kHold, kRepeat);
  clock.record(false);
  std::printf(" %s: Down held %lld s, %zu presses (%d without a frame), focus at the end: %s\n",
              what, static_cast<long long>(kHold.count()), hold.work.size(), hold.missed,
              focusName(window).c_str());
  bench::print("interval between swaps", bench::figuresOf(clock.intervals()));
  bench::print("press to the next swap", bench::figuresOf(hold.toSwap));
  bench::print("UI-loop work per press", bench::figuresOf(hold.work));
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
  bench::QuickBenchApp app(argc, argv);
  QGuiApplication::setApplicationName("settings_page_bench");

  std::vector<std::unique_ptr<bench::FrameClock>> clocks;  // outlive the window
  int swaps = 0;
  bench::ProgramWindow program("settings_page_bench");
  if (!program.start() || !program.go("/home", kWidth, kHeight)) return 1;
  QQuickWindow* window = &program.window();
  window->requestActivate();
  bench::waitFor([&] { return window->isActive(); }, 3000);
  // The home's lists and pictures arrive first.
  bench::spin(3000);
  std::printf("settings_page_bench: %d x %d, signed in (load %s)\n", kWidth, kHeight,
              bench::loadAverage().c_str());
  holdDown(*window, "home", clocks);

  auto router = program.session().container().read(frame::appRouterProvider);
  QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swaps] { ++swaps; });
  std::vector<double> deepLinks;
  int missed = 0;
  for (int round = 0; round < kDeepLinks; ++round) {
    router->go("/home");
    bench::spin(800);
    const auto start = Clock::now();
    router->go("/settings?section=cache");
    bool focused = bench::waitFor(
        [&] { return focusWithin(*window, QStringLiteral("settings_dropCache")); }, 5000);
    const int swapsAtFocus = swaps;
    focused = focused && bench::waitFor([&] { return swaps > swapsAtFocus; }, 1000);
    if (focused) {
      deepLinks.push_back(bench::msSince(start));
    } else {
      ++missed;
    }
  }
  std::printf(
      " \"/settings?section=cache\" from the home to its first row (\"settings_dropCache\") "
      "focused and "
      "drawn, %d rounds (%d missed):\n",
      kDeepLinks, missed);
  const bench::Figures links = bench::figuresOf(deepLinks);
  std::printf("  median %6.1f ms  p95 %6.1f ms  max %6.1f ms (target: %.0f ms) %s\n", links.median,
              links.p95, links.max, kDeepLinkTargetMs,
              !deepLinks.empty() && links.p95 <= kDeepLinkTargetMs ? "met (p95)" : "NOT met (p95)");

  router->go("/settings");
  bench::waitFor([&] { return focusWithin(*window, QStringLiteral("settings_chip_updates")); },
                 5000);
  bench::spin(1000);
  holdDown(*window, "settings page from its first chip", clocks);
  std::printf("target: p95 of the intervals within 16.7 ms (60 fps); load average: %s\n",
              bench::loadAverage().c_str());
  return 0;
}
