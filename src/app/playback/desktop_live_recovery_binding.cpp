/*
 * Turns signs that a live stream has died into a restart of its player. The engine's signals and
 * the periodic tick() both feed requestRecovery(), which queues recover() on the event loop.
 * recover() drops a request that comes while unbound, during a running restart or too soon after
 * the last one, then awaits the owner's callback and reports to the telemetry. That restart may
 * destroy the binding, so recover() goes on with local copies.
 */
#include "playback/desktop_live_recovery_binding.h"

#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include <QPointer>

#include "playback/app_video_controller.h"
#include "playback/mpv_player.h"
#include "playback/playback_log.h"
#include "playback/stream_watchdog_telemetry.h"
#include "support/log/redact.h"

namespace tarvio::playback {

DesktopLiveRecoveryBinding::DesktopLiveRecoveryBinding(RecoveryTimings timings,
                                                       const support::Clock& clock,
                                                       StreamWatchdogTelemetry& telemetry,
                                                       QObject* parent)
    : QObject(parent), m_timings(timings), m_clock(clock), m_telemetry(telemetry) {
  m_timer.setInterval(m_timings.tick);
  connect(&m_timer, &QTimer::timeout, this, &DesktopLiveRecoveryBinding::tick);
}

DesktopLiveRecoveryBinding::~DesktopLiveRecoveryBinding() { unbind(); }

void DesktopLiveRecoveryBinding::bind(StreamRecoveryCallbacks callbacks,
                                      std::shared_ptr<AppVideoController> player) {
  // Drops the previous player's connections first, so a rebind never listens to two engines. The
  // time of the last recovery survives, so the spacing also holds across a rebind.
  unbind();
  m_isUnbound = false;
  m_callbacks = std::move(callbacks);
  m_player = player;
  MpvPlayer* engine = player ? player->mpvPlayer() : nullptr;
  if (!engine) return;
  m_subscriptions = {
      connect(engine, &MpvPlayer::errorMessage, this,
              [this](const QString& text) {
                if (!text.trimmed().isEmpty()) requestRecovery(QStringLiteral("mpv_error"));
              }),
      connect(engine, &MpvPlayer::completedChanged, this,
              [this](bool completed) {
                if (completed) requestRecovery(QStringLiteral("mpv_completed"));
              }),
      connect(engine, &MpvPlayer::bufferingChanged, this,
              [this](bool buffering) {
                if (!buffering) {
                  m_bufferingSinceMs.reset();
                } else if (!m_bufferingSinceMs) {
                  // Set only once per stall: if a repeated true moved the start, the stall might
                  // never grow old enough to count.
                  m_bufferingSinceMs = m_clock.nowMs();
                }
              }),
  };
  m_timer.start();
  m_telemetry.setMonitoring(QStringLiteral("desktop_live"));
}

void DesktopLiveRecoveryBinding::unbind() {
  m_isUnbound = true;
  m_timer.stop();
  for (const auto& connection : m_subscriptions) disconnect(connection);
  m_subscriptions.clear();
  m_bufferingSinceMs.reset();
  m_isRecovering = false;
}

void DesktopLiveRecoveryBinding::tick() {
  if (m_isUnbound || m_isRecovering) return;
  const auto player = m_player.lock();
  if (!player) return;
  const AppVideoValue value = player->value();
  if (!value.isInitialized) return;
  // The age test below is strict and runs once per tick: with the default times, buffering that
  // began 500 ms after a tick is let through at 13500 ms and triggers at 15500 ms.
  if (value.hasError) {
    requestRecovery(QStringLiteral("player_error"));
  } else if (m_bufferingSinceMs &&
             m_clock.nowMs() - *m_bufferingSinceMs > m_timings.bufferingStuck.count()) {
    requestRecovery(QStringLiteral("buffering_stuck"));
  }
}

void DesktopLiveRecoveryBinding::requestRecovery(const QString& reason) {
  // With this binding as the context object, Qt drops the queued call if the binding is destroyed
  // first; an unbind in between is caught by recover().
  QMetaObject::invokeMethod(
      this, [this, reason] { recover(reason); }, Qt::QueuedConnection);
}

QCoro::Task<void> DesktopLiveRecoveryBinding::recover(QString reason) {
  if (m_isUnbound || m_isRecovering) co_return;
  const std::int64_t now = m_clock.nowMs();
  // With the default 25000 ms, a recovery at 100000 blocks a request at 124999 and lets one at
  // 125000 through. A failed restart counts too, as the time is stored before the outcome is
  // known.
  if (m_lastRecoveryAtMs && now - *m_lastRecoveryAtMs < m_timings.spacing.count()) co_return;
  m_isRecovering = true;
  m_lastRecoveryAtMs = now;
  m_bufferingSinceMs.reset();
  qCWarning(lcDesktopLiveRecovery).noquote()
      << QStringLiteral("RECOVERY (%1) → playerRestart").arg(reason);

  // The restart usually unbinds and drops this binding: after the await, touch members only
  // through `self`.
  QPointer<DesktopLiveRecoveryBinding> self(this);
  StreamWatchdogTelemetry& telemetry = m_telemetry;
  // The copy keeps the callback alive in the coroutine frame while its task runs, even when the
  // restart destroys the binding.
  const StreamRecoveryCallbacks callbacks = m_callbacks;
  const QString telemetryReason = QStringLiteral("desktop ") + reason;
  telemetry.setRecovering(telemetryReason);
  try {
    if (!callbacks.playerRestart) throw std::bad_function_call();
    co_await callbacks.playerRestart();
    telemetry.recordRecoverySuccess(telemetryReason);
    qCInfo(lcDesktopLiveRecovery).noquote() << QStringLiteral("RECOVERY OK (%1)").arg(reason);
  } catch (const std::exception& e) {
    qCWarning(lcDesktopLiveRecovery).noquote()
        << QStringLiteral("RECOVERY FAIL (%1): %2")
               .arg(reason, support::log::redact(QString::fromUtf8(e.what())));
    telemetry.setMonitoring(QStringLiteral("error"));
  } catch (...) {
    qCWarning(lcDesktopLiveRecovery).noquote()
        << QStringLiteral("RECOVERY FAIL (%1): unknown error").arg(reason);
    telemetry.setMonitoring(QStringLiteral("error"));
  }
  if (self) self->m_isRecovering = false;
  telemetry.setMonitoring(QStringLiteral("ok"));
}

}  // namespace tarvio::playback
