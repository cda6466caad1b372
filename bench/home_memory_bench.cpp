// The program's resident memory under Xvfb at 1280 × 720, signed in to `test_panel_server` (its
// own process, so the panel's catalogue is not counted): on the home, in "All Channels" on the
// live screen, and in the live player after 1, 10 and 50 zaps through that list, for a
// 12-channel panel and for 50,000 channels, 100,000 movies and 20,000 series. Beside it, in the
// same run and on the same panel, the bare path: a Qt Quick window of that size with a playing
// libmpv surface on the panel's first channel. The bare path and the program each run in a child of
// their own; each point prints the resident size (RSS), its anonymous part, what malloc holds in
// use and free, the threads, and at the end of each path the RSS once malloc_trim has given back
// the free heap. Targets: at most bare + 80 MB on the small panel and bare + 250 MB on the large
// one, and no growth from zap 10 to zap 50. `--small` or `--large` runs one panel only.
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QProcess>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include "bench_basics.h"
#include "catalogue/live_repository.h"
#include "frame/catalogue/live_providers.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/router_providers.h"
#include "live/live_player_screen_view_model.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/live_player_controller.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "playback/surfaces/stable_mpv_video.h"
#include "program_window.h"
#include "quick_bench_app.h"
#include "signed_in_session.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"
#include "under_xvfb.h"

namespace {

using namespace tarvio;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kZaps = 50;
constexpr double kSmallTargetMb = 80;
constexpr double kLargeTargetMb = 250;

// One field of /proc/self/<file> in KiB ("VmRSS", "Anonymous"); -1 when absent.
long kibOf(const char* file, const char* field) {
  QFile status(QStringLiteral("/proc/self/") + QLatin1String(file));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QByteArray key = QByteArray(field) + ':';
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').front().toLong();
  }
  return -1;
}

double mb(long kib) { return static_cast<double>(kib) / 1024.0; }

// Spins until the resident size stops moving (under 1 MB over 3 s) or `limitMs` passed.
void settle(int leastMs, int limitMs) {
  bench::spin(leastMs);
  long last = kibOf("status", "VmRSS");
  for (int waited = leastMs; waited < limitMs; waited += 3000) {
    bench::spin(3000);
    const long now = kibOf("status", "VmRSS");
    if (std::abs(now - last) < 1024) return;
    last = now;
  }
}

// Where the resident memory lies, from /proc/self/smaps: the main heap, glibc's thread arenas
// (anonymous, 64 MiB aligned), thread stacks (8 MiB), other anonymous mappings (malloc's large
// blocks, the GL driver's) and files. Printed as a "smaps" line.
void printMappings(const std::string& name) {
  QFile smaps(QStringLiteral("/proc/self/smaps"));
  if (!smaps.open(QIODevice::ReadOnly)) return;
  std::map<std::string, double> kinds;
  std::string kind;
  for (const QByteArray& line : smaps.readAll().split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() >= 5 && parts[0].contains('-') && !line.endsWith(":")) {
      const QList<QByteArray> range = parts[0].split('-');
      bool ok = false;
      const auto from = range[0].toULongLong(&ok, 16);
      const auto to = range.value(1).toULongLong(nullptr, 16);
      if (!ok || parts[0].endsWith(':')) continue;
      const QByteArray path = parts.size() >= 6 ? parts[5] : QByteArray();
      if (path == "[heap]") {
        kind = "main-heap";
      } else if (path.startsWith('/')) {
        kind = "files";
      } else if (path.startsWith("[stack")) {
        kind = "stacks";
      } else if (!path.isEmpty()) {
        kind = "other";
      } else if (from % (64ULL << 20) == 0) {
        kind = "arenas";
      } else if (to - from == (8ULL << 20) || to - from == (8ULL << 20) + 4096) {
        kind = "stacks";
      } else {
        kind = "anonymous";
      }
      continue;
    }
    if (line.startsWith("Rss:")) kinds[kind] += parts.value(1).toDouble() / 1024.0;
  }
  std::fprintf(stderr, "smaps %s:", name.c_str());
  for (const auto& [k, v] : kinds) std::fprintf(stderr, " %s %.1f", k.c_str(), v);
  std::fprintf(stderr, "\n");
}

// One point: "point <name> rss <MB> anon <MB> heap-used <MB> heap-free <MB> threads <N>", and
// with `trim` "trimmed <MB>", which the parent reads back. Only the last point of a child trims,
// so that no trim lowers the figures after it.
void printPoint(const std::string& name, bool trim = false) {
  printMappings(name);
  const long rss = kibOf("status", "VmRSS");
  const long anonymous = kibOf("smaps_rollup", "Anonymous");
  const struct mallinfo2 heap = mallinfo2();
  const double used = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
  const double free = static_cast<double>(heap.fordblks) / (1024.0 * 1024.0);
  std::printf("point %s rss %.1f anon %.1f heap-used %.1f heap-free %.1f threads %ld", name.c_str(),
              mb(rss), mb(anonymous), used, free, kibOf("status", "Threads"));
  if (trim) {
    // The trim returns free heap pages to the system: RSS after it is what the program needs.
    malloc_trim(0);
    std::printf(" trimmed %.1f", mb(kibOf("status", "VmRSS")));
  }
  std::printf("\n");
  std::fflush(stdout);
}

// What the window's items hold in pictures: each painted item keeps an image of its size and a
// texture of it, each Image its decoded picture and a texture; by class (and for Images by
// source), the count and the megabytes of one copy. Printed as "items ..." lines.
void printItemCensus(QQuickWindow& window) {
  struct Held {
    int count = 0;
    double bytes = 0;
  };
  std::map<std::string, Held> held;
  const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
    if (auto* painted = qobject_cast<QQuickPaintedItem*>(item)) {
      const QSize size = painted->textureSize().isEmpty()
                             ? QSize(static_cast<int>(std::ceil(item->width())),
                                     static_cast<int>(std::ceil(item->height())))
                             : painted->textureSize();
      auto& h = held[std::string("painted ") + item->metaObject()->className()];
      ++h.count;
      h.bytes += 4.0 * size.width() * size.height();
    } else if (item->inherits("QQuickImage")) {
      const QString source = item->property("source").toUrl().toString();
      if (!source.isEmpty() && item->property("status").toInt() == 1) {
        QString where = source.section(QLatin1Char('/'), 0, 4);
        auto& h = held["image " + where.toStdString()];
        ++h.count;
        h.bytes += 4.0 * item->implicitWidth() * item->implicitHeight();
      }
    }
    for (QQuickItem* child : item->childItems()) visit(child);
  };
  visit(window.contentItem());
  std::vector<std::pair<std::string, Held>> rows(held.begin(), held.end());
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
  for (std::size_t i = 0; i < rows.size() && i < 8; ++i) {
    std::fprintf(stderr, "items %-60s %4d  %6.1f MB\n", rows[i].first.c_str(), rows[i].second.count,
                 rows[i].second.bytes / (1024.0 * 1024.0));
  }
}

// The bare path: a window of the program's size with a libmpv surface playing `url`.
int runBare(const std::string& url, int argc, char** argv) {
  bench::QuickBenchApp app(argc, argv);
  QLoggingCategory::setFilterRules("*.debug=false\n*.info=false\n*.warning=false");
  auto controller = support::blockingWait(playback::AppVideoController::networkUrl(
      false, {{"User-Agent", "TarvioBench/1.0"}}, QString::fromStdString(url)));
  support::blockingWait(controller->initialize());
  playback::AppVideoSurfaceSource source(controller);
  QQuickWindow window;
  window.setColor(Qt::black);
  window.resize(kWidth, kHeight);
  playback::StableMpvVideo surface(window.contentItem());
  surface.setSize(window.size());
  surface.setSource(&source);
  window.show();
  support::blockingWait(controller->play());
  if (!bench::waitFor([&] { return surface.pictureShown(); }, 20000)) {
    std::printf("home_memory_bench: FAILED: the bare surface showed no picture\n");
    return 1;
  }
  settle(5000, 20000);
  printPoint("bare", true);
  surface.setSource(nullptr);
  support::blockingWait(controller->dispose());
  return 0;
}

void pressKey(QQuickWindow& window, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &release);
}

live::LivePlayerScreenViewModel* playerScreen(QQuickWindow& window) {
  for (QQuickItem* root : window.contentItem()->childItems()) {
    if (auto* screen = root->findChild<live::LivePlayerScreenViewModel*>()) return screen;
  }
  return nullptr;
}

// The program: the home, "All Channels", then zaps in the live player over that list.
int runProgram(const std::string& panelUrl, int argc, char** argv) {
  bench::QuickBenchApp app(argc, argv);
  QLoggingCategory::setFilterRules("*.debug=false\n*.info=false\n*.warning=false");
  bench::ProgramWindow program("home_memory_bench");
  program.session().usePanel(panelUrl);
  if (!program.start() || !program.go("/home", kWidth, kHeight)) return 1;
  QQuickWindow& window = program.window();
  window.show();
  auto& c = program.session().container();
  // The home's lists, posters and channel preview.
  settle(15000, 90000);
  printPoint("home");
  printItemCensus(window);

  if (!program.go("/live", kWidth, kHeight)) return 1;
  bench::spin(2000);
  data::LiveCategory all;
  all.categoryId = catalogue::LiveRepository::kAllChannelsId;
  all.categoryName = "All Channels";
  all.isVirtual = true;
  support::blockingWait(c.notifier(frame::liveStreamsProvider).selectCategory(all));
  settle(8000, 60000);
  const auto streams = c.read(frame::liveStreamsProvider).filtered;
  std::printf("all channels: %zu\n", streams.size());
  printPoint("all-channels");
  printItemCensus(window);

  // As the live screen opens the player: its session shares the list the screen shows.
  frame::setPlaybackSession(c, streams, 0, std::nullopt, "All Channels");
  c.read(frame::appRouterProvider)->push("/player");
  if (!bench::waitFor([&] { return playerScreen(window) != nullptr; }, 10000)) {
    std::printf("home_memory_bench: FAILED: the live player did not open\n");
    return 1;
  }
  const auto started = [&] {
    auto* screen = playerScreen(window);
    return screen && screen->controller() && screen->controller()->isReady();
  };
  bench::waitFor(started, 20000);
  int missed = 0;
  for (int zap = 1; zap <= kZaps; ++zap) {
    bench::spin(600);
    pressKey(window, Qt::Key_Up);
    bench::spin(200);
    if (!bench::waitFor(started, 15000)) ++missed;
    if (zap == 1 || zap == 10) {
      settle(1500, 6000);
      printPoint("zap-" + std::to_string(zap));
    }
  }
  settle(3000, 20000);
  printPoint("zap-" + std::to_string(kZaps), true);
  std::printf("zaps that never started: %d\n", missed);
  std::fflush(stdout);
  return 0;
}

// The points a child printed, by name: rss, anon, heap-used, heap-free, trimmed.
using Point = std::map<std::string, double>;

std::map<std::string, Point> runChild(const QStringList& arguments) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), arguments);
  std::map<std::string, Point> points;
  if (!child.waitForFinished(600'000)) {
    child.kill();
    child.waitForFinished();
    std::printf("home_memory_bench: FAILED: %s did not end within 600 s\n",
                qPrintable(arguments.join(' ')));
  }
  static const QRegularExpression field(QStringLiteral("(\\S+) ([0-9.]+)"));
  for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
    if (!line.startsWith("point ")) {
      if (!line.isEmpty()) std::printf("  %s\n", line.constData());
      continue;
    }
    const QList<QByteArray> parts = line.split(' ');
    Point point;
    for (int i = 2; i + 1 < parts.size(); i += 2) {
      point[parts[i].toStdString()] = parts[i + 1].toDouble();
    }
    points[parts[1].toStdString()] = point;
  }
  if (child.exitCode() != 0) std::printf("  (child ended with %d)\n", child.exitCode());
  return points;
}

// A running test_panel_server: its panel's and its media server's addresses.
struct PanelProcess {
  QProcess process;
  std::string panel;
  std::string media;

  bool start(const QStringList& arguments) {
    const QString program = QStringLiteral(TEST_PANEL_SERVER);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    std::vector<std::string> lines;
    while (lines.size() < 2 && process.waitForReadyRead(120'000)) {
      while (process.canReadLine() && lines.size() < 2) {
        lines.push_back(process.readLine().trimmed().toStdString());
      }
    }
    if (lines.size() < 2) return false;
    panel = lines[0];
    media = lines[1];
    return true;
  }
  ~PanelProcess() {
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
    process.waitForFinished();
  }
};

void printRow(const char* what, const Point& point, double bare) {
  if (point.empty()) {
    std::printf("  %-22s (no figure)\n", what);
    return;
  }
  std::printf(
      "  %-22s RSS %7.1f MB (%+7.1f over bare)  anonymous %7.1f  heap in use %7.1f, free %6.1f  "
      "threads %3.0f",
      what, point.at("rss"), point.at("rss") - bare, point.at("anon"), point.at("heap-used"),
      point.at("heap-free"), point.at("threads"));
  if (point.count("trimmed")) std::printf("  RSS after malloc_trim %7.1f", point.at("trimmed"));
  std::printf("\n");
}

bool runPanel(const char* label, const QStringList& panelArguments, double targetMb) {
  PanelProcess server;
  if (!server.start(panelArguments)) {
    std::printf("home_memory_bench: FAILED: test_panel_server %s did not start\n",
                qPrintable(panelArguments.join(' ')));
    return false;
  }
  const std::string channel = server.media + "/live/demo/demo/1001.ts";
  std::printf("%s panel (test_panel_server %s), load average %s\n", label,
              qPrintable(panelArguments.join(' ')), bench::loadAverage().c_str());
  auto bare = runChild({"--bare", QString::fromStdString(channel)});
  auto program = runChild({"--program", QString::fromStdString(server.panel)});
  const double bareRss = bare.count("bare") ? bare["bare"].at("rss") : 0;
  printRow("bare window + libmpv", bare["bare"], bareRss);
  printRow("home", program["home"], bareRss);
  printRow("\"All Channels\"", program["all-channels"], bareRss);
  for (const char* zap : {"zap-1", "zap-10", "zap-50"}) {
    printRow((std::string("player, ") + zap).c_str(), program[zap], bareRss);
  }
  bool met = !program["home"].empty() && bareRss > 0;
  double worst = 0;
  for (const auto& [name, point] : program) worst = std::max(worst, point.at("rss"));
  met = met && worst - bareRss <= targetMb;
  const double growth = program.count("zap-50") && program.count("zap-10")
                            ? program["zap-50"].at("rss") - program["zap-10"].at("rss")
                            : 0;
  std::printf(
      "  %s: highest %.1f MB, %+.1f MB over bare (target <= +%.0f MB): %s; zap 10 to 50: %+.1f "
      "MB (target: no growth)\n",
      label, worst, worst - bareRss, targetMb, met ? "met" : "OVER", growth);
  std::printf("  load average after: %s\n\n", bench::loadAverage().c_str());
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc >= 3 && std::string(argv[1]) == "--bare") return runBare(argv[2], argc, argv);
  if (argc >= 3 && std::string(argv[1]) == "--program") return runProgram(argv[2], argc, argv);
  if (bench::needsXvfb()) return bench::runUnderXvfb(argv);
  QCoreApplication app(argc, argv);
  const std::string only = argc > 1 ? argv[1] : "";
  std::printf("home_memory_bench: resident memory at %d x %d under Xvfb (Mesa), load average %s\n",
              kWidth, kHeight, bench::loadAverage().c_str());
  bool ok = true;
  if (only != "--large") ok = runPanel("small", {}, kSmallTargetMb) && ok;
  if (only != "--small") {
    ok = runPanel("large", {"--channels", "50000", "--movies", "100000", "--series", "20000"},
                  kLargeTargetMb) &&
         ok;
  }
  return ok ? 0 : 1;
}
