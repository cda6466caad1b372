/*
 * Runs a private dbus-daemon for a test and records the screen-saver calls that reach it. The
 * constructor starts the daemon, reads its address and opens the client connection; serve() later
 * opens a second connection and exports the recorder on it. Calls arrive through the event loop,
 * so waitForCalls() keeps it running while the recorder's list grows.
 */
#include "support/device/loopback_session_bus.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>

namespace tarvio::test {

namespace {

// Numbers the connection names, because QtDBus keeps connections by name for the whole process and
// a name still in use would return the existing one.
int g_buses = 0;

}  // namespace

std::vector<std::uint32_t> RecordingScreenSaver::held() const {
  std::vector<std::uint32_t> cookies;
  // Replays the calls in order: Inhibit 41, Inhibit 42, UnInhibit 41 leaves {42}.
  for (const Call& call : calls) {
    if (call.method == QLatin1String("Inhibit")) {
      cookies.push_back(call.cookie);
    } else {
      std::erase(cookies, call.cookie);
    }
  }
  return cookies;
}

uint RecordingScreenSaver::Inhibit(const QString& application, const QString& reason) {
  const std::uint32_t cookie = m_next++;
  calls.push_back({QStringLiteral("Inhibit"), application, reason, cookie});
  return cookie;
}

void RecordingScreenSaver::UnInhibit(uint cookie) {
  calls.push_back({QStringLiteral("UnInhibit"), {}, {}, cookie});
}

LoopbackSessionBus::LoopbackSessionBus() {
  const int n = ++g_buses;
  m_clientName = QStringLiteral("tarvio-test-client-%1").arg(n);
  m_serviceName = QStringLiteral("tarvio-test-service-%1").arg(n);
  m_daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"),
                  QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
  if (!m_daemon.waitForStarted(5000)) return;
  QElapsedTimer timer;
  timer.start();
  QByteArray line;
  // The address may come in pieces, so output is gathered until a newline or the 5 second limit.
  while (!line.contains('\n') && timer.elapsed() < 5000) {
    m_daemon.waitForReadyRead(100);
    line += m_daemon.readAllStandardOutput();
  }
  m_address = QString::fromUtf8(line).trimmed();
  if (m_address.isEmpty()) return;
  // An empty address is what started() reads as failure, so a bus that refuses the client counts
  // as not started.
  if (!QDBusConnection::connectToBus(m_address, m_clientName).isConnected()) m_address.clear();
}

LoopbackSessionBus::~LoopbackSessionBus() {
  // The object is taken off the bus while it still exists; m_service is destroyed only after this
  // body.
  if (m_service) {
    QDBusConnection(m_serviceName).unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
  }
  QDBusConnection::disconnectFromBus(m_serviceName);
  QDBusConnection::disconnectFromBus(m_clientName);
  if (m_daemon.state() != QProcess::NotRunning) {
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000)) {
      m_daemon.kill();
      m_daemon.waitForFinished(3000);
    }
  }
}

QDBusConnection LoopbackSessionBus::client() const { return QDBusConnection(m_clientName); }

bool LoopbackSessionBus::serve() {
  if (!started()) return false;
  QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_serviceName);
  if (!bus.isConnected()) return false;
  m_service = std::make_unique<RecordingScreenSaver>();
  return bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), m_service.get(),
                            QDBusConnection::ExportAllSlots) &&
         bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

bool LoopbackSessionBus::waitForCalls(std::size_t count, int limitMs) {
  QElapsedTimer timer;
  timer.start();
  // Before serve() there is no recorder, so the wait runs to its limit and returns false.
  while (!m_service || m_service->calls.size() < count) {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace tarvio::test
