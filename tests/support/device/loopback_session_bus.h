#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QString>

namespace tarvio::test {

// The desktop's screen-saver inhibit service as a test stands it up: it answers Inhibit with a
// fresh cookie and notes every call, in order.
class RecordingScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public:
  struct Call {
    QString method;  // "Inhibit" or "UnInhibit"
    QString application;
    QString reason;
    std::uint32_t cookie = 0;  // answered by Inhibit, given to UnInhibit
  };
  std::vector<Call> calls;
  // Cookies answered and not given back yet.
  std::vector<std::uint32_t> held() const;

 public slots:
  uint Inhibit(const QString& application, const QString& reason);
  void UnInhibit(uint cookie);

 private:
  std::uint32_t m_next = 41;
};

// A private message bus of this test (its own dbus-daemon on a temporary socket, never the
// user's session) with a client connection and, once `serve()` runs, the recording service.
class LoopbackSessionBus {
 public:
  LoopbackSessionBus();
  ~LoopbackSessionBus();

  bool started() const { return !m_address.isEmpty(); }
  // The program's side of the bus.
  QDBusConnection client() const;
  // Puts the recording service on the bus under its well-known name.
  bool serve();
  RecordingScreenSaver& service() { return *m_service; }
  const RecordingScreenSaver& service() const { return *m_service; }
  // Runs the event loop until the service has seen `count` calls (false at the limit).
  bool waitForCalls(std::size_t count, int limitMs = 5000);

 private:
  QProcess m_daemon;
  QString m_address;
  QString m_clientName;
  QString m_serviceName;
  std::unique_ptr<RecordingScreenSaver> m_service;
};

}  // namespace tarvio::test
