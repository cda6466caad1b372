// Process start to first frame of tarvio_app under Xvfb, beside a bare Qt Quick program showing
// the same root from qrc:/ (and the same program linked to libmpv), alternating in the same run.
// tarvio_app starts twice a round: with no stored account (the splash, then the sign-in page)
// and with an account signed in to the loopback test panel (the splash, which restores it). The
// run has a D-Bus session and an unlocked keyring of its own, as a desktop has. Prints the
// medians, each program's timeline (where the time goes), the dynamic loader's figures and the
// load; the host should stay within 100 ms of the bare program.
// Usage: host_start_bench [--starts N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "bench_basics.h"

namespace {

constexpr int kDefaultStarts = 10;
constexpr int kTimeoutMs = 30000;
constexpr double kTargetMs = 100;

// The host's and the bare program's timeline: "start: <step> <N> ms" lines, in the order they
// came, N counted from just before main.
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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Program {
  Program(const char* n, QString p, QProcessEnvironment e)
      : name(n), path(std::move(p)), environment(std::move(e)) {}

  const char* name;
  QString path;
  QProcessEnvironment environment;
  std::vector<double> figures;
  std::vector<double> libraries;  // shared objects mapped at the first frame
  Timeline timeline;
  int missed = 0;
};

// The shared objects `pid` has mapped.
int mappedLibraries(qint64 pid) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  if (!maps.open(QIODevice::ReadOnly)) return 0;
  QSet<QByteArray> objects;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const int slash = line.indexOf('/');
    if (slash >= 0 && line.contains(".so")) objects.insert(line.mid(slash));
  }
  return static_cast<int>(objects.size());
}

// Milliseconds from starting the program to its "first frame" line; negative when none came.
// Its output up to that line goes to `output`.
double startToFirstFrame(Program& program, QByteArray* output, int* libraries) {
  QProcess process;
  // Merged: waiting for output wakes only for the read channel, and the line comes on stderr.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setProcessEnvironment(program.environment);
  QElapsedTimer timer;
  timer.start();
  process.start(program.path, {});
  QByteArray seen;
  while (timer.elapsed() < kTimeoutMs) {
    process.waitForReadyRead(50);
    seen += process.readAll();
    if (seen.contains("first frame")) {
      const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
      *output = seen;
      *libraries = mappedLibraries(process.processId());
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
  std::fprintf(stderr, "%s: no first frame: %s\n", program.name, seen.constData());
  return -1;
}

void startOnce(Program& program) {
  QByteArray output;
  int libraries = 0;
  const double ms = startToFirstFrame(program, &output, &libraries);
  if (ms < 0) {
    ++program.missed;
    return;
  }
  program.figures.push_back(ms);
  program.libraries.push_back(libraries);
  program.timeline.add(output);
}

// Time stamp counter ticks per millisecond, for the dynamic loader's figures (given in ticks).
double ticksPerMs() {
#if defined(__x86_64__)
  const auto from = std::chrono::steady_clock::now();
  const unsigned long long start = __builtin_ia32_rdtsc();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const unsigned long long end = __builtin_ia32_rdtsc();
  return static_cast<double>(end - start) / tarvio::bench::msSince(from);
#else
  return 0;
#endif
}

// One more start with LD_DEBUG=statistics: the dynamic loader's own time before main and the
// relocations it made then (its figures at exit never come: the program is killed).
void printLoaderFigures(Program program, const QString& folder, double perMs) {
  const QString prefix = QDir(folder).filePath(QStringLiteral("ld-%1").arg(program.name));
  program.environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("statistics"));
  program.environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), prefix);
  QByteArray output;
  int libraries = 0;
  if (startToFirstFrame(program, &output, &libraries) < 0) return;
  QByteArray text;
  for (const QString& name :
       QDir(folder).entryList({QStringLiteral("ld-%1.*").arg(program.name)})) {
    QFile file(QDir(folder).filePath(name));
    if (file.open(QIODevice::ReadOnly)) text += file.readAll();
  }
  const auto number = [&text](const char* pattern) {
    const auto match =
        QRegularExpression(QString::fromUtf8(pattern)).match(QString::fromUtf8(text));
    return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
  };
  const double total = number("total startup time in dynamic loader: (\\d+)");
  const double relocating = number("time needed for relocation: (\\d+)");
  const double loading = number("time needed to load objects: (\\d+)");
  const double atStart = number("number of relocations: (\\d+)");
  if (total < 0 || perMs <= 0) {
    std::printf("    %-22s no figures\n", program.name);
    return;
  }
  std::printf(
      "    %-24s %5.1f ms before main (%4.1f relocating, %4.1f loading), %.0f symbol "
      "relocations\n",
      program.name, total / perMs, relocating / perMs, loading / perMs, atStart);
}

void printTimeline(const Program& program) {
  const double total = median(program.figures);
  std::printf("  %s (%zu starts, %.0f shared objects mapped at the first frame):\n", program.name,
              program.figures.size(), median(program.libraries));
  const auto& at = program.timeline.at;
  const auto frame = at.find("first frame");
  if (frame != at.end()) {
    std::printf("    %-36s %7.1f ms\n", "before main (exec, libraries)",
                total - median(frame->second));
  }
  double previous = 0;
  for (const auto& step : program.timeline.steps) {
    const double when = median(at.at(step));
    std::printf("    %-36s %7.1f ms (+%.1f)\n", step.c_str(), when, when - previous);
    previous = when;
  }
}

// Runs `program` with `arguments` in `environment`; its output, or nothing when it failed.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments,
                                  const QProcessEnvironment& environment,
                                  const QByteArray& input = {}) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  if (!input.isEmpty()) {
    process.write(input);
  }
  process.closeWriteChannel();
  if (!process.waitForFinished(kTimeoutMs) || process.exitCode() != 0) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                 process.readAllStandardError().constData());
    return std::nullopt;
  }
  return process.readAllStandardOutput();
}

// The loopback panel, started for the whole run; its address, or empty when it did not start.
QString startPanel(QProcess& panel, const QString& media) {
  panel.start(QStringLiteral(TEST_PANEL_SERVER),
              {"--channels", "6", "--movies", "4", "--series", "2", "--media", media});
  QByteArray out;
  QElapsedTimer timer;
  timer.start();
  // The panel prints its address, then the media server's once the channels are made.
  while (out.count('\n') < 2 && timer.elapsed() < kTimeoutMs) {
    panel.waitForReadyRead(100);
    out += panel.readAllStandardOutput();
  }
  if (out.count('\n') < 2) return {};
  return QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
}

}  // namespace

int main(int argc, char** argv) {
  // Real frames need an X server, and the keyring a session bus: run again inside our own.
  if (std::getenv("TARVIO_BENCH_INNER") == nullptr) {
    setenv("TARVIO_BENCH_INNER", "1", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::vector<char*> args{const_cast<char*>("xvfb-run"),
                            const_cast<char*>("-a"),
                            const_cast<char*>("-s"),
                            const_cast<char*>("-screen 0 1920x1080x24"),
                            const_cast<char*>("dbus-run-session"),
                            const_cast<char*>("--")};
    for (char** arg = argv; *arg; ++arg) args.push_back(*arg);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    return 1;
  }
  QCoreApplication application(argc, argv);
  int starts = kDefaultStarts;
  const QStringList arguments = QCoreApplication::arguments();
  if (const auto at = arguments.indexOf("--starts"); at >= 0 && at + 1 < arguments.size()) {
    starts = std::max(1, arguments.at(at + 1).toInt());
  }
  QTemporaryDir work;
  const QString none = work.filePath("no-account");
  const QString signedIn = work.filePath("account");
  QDir().mkpath(none);
  QDir().mkpath(signedIn);

  // The keyring keeps its files beside the account's data, never in the user's.
  QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
  base.insert("XDG_DATA_HOME", signedIn);
  if (!runTool("gnome-keyring-daemon", {"--unlock", "--components=secrets"}, base, "bench")) {
    return 1;
  }
  QProcess panel;
  const QString url = startPanel(panel, work.filePath("media"));
  if (url.isEmpty()) {
    std::fprintf(stderr, "the test panel did not start\n");
    return 1;
  }
  if (!runTool(
          QStringLiteral(INSPECT_PROGRAM),
          {"login", url, "demo", "demo", signedIn + "/Tarvio/Tarvio Pro/databases", "--keychain"},
          base)) {
    return 1;
  }

  QProcessEnvironment noAccount = base;
  noAccount.insert("XDG_DATA_HOME", none);
  std::vector<Program> programs{
      {"bare Qt Quick", QStringLiteral(BARE_QUICK_PROGRAM), noAccount},
      {"bare with libmpv", QStringLiteral(BARE_QUICK_MPV_PROGRAM), noAccount},
      {"tarvio_app, no account", QStringLiteral(TARVIO_APP_PROGRAM), noAccount},
      {"tarvio_app, signed in", QStringLiteral(TARVIO_APP_PROGRAM), base},
  };
  std::printf("load average before: %s\n", tarvio::bench::loadAverage().c_str());
  // A first round unmeasured: the files are in the page cache, the database exists.
  for (Program& program : programs) {
    Program warm = program;
    startOnce(warm);
  }
  for (int i = 0; i < starts; ++i) {
    for (Program& program : programs) startOnce(program);
  }
  const double bare = median(programs[0].figures);
  std::printf(
      "start to first frame, median of %d alternating starts (Xvfb, Mesa software OpenGL)\n",
      starts);
  for (const Program& program : programs) {
    const double ms = median(program.figures);
    std::printf("  %-24s %7.1f ms", program.name, ms);
    if (&program != &programs[0]) std::printf("  (%+.1f ms over the bare program)", ms - bare);
    std::printf("\n");
  }
  for (std::size_t i = 2; i < programs.size(); ++i) {
    const double over = median(programs[i].figures) - bare;
    std::printf("  %s - bare: %.1f ms (target: at most %.0f ms) %s\n", programs[i].name, over,
                kTargetMs, over <= kTargetMs ? "met" : "NOT MET");
  }
  std::printf("where the time goes (medians, from just before main):\n");
  for (const Program& program : programs) printTimeline(program);
  std::printf("  the dynamic loader (one start each with LD_DEBUG=statistics):\n");
  const double perMs = ticksPerMs();
  for (const Program& program : programs) printLoaderFigures(program, work.path(), perMs);
  for (const Program& program : programs) {
    if (program.missed > 0)
      std::printf("  %s: starts without a first frame: %d\n", program.name, program.missed);
  }
  std::printf("load average after: %s\n", tarvio::bench::loadAverage().c_str());
  panel.kill();
  panel.waitForFinished();
  return 0;
}
