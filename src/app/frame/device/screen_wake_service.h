#pragma once

#include <chrono>
#include <memory>

#include <QCoro/QCoroFwd>

#include <QTimer>

#include "playback/screen_wake.h"
#include "support/device/screen_saver_hold.h"
#include "support/state/change_notifier.h"

namespace tarvio::frame {

// Who wants the screen kept on: the active player, the wide shell. While either does, the
// platform's screen saver is held off (the hold the program installs; none: nothing is held)
// and a 60 s timer asserts the hold again. UI thread only.
class ScreenWakeService : public support::state::ChangeNotifier, public playback::ScreenWake {
 public:
  static constexpr std::chrono::seconds kReapplyInterval{60};

  ScreenWakeService();
  ~ScreenWakeService() override;

  QCoro::Task<void> setPlaybackAwake(bool awake) override;
  QCoro::Task<void> setBrowseAwake(bool awake);
  QCoro::Task<void> reapply();
  // The platform's hold; the one given before is let go (and gives back what it held).
  void setHold(std::unique_ptr<support::device::ScreenSaverHold> hold);

  bool playbackAwake() const { return m_playback; }
  bool browseAwake() const { return m_browse; }
  bool awake() const { return m_playback || m_browse; }
  // How many re-apply timers were started, for checks.
  int timerStarts() const { return m_timerStarts; }
  bool timerRunning() const { return m_timer && m_timer->isActive(); }

 private:
  void apply();

  bool m_playback = false;
  bool m_browse = false;
  std::unique_ptr<QTimer> m_timer;
  std::unique_ptr<support::device::ScreenSaverHold> m_hold;
  int m_timerStarts = 0;
};

}  // namespace tarvio::frame
