#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <QCoro/QCoroTask>

#include <QUrl>

#include "frame/startup/boot_sound_player.h"

namespace tarvio::frame {

// The start-up sound scene behind the splash: a whoosh at the start, a looping ambience whose
// level follows the start-up progress, and a finish sound with the ambience fading out when the
// splash leaves. Its players are its own audio-only cores, outside the playback gate and the
// player registry, so a boot sound never stops a player. Audio failures never reach a caller.
class BootSoundService {
 public:
  static constexpr double kWhooshVolume = 0.82;
  static constexpr double kAmbienceStartVolume = 0.58;
  static constexpr double kFinishVolume = 0.88;
  static constexpr int kFadeSteps = 9;
  static constexpr std::chrono::milliseconds kFadeStep{50};

  enum class Sound { whoosh = 0, ambience = 1, finish = 2 };
  static QUrl source(Sound sound);

  struct Environment {
    std::function<std::unique_ptr<BootSoundPlayer>(Sound)> makePlayer;
    // Null: a timer on the event loop.
    std::function<QCoro::Task<void>(std::chrono::milliseconds)> wait;
    // Null: nothing. Awaited before players are made: what they need that is slow to ready
    // (libmpv, opened off the UI loop so that no frame waits for it).
    std::function<QCoro::Task<void>()> prepare;
  };

  // Players on audio-only libmpv cores: the running program's.
  static Environment soundCores();

  explicit BootSoundService(Environment environment);
  // Releases the cores and lets the calls that waited on them end (the program's ends with its
  // container, after the event loop).
  ~BootSoundService();
  BootSoundService(const BootSoundService&) = delete;
  BootSoundService& operator=(const BootSoundService&) = delete;

  // clamp(0.18 p + 0.58 + b, 0.5, 0.88), b = (p - 0.85) / 4 above 0.85.
  static double ambienceLevel(double progress);

  // Makes the missing players and sets their sources; never fails.
  QCoro::Task<void> preload();
  // A new session: the whoosh and the ambience, unless the session ended while the players
  // were being prepared.
  QCoro::Task<void> startBootAmbience();
  // Follows the splash progress while a session is active.
  void updateProgress(double progress);
  // The finish sound, the ambience fading out over nine steps.
  QCoro::Task<void> stopBootAmbience();
  // Ends an active session silently; an ended one (its finish sound still playing) is left be.
  void resetSession();
  // The common end of a session; without the finish it cuts all three sounds.
  QCoro::Task<void> halt(bool finish);

  bool active() const { return m_active; }
  bool busy() const { return m_running > 0; }
  double progress() const { return m_progress; }

 private:
  BootSoundPlayer* player(Sound sound) const { return m_players[static_cast<int>(sound)].get(); }
  // The player, or a failure when there is none (never made, or released at the end).
  BootSoundPlayer& use(Sound sound) const;
  QCoro::Task<void> stopAll();

  Environment m_environment;
  std::array<std::unique_ptr<BootSoundPlayer>, 3> m_players;
  bool m_active = false;
  double m_progress = 0;
  std::uint64_t m_session = 0;
  int m_running = 0;
  friend class RunningCall;
};

}  // namespace tarvio::frame
