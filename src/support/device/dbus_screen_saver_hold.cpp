/*
 * Asks the desktop over D-Bus to keep its screen saver off and later gives that request back.
 * hold() records what is wanted, and sync() weighs it against the cookie and the pending call to
 * pick Inhibit, UnInhibit or nothing. The answer to an Inhibit runs sync() again, so a wish that
 * changed in the meantime is still acted on.
 */
#include "support/device/dbus_screen_saver_hold.h"

#include <utility>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

namespace tarvio::support::device {

namespace {

Q_LOGGING_CATEGORY(lcScreenSaver, "ScreenSaver")

}  // namespace

const char* const DbusScreenSaverHold::kService = "org.freedesktop.ScreenSaver";
const char* const DbusScreenSaverHold::kPath = "/org/freedesktop/ScreenSaver";
const char* const DbusScreenSaverHold::kInterface = "org.freedesktop.ScreenSaver";

DbusScreenSaverHold::DbusScreenSaverHold(QDBusConnection bus, QString application, QString reason,
                                         QObject* parent)
    : QObject(parent),
      m_bus(std::move(bus)),
      m_application(std::move(application)),
      m_reason(std::move(reason)) {}

DbusScreenSaverHold::~DbusScreenSaverHold() {
  m_wanted = false;
  if (m_cookie) uninhibit();
}

void DbusScreenSaverHold::hold(bool on) {
  m_wanted = on;
  // Without this, one failed Inhibit would keep sync() from ever asking again.
  if (on) m_refused = false;
  sync();
}

void DbusScreenSaverHold::sync() {
  // Keeps one Inhibit in flight at most. With hold(true) and then hold(false) before the answer,
  // nothing is sent here; the answer stores its cookie, and its sync() gives that cookie back.
  if (m_waiting) return;  // the answer syncs again
  if (m_wanted && !m_cookie && !m_refused) {
    inhibit();
  } else if (!m_wanted && m_cookie) {
    uninhibit();
  }
}

void DbusScreenSaverHold::inhibit() {
  if (!m_bus.isConnected()) {
    m_refused = true;
    qCInfo(lcScreenSaver) << "No session bus: the screen saver is not held off";
    return;
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                     QString::fromLatin1(kInterface), QStringLiteral("Inhibit"));
  call << m_application << m_reason;
  m_waiting = true;
  auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    m_waiting = false;
    const QDBusPendingReply<std::uint32_t> reply = *w;
    if (reply.isError()) {
      // Set before the sync() below, which would otherwise send the next Inhibit at once and go
      // round for as long as the calls fail.
      m_refused = true;
      qCInfo(lcScreenSaver).noquote()
          << QStringLiteral("The screen saver is not held off: %1").arg(reply.error().message());
    } else {
      m_cookie = reply.value();
    }
    sync();
  });
}

void DbusScreenSaverHold::uninhibit() {
  QDBusMessage call =
      QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                     QString::fromLatin1(kInterface), QStringLiteral("UnInhibit"));
  call << *m_cookie;
  // Dropped without waiting for the answer, so a hold(true) that follows directly asks for a new
  // cookie.
  m_cookie.reset();
  // Nobody waits for the answer; the service also drops the holds of a client that left.
  m_bus.asyncCall(call, kCallTimeoutMs);
}

}  // namespace tarvio::support::device
