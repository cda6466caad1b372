#pragma once

#include <cstdint>
#include <optional>

#include <QObject>
#include <QString>

#include "support/time/clock.h"

namespace tarvio::playback {

// The watchdog's state for diagnostics; `changed` fires on every update. Nothing in the program
// acts on it. Thread: UI thread only.
class StreamWatchdogTelemetry : public QObject {
  Q_OBJECT

 public:
  explicit StreamWatchdogTelemetry(const support::Clock& clock = support::Clock::system(),
                                   QObject* parent = nullptr);

  void setMonitoring(const QString& detail);
  void setRecovering(const QString& reason);
  void recordRecoverySuccess(const QString& reason);
  // Only tells the listeners.
  void setLiveWatchdogSuppressed(bool suppressed);

  const QString& state() const { return m_state; }    // "idle", "monitoring", "recovering"
  const QString& detail() const { return m_detail; }  // "—", "desktop_live", "ok", ...
  int recoveries() const { return m_recoveries; }
  std::optional<std::int64_t> lastRecoveryAtMs() const { return m_lastRecoveryAtMs; }
  const std::optional<QString>& lastReason() const { return m_lastReason; }

 signals:
  void changed();

 private:
  const support::Clock& m_clock;
  QString m_state = QStringLiteral("idle");
  QString m_detail = QStringLiteral("—");
  int m_recoveries = 0;
  std::optional<std::int64_t> m_lastRecoveryAtMs;
  std::optional<QString> m_lastReason;
};

}  // namespace tarvio::playback
