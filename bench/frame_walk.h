#pragma once

// The frame-time harness of the screens' benchmarks: keys sent one a frame, the interval between
// swaps and the render thread's sync-to-swap time of each frame, their figures, and each scene run
// in a fresh child process of the same benchmark.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QQuickWindow>
#include <QStringList>

#include "bench_basics.h"

namespace tarvio::bench {

inline constexpr double kFrameBudgetMs = 16.7;

// The figures of one list of milliseconds.
struct Figures {
  double median = 0, p95 = 0, max = 0;
  int over = 0;
  std::size_t count = 0;
};

inline Figures figuresOf(std::vector<double> values) {
  Figures f;
  if (values.empty()) return f;
  std::sort(values.begin(), values.end());
  const auto at = [&](double q) {
    return values[std::min(values.size() - 1, static_cast<std::size_t>(q * values.size()))];
  };
  f.median = at(0.5);
  f.p95 = at(0.95);
  f.max = values.back();
  f.over = static_cast<int>(
      std::count_if(values.begin(), values.end(), [](double v) { return v > kFrameBudgetMs; }));
  f.count = values.size();
  return f;
}

inline void print(const char* what, const Figures& f) {
  std::printf("  %-24s median %6.2f  p95 %6.2f  max %7.2f ms  over 16.7 ms: %d of %zu (%.1f %%)\n",
              what, f.median, f.p95, f.max, f.over, f.count,
              f.count ? 100.0 * f.over / static_cast<double>(f.count) : 0.0);
}

// Swap times and the render thread's sync-to-swap times of a window, taken on the thread that
// renders (the GUI thread under the software renderer).
class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameClock(QQuickWindow& window) {
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [this] {
          std::lock_guard lock(m_mutex);
          m_syncStart = Clock::now();
        },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [this] {
          const auto now = Clock::now();
          std::lock_guard lock(m_mutex);
          if (!m_recording) return;
          if (m_lastSwap) m_intervals.push_back(ms(now - *m_lastSwap));
          if (m_syncStart) m_renderThread.push_back(ms(now - *m_syncStart));
          m_lastSwap = now;
        },
        Qt::DirectConnection);
  }
  void record(bool on) {
    std::lock_guard lock(m_mutex);
    m_recording = on;
    m_lastSwap.reset();
  }
  std::vector<double> intervals() {
    std::lock_guard lock(m_mutex);
    return m_intervals;
  }
  std::vector<double> renderThread() {
    std::lock_guard lock(m_mutex);
    return m_renderThread;
  }

 private:
  static double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  }
  std::mutex m_mutex;
  bool m_recording = false;
  std::optional<Clock::time_point> m_syncStart;  // none before the first sync it saw
  std::optional<Clock::time_point> m_lastSwap;
  std::vector<double> m_intervals;
  std::vector<double> m_renderThread;
};

// Sends the keys one a frame: each after the swap of the frame that showed the one before.
inline void walk(QQuickWindow& window, const std::vector<int>& keys) {
  std::size_t next = 0;
  bool due = true;
  const auto connection = QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window, [&due] { due = true; }, Qt::QueuedConnection);
  QElapsedTimer stalled;
  stalled.start();
  while (next < keys.size()) {
    if (due || stalled.elapsed() > 500) {
      due = false;
      stalled.restart();
      QKeyEvent down(QEvent::KeyPress, keys[next], Qt::NoModifier);
      QCoreApplication::sendEvent(&window, &down);
      QKeyEvent up(QEvent::KeyRelease, keys[next], Qt::NoModifier);
      QCoreApplication::sendEvent(&window, &up);
      window.update();  // a key that moves nothing still makes its frame
      ++next;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  }
  spin(200);
  QObject::disconnect(connection);
}

inline std::vector<int> repeated(int key, int times) { return std::vector<int>(times, key); }

inline void append(std::vector<int>& keys, const std::vector<int>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
}

// The OpenGL renderer's name ("?" before a frame rendered with a context).
inline std::string glRenderer(QQuickWindow& window) {
  std::string name = "?";
  std::mutex mutex;
  const auto connection = QObject::connect(
      &window, &QQuickWindow::afterRendering, &window,
      [&] {
        QOpenGLContext* context = QOpenGLContext::currentContext();
        if (!context) return;
        const auto* text = context->functions()->glGetString(GL_RENDERER);
        std::lock_guard lock(mutex);
        if (text) name = reinterpret_cast<const char*>(text);
      },
      Qt::DirectConnection);
  window.update();
  spin(300);
  QObject::disconnect(connection);
  std::lock_guard lock(mutex);
  return name;
}

// Makes an exception nothing caught say what it was before the process aborts.
inline void explainUncaught(const char* bench) {
  static const char* name = bench;
  std::set_terminate([] {
    std::string what = "no exception";
    if (const std::exception_ptr error = std::current_exception()) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
        what = "an exception of another type";
      }
    }
    std::fprintf(stderr, "%s: FAILED: terminated by %s\n", name, what.c_str());
    std::fflush(stdout);
    std::abort();
  });
}

// Runs this benchmark again with `arguments` in a fresh process (its output forwarded); says why
// when it did not end well: it could not start, ran past 300 s, exited non-zero or died of a
// signal.
inline bool runChild(const char* bench, const QStringList& arguments, const char* label) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(), arguments);
  const std::string what = arguments.join(' ').toStdString();
  if (!child.waitForStarted(30'000)) {
    std::printf("%s: FAILED: %s (%s) did not start: %s\n", bench, what.c_str(), label,
                child.errorString().toStdString().c_str());
    return false;
  }
  if (!child.waitForFinished(300'000)) {
    child.kill();
    child.waitForFinished();
    std::printf("%s: FAILED: %s (%s) did not end within 300 s\n", bench, what.c_str(), label);
    return false;
  }
  if (child.exitStatus() != QProcess::NormalExit) {
    // On Unix a crashed child's exit code is the signal that ended it.
    std::printf("%s: FAILED: %s (%s) died of signal %d (%s)\n", bench, what.c_str(), label,
                child.exitCode(), strsignal(child.exitCode()));
    return false;
  }
  if (child.exitCode() != 0) {
    std::printf("%s: FAILED: %s (%s) exited with %d\n", bench, what.c_str(), label,
                child.exitCode());
    return false;
  }
  return true;
}

}  // namespace tarvio::bench
