#pragma once

#include <cstdint>
#include <optional>

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include "support/device/screen_saver_hold.h"

namespace tarvio::support::device {

// Holds the desktop's screen saver off through the inhibit service of the session bus
// (org.freedesktop.ScreenSaver): Inhibit while held, UnInhibit with the cookie it answered once
// released. No call blocks: each answer arrives on the event loop within its time-out. A bus
// without the service leaves the screen saver alone (logged) until the next hold asks again.
class DbusScreenSaverHold final : public QObject, public ScreenSaverHold {
  Q_OBJECT

 public:
  static constexpr int kCallTimeoutMs = 3000;
  static const char* const kService;
  static const char* const kPath;
  static const char* const kInterface;

  DbusScreenSaverHold(QDBusConnection bus, QString application, QString reason,
                      QObject* parent = nullptr);
  // A held cookie is given back.
  ~DbusScreenSaverHold() override;

  void hold(bool on) override;
  // The service answered an Inhibit that is not given back yet.
  bool holding() const { return m_cookie.has_value(); }

 private:
  void sync();
  void inhibit();
  void uninhibit();

  QDBusConnection m_bus;
  QString m_application;
  QString m_reason;
  bool m_wanted = false;
  bool m_waiting = false;  // an Inhibit waits for its answer
  bool m_refused = false;  // the last Inhibit failed: asked again only at the next hold
  std::optional<std::uint32_t> m_cookie;
};

}  // namespace tarvio::support::device
