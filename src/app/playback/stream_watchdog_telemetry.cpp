/*
 * Holds the latest watchdog state in plain fields. Setters that store something write all their
 * fields before they emit changed(), so a listener reads the complete new state.
 */
#include "playback/stream_watchdog_telemetry.h"

namespace tarvio::playback {

StreamWatchdogTelemetry::StreamWatchdogTelemetry(const support::Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

void StreamWatchdogTelemetry::setMonitoring(const QString& detail) {
  m_state = QStringLiteral("monitoring");
  m_detail = detail;
  emit changed();
}

// m_detail stays as it was, so the last monitoring text remains readable during recovery.
void StreamWatchdogTelemetry::setRecovering(const QString& reason) {
  m_state = QStringLiteral("recovering");
  m_lastReason = reason;
  emit changed();
}

// Returns the state to monitoring itself, so no setMonitoring() call has to follow.
void StreamWatchdogTelemetry::recordRecoverySuccess(const QString& reason) {
  ++m_recoveries;
  m_lastRecoveryAtMs = m_clock.nowMs();
  m_lastReason = reason;
  m_state = QStringLiteral("monitoring");
  m_detail = QStringLiteral("recovered");
  emit changed();
}

void StreamWatchdogTelemetry::setLiveWatchdogSuppressed(bool) { emit changed(); }

}  // namespace tarvio::playback
