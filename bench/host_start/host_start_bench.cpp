// Process start to first frame of tarvio_app under Xvfb, beside a bare Qt Quick program showing
// the same root from qrc:/, alternating in the same run. Prints the medians of 10 starts each;
// the host should stay within 50 ms of the bare program. A third program, the bare one linked to
// libmpv, shows how much of the difference is the libraries the application library loads.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include "bench_basics.h"

namespace {

constexpr int kStarts = 10;
constexpr int kTimeoutMs = 30000;
constexpr double kTargetMs = 50;

// Milliseconds from starting `program` to its "first frame" line; negative when none came. The
// program's output up to that line goes to `output`.
double startToFirstFrame(const QString& program, QByteArray* output = nullptr) {
  QProcess process;
  // Merged: waiting for output wakes only for the read channel, and the line comes on stderr.
  process.setProcessChannelMode(QProcess::MergedChannels);
  QElapsedTimer timer;
  timer.start();
  process.start(program, {});
  QByteArray seen;
  while (timer.elapsed() < kTimeoutMs) {
    process.waitForReadyRead(50);
    seen += process.readAll();
    if (seen.contains("first frame")) {
      const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
      if (output != nullptr) *output = seen;
      process.kill();
      process.waitForFinished();
      return ms;
    }
    if (process.state() == QProcess::NotRunning) {
      break;
    }
  }
  process.kill();
  process.waitForFinished();
  std::fprintf(stderr, "%s: no first frame: %s\n", qPrintable(program), seen.constData());
  return -1;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The host's timeline: "start: <step> <N> ms" lines, in the order they came, N counted from
// just before its main.
struct Timeline {
  std::vector<std::string> steps;
  std::map<std::string, std::vector<double>> at;

  void add(const QByteArray& output) {
    static const QRegularExpression line(QStringLiteral("start: (.+) (\\d+) ms"));
    auto matches = line.globalMatch(QString::fromUtf8(output));
    while (matches.hasNext()) {
      const auto match = matches.next();
      const std::string step = match.captured(1).toStdString();
      if (!at.count(step)) steps.push_back(step);
      at[step].push_back(match.captured(2).toDouble());
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Real frames need an X server: run again inside one of our own.
  if (std::getenv("DISPLAY") == nullptr || std::getenv("TARVIO_BENCH_INNER") == nullptr) {
    setenv("TARVIO_BENCH_INNER", "1", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", argv[0], nullptr);
    std::perror("xvfb-run");
    return 1;
  }
  QCoreApplication application(argc, argv);
  std::printf("load average before: %s\n", tarvio::bench::loadAverage().c_str());
  std::vector<double> host;
  std::vector<double> bare;
  std::vector<double> bareMpv;
  Timeline timeline;
  int missed = 0;
  for (int i = 0; i < kStarts; ++i) {
    for (auto [program, figures] :
         {std::pair{TARVIO_APP_PROGRAM, &host}, std::pair{BARE_QUICK_PROGRAM, &bare},
          std::pair{BARE_QUICK_MPV_PROGRAM, &bareMpv}}) {
      QByteArray output;
      const double ms = startToFirstFrame(program, &output);
      if (figures == &host) timeline.add(output);
      if (ms < 0) {
        ++missed;
      } else {
        figures->push_back(ms);
      }
    }
  }
  const double hostMedian = median(host);
  const double bareMedian = median(bare);
  std::printf("start to first frame, median of %d (Xvfb, Mesa software OpenGL)\n", kStarts);
  std::printf("  tarvio_app:        %7.1f ms (%zu starts)\n", hostMedian, host.size());
  std::printf("  bare Qt Quick:     %7.1f ms (%zu starts)\n", bareMedian, bare.size());
  std::printf(
      "  bare with libmpv:  %7.1f ms (%zu starts; the libraries the application library\n"
      "                     loads with libmpv)\n",
      median(bareMpv), bareMpv.size());
  std::printf("  host - bare:       %7.1f ms (target: at most %.0f ms) %s\n",
              hostMedian - bareMedian, kTargetMs,
              hostMedian - bareMedian <= kTargetMs ? "met" : "NOT MET");
  std::printf("  host - bare with libmpv: %7.1f ms\n", hostMedian - median(bareMpv));
  std::printf("  where the host's time goes (medians; from just before its main):\n");
  std::printf("    %-30s %7.1f ms\n", "before main (exec, libraries)",
              hostMedian - median(timeline.at["first frame"]));
  double previous = 0;
  for (const auto& step : timeline.steps) {
    const double at = median(timeline.at[step]);
    std::printf("    %-30s %7.1f ms (+%.1f)\n", step.c_str(), at, at - previous);
    previous = at;
  }
  std::printf("load average after: %s\n", tarvio::bench::loadAverage().c_str());
  if (missed > 0) {
    std::printf("  starts without a first frame: %d\n", missed);
  }
  return 0;
}
