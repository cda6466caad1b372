/*
 * Holds the process-wide state of the live session and emits changed() after every reset or switch
 * between active and idle.
 */
#include "playback/live_playback_telemetry.h"

namespace tarvio::playback {

LivePlaybackTelemetry& LivePlaybackTelemetry::instance() {
  static LivePlaybackTelemetry telemetry;
  return telemetry;
}

void LivePlaybackTelemetry::resetSession() {
  m_stalls = m_recoveries = m_errors = 0;
  m_sessionStartedAtMs.reset();
  m_firstFrameMs.reset();
  m_bitrateKbps.reset();
  m_lastError.reset();
  m_formatLabel = m_decoderLabel = QStringLiteral("—");
  m_state = QStringLiteral("idle");
  m_events.clear();
  m_active = true;
  emit changed();
}

void LivePlaybackTelemetry::setActive() {
  m_active = true;
  emit changed();
}

// Counters, labels, events and the last error stay readable after the session; resetSession() is
// what clears them.
void LivePlaybackTelemetry::setIdle() {
  m_active = false;
  m_state = QStringLiteral("idle");
  m_sessionStartedAtMs.reset();
  emit changed();
}

}  // namespace tarvio::playback
