#pragma once

#include <cstdint>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

namespace tarvio::playback {

// The running live playback, for a diagnostics view; the live player screen resets it at every
// live start. On this platform no poll fills the counters and events (libmpv players report
// through the gate and the start-up records instead), so they change only on reset.
// Thread: UI thread only.
class LivePlaybackTelemetry : public QObject {
  Q_OBJECT

 public:
  static LivePlaybackTelemetry& instance();

  void resetSession();
  void setActive();
  void setIdle();

  int stalls() const { return m_stalls; }
  int recoveries() const { return m_recoveries; }
  int errors() const { return m_errors; }
  const QString& formatLabel() const { return m_formatLabel; }
  const QString& decoderLabel() const { return m_decoderLabel; }
  const QString& state() const { return m_state; }
  bool active() const { return m_active; }
  const QStringList& events() const { return m_events; }
  std::optional<std::int64_t> sessionStartedAtMs() const { return m_sessionStartedAtMs; }
  std::optional<std::int64_t> firstFrameMs() const { return m_firstFrameMs; }
  std::optional<std::int64_t> bitrateKbps() const { return m_bitrateKbps; }
  const std::optional<QString>& lastError() const { return m_lastError; }

 signals:
  void changed();

 private:
  int m_stalls = 0;
  int m_recoveries = 0;
  int m_errors = 0;
  QString m_formatLabel = QStringLiteral("—");
  QString m_decoderLabel = QStringLiteral("—");
  QString m_state = QStringLiteral("idle");
  bool m_active = false;
  QStringList m_events;
  std::optional<std::int64_t> m_sessionStartedAtMs;
  std::optional<std::int64_t> m_firstFrameMs;
  std::optional<std::int64_t> m_bitrateKbps;
  std::optional<QString> m_lastError;
};

}  // namespace tarvio::playback
