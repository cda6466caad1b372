#include "host/exit_signals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <QSocketNotifier>

namespace tarvio::host {

namespace {

Q_LOGGING_CATEGORY(lcSignals, "tarvio.host.signals")

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

// The pipes the handler writes to: one the event loop reads, one the watchdog waits on. Process-
// wide, as the handler is; they stay open to the process's end (the watchdog may outlive us).
int g_loopPipe[2] = {-1, -1};
int g_watchPipe[2] = {-1, -1};
std::atomic<bool> g_installed{false};

constexpr char kSignalled = 's';
constexpr char kStop = 'q';

extern "C" void onExitSignal(int signal) {
  const int saved = errno;
  const char number = static_cast<char>(signal);
  [[maybe_unused]] auto a = ::write(g_loopPipe[1], &number, 1);
  [[maybe_unused]] auto b = ::write(g_watchPipe[1], &kSignalled, 1);
  errno = saved;
}

void install(int signal) {
  struct sigaction action {};
  action.sa_handler = onExitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

void openPipe(int (&fds)[2]) {
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for signals");
}

// Waits for the first signal, then for the deadline, then ends the process; a stop byte
// before any signal ends the thread instead.
void watch(std::chrono::milliseconds deadline) {
  pollfd wait{g_watchPipe[0], POLLIN, 0};
  for (;;) {
    if (::poll(&wait, 1, -1) < 0) continue;
    char byte = 0;
    if (::read(g_watchPipe[0], &byte, 1) != 1) continue;
    if (byte == kStop) return;
    if (byte == kSignalled) break;
  }
  std::this_thread::sleep_for(deadline);
  static constexpr char kWhy[] = "tarvio_app: ended by the signal's deadline\n";
  [[maybe_unused]] auto written = ::write(STDERR_FILENO, kWhy, sizeof kWhy - 1);
  ::_exit(0);
}

}  // namespace

ExitSignals::ExitSignals(std::chrono::milliseconds deadline, QObject* parent) : QObject(parent) {
  if (g_installed.exchange(true)) throw std::logic_error("one ExitSignals per process");
  openPipe(g_loopPipe);
  openPipe(g_watchPipe);
  std::thread(watch, deadline).detach();
  m_notifier = new QSocketNotifier(g_loopPipe[0], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &ExitSignals::onReadable);
  for (const int signal : kSignals) install(signal);
}

ExitSignals::~ExitSignals() {
  for (const int signal : kSignals) ::signal(signal, SIG_DFL);
  // Before any signal the watchdog leaves; after one it keeps its deadline.
  [[maybe_unused]] auto written = ::write(g_watchPipe[1], &kStop, 1);
}

int ExitSignals::ensureInstalled() {
  int replaced = 0;
  for (const int signal : kSignals) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    if (current.sa_handler == onExitSignal) continue;
    qCWarning(lcSignals).noquote()
        << QStringLiteral("signal %1 had another handler; ours again").arg(signal);
    install(signal);
    ++replaced;
  }
  return replaced;
}

void ExitSignals::onReadable() {
  char number = 0;
  while (::read(g_loopPipe[0], &number, 1) == 1) {
    qCInfo(lcSignals).noquote() << QStringLiteral("signal %1: closing").arg(int(number));
    emit requested(number);
  }
}

}  // namespace tarvio::host
