#pragma once

#include <functional>

#include <QTimer>

#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::offline {

// The live progress map changes on every chunk of a running transfer; a view redraws from it at
// most once per interval (about ten times a second), after the change, so a fast download never
// redraws it per chunk. The redraw runs on the UI loop; it stops with this object.
class OfflineLiveRedraw {
 public:
  static constexpr int kIntervalMs = 100;

  explicit OfflineLiveRedraw(std::function<void()> redraw);
  OfflineLiveRedraw(const OfflineLiveRedraw&) = delete;
  OfflineLiveRedraw& operator=(const OfflineLiveRedraw&) = delete;

  void listen(support::state::ProviderContainer& container);
  void stop();
  // The least spacing of redraws (tests set 0: the changes of one turn still make one redraw).
  void setIntervalMs(int ms) { m_timer.setInterval(ms); }

 private:
  std::function<void()> m_redraw;
  QTimer m_timer;
  support::state::Subscription m_live;
};

}  // namespace tarvio::offline
