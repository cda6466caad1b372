#include "frame/startup/boot_sound_service.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include <QCoro/QCoroTimer>

#include "frame/startup/mpv_boot_sound_player.h"
#include "playback/mpv_client_loader.h"
#include "playback/mpv_options.h"
#include "support/coro/off_loop.h"
#include "support/coro/wakeup.h"

namespace tarvio::frame {
namespace {

QCoro::Task<void> sleepOnLoop(std::chrono::milliseconds ms) { co_await QCoro::sleepFor(ms); }

// Named, not a brace list inside the coroutines (GCC 12 keeps those badly across a suspension).
constexpr std::array<BootSoundService::Sound, 3> kSounds = {BootSoundService::Sound::whoosh,
                                                            BootSoundService::Sound::ambience,
                                                            BootSoundService::Sound::finish};

}  // namespace

// Counts a call of the service while it runs, so the program can let it end before it goes.
class RunningCall {
 public:
  explicit RunningCall(BootSoundService& service) : m_service(service) { ++m_service.m_running; }
  ~RunningCall() { --m_service.m_running; }
  RunningCall(const RunningCall&) = delete;
  RunningCall& operator=(const RunningCall&) = delete;

 private:
  BootSoundService& m_service;
};

namespace {

// Runs a call nobody waits for and drops its failure.
QCoro::Task<void> quietly(BootSoundService& service, QCoro::Task<void> task) {
  const RunningCall running(service);
  try {
    co_await std::move(task);
  } catch (...) {
  }
}

}  // namespace

QUrl BootSoundService::source(Sound sound) {
  switch (sound) {
    case Sound::whoosh:
      return QUrl(QStringLiteral("qrc:/assets/ui/boot_whoosh.wav"));
    case Sound::ambience:
      return QUrl(QStringLiteral("qrc:/assets/ui/boot_spatial_ambience.wav"));
    case Sound::finish:
      break;
  }
  return QUrl(QStringLiteral("qrc:/assets/ui/boot_finish.wav"));
}

BootSoundService::BootSoundService(Environment environment)
    : m_environment(std::move(environment)) {
  if (!m_environment.wait) m_environment.wait = sleepOnLoop;
}

BootSoundService::Environment BootSoundService::soundCores() {
  Environment environment;
  environment.makePlayer = [](Sound) -> std::unique_ptr<BootSoundPlayer> {
    return std::make_unique<MpvBootSoundPlayer>(playback::mpvOptionOverrides());
  };
  environment.prepare = [] {
    return support::offLoop([] { playback::MpvClientLoader::ensureLoaded(); });
  };
  return environment;
}

BootSoundService::~BootSoundService() {
  // Fades end at once from here on; the released cores fail their waiting calls, whose callers
  // resume through calls queued on the application object. Only those run here: the event loop
  // may have ended, and other queued work (deferred deletes) is not ours to run.
  m_environment.wait = [](std::chrono::milliseconds) -> QCoro::Task<void> { co_return; };
  m_environment.makePlayer = {};
  m_environment.prepare = {};
  for (auto& slot : m_players) slot.reset();
  for (int round = 0; round < 50 && busy(); ++round) support::Wakeup::deliverQueued(1);
}

double BootSoundService::ambienceLevel(double progress) {
  const double boost = progress > 0.85 ? (progress - 0.85) * 0.25 : 0.0;
  return std::clamp(0.18 * progress + kAmbienceStartVolume + boost, 0.5, kFinishVolume);
}

QCoro::Task<void> BootSoundService::preload() {
  const RunningCall running(*this);
  try {
    const bool missing = std::any_of(m_players.begin(), m_players.end(),
                                     [](const auto& slot) { return slot == nullptr; });
    if (missing && m_environment.makePlayer && m_environment.prepare) {
      auto prepared = m_environment.prepare();
      co_await std::move(prepared);
    }
    for (const Sound sound : kSounds) {
      auto& slot = m_players[static_cast<int>(sound)];
      if (!slot && m_environment.makePlayer) slot = m_environment.makePlayer(sound);
      if (!slot) co_return;
    }
    for (const Sound sound : kSounds) {
      const QUrl url = source(sound);
      co_await use(sound).setSource(url, sound == Sound::ambience);
    }
  } catch (...) {
    // The players made so far stay for the next try.
  }
}

QCoro::Task<void> BootSoundService::startBootAmbience() {
  const RunningCall running(*this);
  m_active = true;
  m_progress = 0;
  const std::uint64_t session = ++m_session;
  co_await preload();
  // Ended (or replaced) while the players were being prepared: nothing starts.
  const auto current = [&] { return m_active && m_session == session; };
  try {
    // Each step looks its player up again: the program may release them while a call waits.
    if (!current()) co_return;
    co_await use(Sound::whoosh).setVolume(kWhooshVolume);
    if (!current()) co_return;
    co_await use(Sound::whoosh).restart();
    if (!current()) co_return;
    co_await use(Sound::ambience).setVolume(kAmbienceStartVolume);
    if (!current()) co_return;
    co_await use(Sound::ambience).restart();
  } catch (...) {
    if (m_session == session) m_active = false;
  }
}

void BootSoundService::updateProgress(double progress) {
  if (!m_active) return;
  m_progress = std::clamp(progress, 0.0, 1.0);
  if (player(Sound::ambience)) {
    quietly(*this, use(Sound::ambience).setVolume(ambienceLevel(m_progress)));  // not awaited
  }
}

QCoro::Task<void> BootSoundService::stopBootAmbience() { co_await halt(true); }

void BootSoundService::resetSession() {
  // A session that has ended already is fading out with its finish sound: let that play out.
  if (!m_active) return;
  m_active = false;
  m_progress = 0;
  quietly(*this, halt(false));  // not awaited
}

QCoro::Task<void> BootSoundService::halt(bool finish) {
  const RunningCall running(*this);
  m_active = false;
  const std::uint64_t session = m_session;
  bool failed = false;
  try {
    if (finish && player(Sound::finish)) {
      co_await use(Sound::finish).setVolume(kFinishVolume);
      co_await use(Sound::finish).restart();
    }
    const double level = ambienceLevel(m_progress);
    if (finish && player(Sound::ambience)) {
      for (int n = kFadeSteps - 1; n >= 0; --n) {
        const double volume = std::clamp(n * level / (kFadeSteps - 1), 0.0, kFinishVolume);
        co_await use(Sound::ambience).setVolume(volume);
        co_await m_environment.wait(kFadeStep);
        // A new session has taken the players over: its sounds stay.
        if (m_session != session) co_return;
      }
    }
    if (player(Sound::ambience)) co_await use(Sound::ambience).stop();
    if (player(Sound::whoosh)) co_await use(Sound::whoosh).stop();
    if (!finish && player(Sound::finish)) co_await use(Sound::finish).stop();
  } catch (...) {
    failed = true;
  }
  if (failed) co_await stopAll();
}

BootSoundPlayer& BootSoundService::use(Sound sound) const {
  BootSoundPlayer* found = player(sound);
  if (!found) throw std::runtime_error("boot sound: no player");
  return *found;
}

QCoro::Task<void> BootSoundService::stopAll() {
  for (const Sound sound : kSounds) {
    if (!player(sound)) continue;
    try {
      co_await use(sound).stop();
    } catch (...) {
    }
  }
}

}  // namespace tarvio::frame
