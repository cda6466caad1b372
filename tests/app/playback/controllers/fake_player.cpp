#include "fake_player.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <QCoro/QCoroTask>

#include "playback/playback_connection_registry.h"
#include "playback/player_errors.h"

namespace tarvio::playback::testing {

FakePlayer::FakePlayer(FakeTimeline& timeline, FakePlayerScript script, bool hls,
                       HttpHeaders requestHeaders, QString address, NetworkUrlOptions openOptions)
    : isHls(hls),
      headers(std::move(requestHeaders)),
      uri(std::move(address)),
      options(std::move(openOptions)),
      openedAt(timeline.nowMs()),
      m_timeline(timeline),
      m_script(std::move(script)) {}

bool FakePlayer::reached(std::optional<std::int64_t> afterMs) const {
  return afterMs && m_timeline.nowMs() >= openedAt + *afterMs;
}

bool FakePlayer::hasOpenedMedia() const {
  return !isDisposed() && reached(m_script.opensAfterMs) && !m_script.errorText;
}

bool FakePlayer::hasReachedEnd() const {
  return m_script.endsAtOpen && reached(m_script.opensAfterMs);
}

std::int64_t FakePlayer::positionMs() const {
  std::int64_t pos = m_positionBase + (m_playing ? m_timeline.nowMs() - m_playingSince : 0);
  if (m_script.durationMs > 0) pos = std::min(pos, m_script.durationMs);
  return pos;
}

AppVideoValue FakePlayer::value() const {
  AppVideoValue v;
  if (!m_initialized) return v;
  v.isInitialized = true;
  const bool failed = m_script.errorText && reached(m_script.opensAfterMs);
  v.hasError = failed;
  if (failed) v.errorDescription = m_script.errorText;
  v.isPlaying = m_playing && !failed;
  if (!failed && !m_script.endsAtOpen && reached(m_script.opensAfterMs) &&
      m_script.pictureAfterMs && reached(*m_script.opensAfterMs + *m_script.pictureAfterMs)) {
    v.size = {1280, 720};
  }
  v.position = std::chrono::milliseconds(positionMs());
  v.duration = std::chrono::milliseconds(m_script.durationMs);
  return v;
}

QCoro::Task<void> FakePlayer::initialize() {
  if (isDisposed()) throw PlayerDisposedError();
  calls << QStringLiteral("initialize");
  m_initialized = true;
  notify();
  co_return;
}

QCoro::Task<void> FakePlayer::play() {
  if (isDisposed()) throw PlayerDisposedError();
  calls << QStringLiteral("play");
  if (!m_playing) {
    m_playing = true;
    m_playingSince = m_timeline.nowMs();
  }
  co_return;
}

QCoro::Task<void> FakePlayer::pause() {
  if (isDisposed()) throw PlayerDisposedError();
  calls << QStringLiteral("pause");
  m_positionBase = positionMs();
  m_playing = false;
  co_return;
}

QCoro::Task<void> FakePlayer::seekTo(std::chrono::milliseconds position) {
  if (isDisposed()) throw PlayerDisposedError();
  calls << QStringLiteral("seek %1").arg(position.count());
  m_positionBase = position.count();
  m_playingSince = m_timeline.nowMs();
  co_return;
}

QCoro::Task<void> FakePlayer::setVolume(double v) {
  if (isDisposed()) throw PlayerDisposedError();
  calls << QStringLiteral("volume %1").arg(v);
  volume = v;
  co_return;
}

QCoro::Task<void> FakePlayer::setPlaybackSpeed(double rate) {
  if (!(rate > 0)) throw std::invalid_argument("playback speed must be above 0");
  calls << QStringLiteral("speed %1").arg(rate);
  co_return;
}

AppVideoController::ListenerId FakePlayer::addListener(std::function<void()> listener) {
  m_listeners.emplace_back(++m_lastListener, std::move(listener));
  return m_lastListener;
}

void FakePlayer::removeListener(ListenerId id) {
  std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void FakePlayer::notify() {
  const auto listeners = m_listeners;
  for (const auto& [id, listener] : listeners) listener();
}

QCoro::Task<AudioPlaybackEnsureResult> FakePlayer::ensureAudioOutput() {
  co_return AudioPlaybackEnsureResult{.ok = true, .verified = true, .notes = {}};
}

QCoro::Task<void> FakePlayer::dispose() {
  if (isDisposed()) co_return;
  if (m_script.disposeTakesMs > 0) {
    co_await m_timeline.delay()(std::chrono::milliseconds(m_script.disposeTakesMs));
    if (isDisposed()) co_return;
  }
  calls << QStringLiteral("dispose");
  disposedAt = m_timeline.nowMs();
  PlaybackConnectionRegistry::untrack(this);
  co_return;
}

PlayerFactory FakePlayers::factory() {
  PlayerFactory factory;
  factory.networkUrl =
      [this](bool isHls, HttpHeaders headers, QString uri,
             NetworkUrlOptions options) -> QCoro::Task<std::shared_ptr<AppVideoController>> {
    if (options.releaseExistingPlayers) {
      co_await PlaybackConnectionRegistry::releaseAll();
    } else {
      co_await PlaybackConnectionRegistry::releaseExcept(options.keepDuringRelease);
    }
    if (openDelay) {
      const auto late = openDelay(uri);
      const PlaybackDelay wait = m_timeline.delay();
      co_await wait(late);
    }
    const FakePlayerScript chosen = script ? script(uri) : FakePlayerScript{};
    auto player = std::make_shared<FakePlayer>(m_timeline, chosen, isHls, std::move(headers),
                                               std::move(uri), std::move(options));
    PlaybackConnectionRegistry::track(player);
    opened.push_back(player);
    co_return player;
  };
  factory.filePath = [this](QString path) -> QCoro::Task<std::shared_ptr<AppVideoController>> {
    co_await PlaybackConnectionRegistry::releaseAll();
    const FakePlayerScript chosen = script ? script(path) : FakePlayerScript{};
    auto player = std::make_shared<FakePlayer>(m_timeline, chosen, false, HttpHeaders{},
                                               std::move(path), NetworkUrlOptions{});
    PlaybackConnectionRegistry::track(player);
    opened.push_back(player);
    co_return player;
  };
  return factory;
}

int FakePlayers::alive() const {
  return static_cast<int>(
      std::count_if(opened.begin(), opened.end(), [](const auto& p) { return !p->isDisposed(); }));
}

}  // namespace tarvio::playback::testing
