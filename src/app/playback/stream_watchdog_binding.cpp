/*
 * Decides at each start whether a player gets automatic recovery, and owns that recovery while it
 * is bound. A bind() ends in one of three ways: no recovery, live recovery reported as suppressed,
 * or a fresh DesktopLiveRecoveryBinding.
 */
#include "playback/stream_watchdog_binding.h"

#include <utility>

#include "playback/app_video_controller.h"
#include "playback/playback_log.h"
#include "playback/stream_watchdog_telemetry.h"

namespace tarvio::playback {

StreamWatchdogBinding::StreamWatchdogBinding(RecoveryTimings timings, const support::Clock& clock,
                                             StreamWatchdogTelemetry& telemetry)
    : m_timings(timings), m_clock(clock), m_telemetry(telemetry) {}

StreamWatchdogBinding::~StreamWatchdogBinding() { unbind(); }

void StreamWatchdogBinding::bind(StreamRecoveryCallbacks callbacks,
                                 std::shared_ptr<AppVideoController> player, bool isLive,
                                 const StreamRecoverySettings& settings) {
  // Comes before the early returns, so a bind that ends without recovery still removes the earlier
  // one.
  unbind();
  // Tested before isLive: with recovery switched off, a movie too reports false, not suppressed.
  if (!player || !settings.autoStreamRecovery) {
    m_telemetry.setLiveWatchdogSuppressed(false);
    return;
  }
  if (!isLive) {
    m_telemetry.setLiveWatchdogSuppressed(true);
    return;
  }
  qCInfo(lcStreamWatchdogBinding) << "Live TV desktop: mpv recovery monitor";
  m_telemetry.setLiveWatchdogSuppressed(false);
  m_desktop = std::make_unique<DesktopLiveRecoveryBinding>(m_timings, m_clock, m_telemetry);
  m_desktop->bind(std::move(callbacks), std::move(player));
}

void StreamWatchdogBinding::unbind() {
  // Having nothing bound is normal here, since bind() and the destructor call this
  // unconditionally.
  if (!m_desktop) return;
  m_desktop->unbind();
  m_desktop.reset();
}

}  // namespace tarvio::playback
