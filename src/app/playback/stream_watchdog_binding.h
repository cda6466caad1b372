#pragma once

#include <memory>

#include "data/options/playback_options.h"
#include "playback/desktop_live_recovery_binding.h"
#include "support/time/clock.h"

namespace tarvio::playback {

class AppVideoController;
class StreamWatchdogTelemetry;

// The recovery choices of the per-account playback settings. The recovery itself works with
// the fixed RecoveryTimings; the time-out and mode are stored and shown only.
struct StreamRecoverySettings {
  bool autoStreamRecovery = true;
  data::StreamRecoveryTimeout recoveryTimeout = data::StreamRecoveryTimeout::sec10;
  data::StreamRecoveryMode recoveryMode = data::StreamRecoveryMode::normal;
};

// A player controller's watchdog: live playback (live channels, radio) gets desktop recovery;
// movies, episodes and catch-up are not restarted automatically. One per player controller.
class StreamWatchdogBinding {
 public:
  // The telemetry must outlive the binding.
  StreamWatchdogBinding(RecoveryTimings timings, const support::Clock& clock,
                        StreamWatchdogTelemetry& telemetry);
  ~StreamWatchdogBinding();

  // Binds after a successful start (unbinding what was bound before).
  void bind(StreamRecoveryCallbacks callbacks, std::shared_ptr<AppVideoController> player,
            bool isLive, const StreamRecoverySettings& settings);
  // Before every new start, restart, stop and dispose of the owner.
  void unbind();

  // The recovery now bound, or null.
  const DesktopLiveRecoveryBinding* desktopRecovery() const { return m_desktop.get(); }

 private:
  RecoveryTimings m_timings;
  const support::Clock& m_clock;
  StreamWatchdogTelemetry& m_telemetry;
  std::unique_ptr<DesktopLiveRecoveryBinding> m_desktop;
};

}  // namespace tarvio::playback
