// Keys while a panel of 200,000 live channels is signed in to, stored and indexed, under Xvfb at
// 1280 × 720 with Mesa: the program's own root (the shot tool's session) from the sign-in on.
// A thread of its own presses Right and Left in turn every 200 ms from the window's first frame
// on, as a viewer would, so a press waits as long as the UI loop is held; each press is timed
// from its sending to the first swap after it was handled (the handler asks for a frame).
// Printed: the longest wait and when it came (seconds from the first frame), the median and
// p95, and the longest wait of each 10 s (target: 100 ms at any moment of the start). One press
// sent before the window exists is timed apart: it cannot show before the first frame.
// Usage: big_catalogue_keys_bench [--seconds N] [--channels N] (defaults 90 and 200000).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQuickWindow>

#include "bench_basics.h"
#include "program_window.h"
#include "quick_bench_app.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;
using Clock = std::chrono::steady_clock;

constexpr auto kEvery = std::chrono::milliseconds(200);
constexpr double kTargetMs = 100;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Press {
  Clock::time_point sent;
  std::optional<Clock::time_point> handled;
  std::optional<Clock::time_point> drawn;
};

// The presses, written by the sending thread, the UI loop (handled) and the render thread
// (drawn). The window outlives them and may swap a frame while they go: the render thread's
// handler holds the records it writes.
class Presses : public QObject {
 public:
  explicit Presses(QQuickWindow& window) : m_window(window) {
    window.installEventFilter(this);
    m_swapped = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [records = m_records] {
          const auto now = Clock::now();
          std::lock_guard lock(records->mutex);
          if (!records->firstFrame) records->firstFrame = now;
          for (Press& press : records->presses) {
            if (press.handled && !press.drawn) press.drawn = now;
          }
        },
        Qt::DirectConnection);
  }
  ~Presses() override { QObject::disconnect(m_swapped); }
  Presses(const Presses&) = delete;
  Presses& operator=(const Presses&) = delete;

  // From the sending thread.
  void send(int key) {
    {
      std::lock_guard lock(m_records->mutex);
      m_records->presses.push_back({Clock::now(), std::nullopt, std::nullopt});
    }
    QCoreApplication::postEvent(&m_window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(&m_window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
  }

  std::vector<Press> taken() {
    std::lock_guard lock(m_records->mutex);
    return m_records->presses;
  }

  std::optional<Clock::time_point> firstFrame() {
    std::lock_guard lock(m_records->mutex);
    return m_records->firstFrame;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &m_window && event->type() == QEvent::KeyPress) {
      const auto now = Clock::now();
      {
        std::lock_guard lock(m_records->mutex);
        for (Press& press : m_records->presses) {
          if (!press.handled) {
            press.handled = now;
            break;
          }
        }
      }
      m_window.update();
    }
    return false;
  }

 private:
  struct Records {
    std::mutex mutex;
    std::vector<Press> presses;
    std::optional<Clock::time_point> firstFrame;
  };

  QQuickWindow& m_window;
  std::shared_ptr<Records> m_records = std::make_shared<Records>();
  QMetaObject::Connection m_swapped;
};

int argument(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == name) return std::max(1, std::atoi(argv[i + 1]));
  }
  return fallback;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  const int seconds = argument(argc, argv, "--seconds", 90);
  const int channels = argument(argc, argv, "--channels", 200000);
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
  bench::QuickBenchApp app(argc, argv);
  QGuiApplication::setApplicationName("big_catalogue_keys_bench");

  bench::ProgramWindow program("big_catalogue_keys_bench");
  program.session().useLiveChannels(channels);
  QQuickWindow& window = program.window();
  Presses presses(window);
  const auto start = Clock::now();
  std::atomic<bool> sending{true};
  std::thread sender([&] {
    presses.send(Qt::Key_Right);  // before the window exists
    while (sending && !presses.firstFrame()) std::this_thread::sleep_for(kEvery / 40);
    int k = 1;
    while (sending) {
      presses.send(k++ % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
      std::this_thread::sleep_for(kEvery);
    }
  });
  const bool started = program.start() && program.go("/home", kWidth, kHeight);
  const double signedInMs = ms(Clock::now() - start);
  if (started) {
    bench::waitFor([&] { return presses.firstFrame().has_value(); }, 30000);
    const auto end = presses.firstFrame().value_or(start) + std::chrono::seconds(seconds);
    bench::waitFor([&] { return Clock::now() >= end; }, seconds * 1000 + 1000);
  }
  sending = false;
  sender.join();
  bench::spin(1500);  // the last presses handled and drawn
  const auto firstFrame = presses.firstFrame();
  if (!started || !firstFrame) return 1;

  std::vector<Press> all = presses.taken();
  const Press early = all.front();
  all.erase(all.begin());
  std::vector<double> waits;
  std::vector<double> held;  // sent to handled: the UI loop busy
  std::vector<double> longestPerTen((seconds + 9) / 10, 0);
  double longest = 0;
  double longestAt = 0;
  double longestHeld = 0;  // of the longest wait
  double mostHeld = 0;
  double mostHeldAt = 0;
  int undrawn = 0;
  for (const Press& press : all) {
    if (!press.drawn) {
      ++undrawn;
      continue;
    }
    const double wait = ms(*press.drawn - press.sent);
    const double at = ms(press.sent - *firstFrame) / 1000;
    waits.push_back(wait);
    held.push_back(ms(*press.handled - press.sent));
    if (held.back() > mostHeld) {
      mostHeld = held.back();
      mostHeldAt = at;
    }
    const auto slot = std::min(longestPerTen.size() - 1, static_cast<std::size_t>(at / 10));
    longestPerTen[slot] = std::max(longestPerTen[slot], wait);
    if (wait > longest) {
      longest = wait;
      longestAt = at;
      longestHeld = held.back();
    }
  }
  std::printf(
      "big_catalogue_keys_bench: %d live channels, %d x %d, keys every %lld ms for %d s from the "
      "first frame (%.1f s after the start; signed in and on the home after %.1f s; load %s)\n",
      channels, kWidth, kHeight, static_cast<long long>(kEvery.count()), seconds,
      ms(*firstFrame - start) / 1000, signedInMs / 1000, bench::loadAverage().c_str());
  if (early.drawn) {
    std::printf(
        " a press sent before the window: drawn %.1f ms after it was sent, %.1f ms after "
        "the first frame\n",
        ms(*early.drawn - early.sent), ms(*early.drawn - *firstFrame));
  } else {
    std::printf(" a press sent before the window: never drawn\n");
  }
  std::printf(" %zu presses drawn (%d never drawn)\n", waits.size(), undrawn);
  std::printf(" key to frame: median %6.1f ms  p95 %6.1f ms  longest %6.1f ms at %.1f s\n",
              bench::percentile(waits, 0.5), bench::percentile(waits, 0.95), longest, longestAt);
  std::printf(
      " of that, key to handled (the UI loop held): median %6.1f ms  p95 %6.1f ms  longest %6.1f "
      "ms at %.1f s; the longest wait's %.1f ms\n",
      bench::percentile(held, 0.5), bench::percentile(held, 0.95), mostHeld, mostHeldAt,
      longestHeld);
  std::printf(" longest per 10 s:");
  for (std::size_t k = 0; k < longestPerTen.size(); ++k) {
    std::printf(" %zu0s:%.0f", k, longestPerTen[k]);
  }
  std::printf("\n target: every press drawn within %.0f ms: %s\n", kTargetMs,
              longest <= kTargetMs && undrawn == 0 ? "met" : "NOT met");
  return 0;
}
