#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "live/live_frames.h"
#include "ui/keys/key_phase_tracker.h"

namespace tarvio::live {

// The live player's keys as presses, repeats and releases (X11's unmarked pairs folded by the
// key layer on the screen's timers), and the two keys whose hold means something else: OK and
// Back, long from kLongPress on. UI thread only.
class LivePlayerKeyPresses {
 public:
  static constexpr std::chrono::milliseconds kLongPress{500};

  // How a hold ended; none: its press was never seen here.
  enum class Hold { none, brief, held };

  LivePlayerKeyPresses(ui::KeyPhaseTracker::Handler handler, const support::Clock& clock,
                       OneShotTimers timers);

  // A key event (QKeyEvent types and keys): whether the screen consumed it.
  bool feed(bool press, int key, int modifiers, bool autoRepeat);

  void okPressed(std::int64_t atMs) { m_okDownAt = atMs; }
  void backPressed(std::int64_t atMs) { m_backDownAt = atMs; }
  // The release ends the hold either way.
  Hold okReleased(std::int64_t atMs) { return end(m_okDownAt, atMs); }
  Hold backReleased(std::int64_t atMs) { return end(m_backDownAt, atMs); }
  // The keys went elsewhere (a sheet took them): the holds end without releases, so the next
  // press of a key whose release the sheet took is a press again.
  void focusLeft();

 private:
  static Hold end(std::optional<std::int64_t>& downAt, std::int64_t atMs);

  OneShotTimers m_timers;
  std::shared_ptr<void> m_releaseTimer;
  ui::KeyPhaseTracker m_tracker;
  std::optional<std::int64_t> m_okDownAt;
  std::optional<std::int64_t> m_backDownAt;
};

}  // namespace tarvio::live
