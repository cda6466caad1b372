#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include "support/time/clock.h"

namespace tarvio::playback {

class AppVideoController;
class StreamWatchdogTelemetry;

// What the watchdog calls to restart its owner's playback.
struct StreamRecoveryCallbacks {
  std::function<QCoro::Task<void>()> playerRestart;
};

// The fixed times of live recovery.
struct RecoveryTimings {
  std::chrono::milliseconds tick{2000};
  // At most one restart per binding in this window, counted from the start of the last one.
  std::chrono::milliseconds spacing{25000};
  // Buffering longer than this, seen at a tick, counts as a stall.
  std::chrono::milliseconds bufferingStuck{14000};
};

// Watches a live player's errors, end of stream and buffering, plus a periodic tick, and calls
// the restart callback when one of them says the stream is gone, at most once per spacing
// window and one restart at a time. The owner normally unbinds (and drops) the binding at the
// start of its restart and binds a new one once the new player runs.
//
// Thread: UI thread only. The player is held weakly.
class DesktopLiveRecoveryBinding : public QObject {
  Q_OBJECT

 public:
  DesktopLiveRecoveryBinding(RecoveryTimings timings, const support::Clock& clock,
                             StreamWatchdogTelemetry& telemetry, QObject* parent = nullptr);
  ~DesktopLiveRecoveryBinding() override;

  void bind(StreamRecoveryCallbacks callbacks, std::shared_ptr<AppVideoController> player);
  void unbind();
  // What the periodic timer runs: an initialised player with an error, or buffering for longer
  // than bufferingStuck, starts a recovery.
  void tick();

  bool isUnbound() const { return m_isUnbound; }
  bool isRecovering() const { return m_isRecovering; }

 private:
  // Starts a recovery from the event loop, never inside the signal that asked for it.
  void requestRecovery(const QString& reason);
  QCoro::Task<void> recover(QString reason);

  const RecoveryTimings m_timings;
  const support::Clock& m_clock;
  StreamWatchdogTelemetry& m_telemetry;
  StreamRecoveryCallbacks m_callbacks;
  std::weak_ptr<AppVideoController> m_player;
  std::vector<QMetaObject::Connection> m_subscriptions;
  QTimer m_timer;
  bool m_isUnbound = false;
  bool m_isRecovering = false;
  std::optional<std::int64_t> m_bufferingSinceMs;
  std::optional<std::int64_t> m_lastRecoveryAtMs;
};

}  // namespace tarvio::playback
