/*
 * Plays one radio station at a time on one of two engines. play() tears down what was running,
 * then tries each candidate address on the audio-only player and after that on a video controller,
 * until one plays; meters, title poller and, for video, the watchdog follow. Each play() or stop()
 * raises m_generation, and a play() that finds a newer number after a wait gives up and leaves the
 * fields to the newer call. Changes are announced through changed(), which also keeps the video
 * surface's source in step.
 */
#include "radio/playback/radio_playback_notifier.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <random>
#include <stdexcept>
#include <utility>

#include <QCoro/QCoroTask>

#include <QRegularExpression>
#include <QUrl>

#include "data/errors/user_facing_error.h"
#include "panel/user_agent_service.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/controller_steps.h"
#include "playback/controllers/player_start_wait.h"
#include "playback/mpv_player.h"
#include "playback/playback_audio.h"
#include "playback/surfaces/audio_codec_name.h"
#include "radio/playback/mpv_radio_audio_player.h"
#include "support/coro/holding.h"

namespace tarvio::radio {

using playback::ActivePlayerKind;
using playback::AppVideoController;

namespace {

constexpr const char* kStreamError = "Radio stream error";
constexpr const char* kContext = "radio";

// Doubles as the mark of an unknown codec: the attempts compare m_codecLabel with it before they
// put in a fallback.
QString noLabel() { return QString::fromUtf8(RadioPlaybackNotifier::kNoLabel); }

QString userMessage(const std::exception_ptr& error) {
  return QString::fromStdString(data::UserFacingError::message(error, kContext));
}

// Both engines play http and https addresses only.
void requireHttpAddress(const QString& url) {
  const QUrl address(url.trimmed());
  const QString scheme = address.scheme().toLower();
  if (!address.isValid() || address.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    // Thrown inside the try block of an attempt, so a refused address is a failed attempt and
    // play() goes on to the next one.
    throw std::runtime_error(kStreamError);
  }
}

// The engine is shared so that copies of the returned function draw from one sequence instead of
// each repeating the same numbers.
std::function<double()> defaultRandom() {
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

// For steps whose failure must not keep the following ones from running, above all in teardown.
QCoro::Task<void> quietly(QCoro::Task<void> task) {
  try {
    co_await std::move(task);
  } catch (...) {
  }
}

}  // namespace

RadioPlaybackNotifier::RadioPlaybackNotifier(RadioPlaybackOptions options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_watchdog(m_options.timings.recovery, *m_options.runtime.clock,
                 *m_options.runtime.services.watchdogTelemetry),
      m_levels(kBands, 0.12),
      m_levelsNotifier(std::make_unique<RadioLevelsNotifier>(QList<qreal>(kBands, 0.12))) {
  if (!m_options.audioPlayers) m_options.audioPlayers = &MpvRadioAudioPlayer::create;
  if (!m_options.random) m_options.random = defaultRandom();
  if (!m_options.nextFrame) {
    m_options.nextFrame = [delay = m_options.runtime.delay] {
      // About one frame at 60 Hz (1000 / 60 = 16.7 ms).
      return delay(std::chrono::milliseconds(16));
    };
  }
  m_meterTimer.setInterval(m_options.timings.meterTick);
  connect(&m_meterTimer, &QTimer::timeout, this, [this] {
    // A later play() or stop() has raised the generation, so the timer ends itself. It keeps
    // ticking while the station is paused, which lets the bars sink.
    if (!current(m_meterGeneration)) {
      m_meterTimer.stop();
      return;
    }
    _tickSynthetic(m_isPlaying);
  });
  // Connected in the constructor, ahead of any outside listener. Direct connections run in the
  // order they were made, so such listeners already find the new video source.
  connect(this, &RadioPlaybackNotifier::changed, this, &RadioPlaybackNotifier::refreshVideoSource);
}

void RadioPlaybackNotifier::refreshVideoSource() {
  const std::shared_ptr<AppVideoController> shown = m_usesAudioPlayer ? nullptr : m_video;
  // Nothing to do when the source already shows this controller, or when there is neither;
  // changed() fires far more often than the video source changes.
  if (m_videoSource ? m_videoSource->controller() == shown : !shown) return;
  // The surface lets go of the old source before it is freed.
  auto old = std::exchange(m_videoSource, nullptr);
  if (shown) m_videoSource = std::make_unique<playback::AppVideoSurfaceSource>(shown);
  emit videoSourceChanged();
}

// A destructor cannot wait, so the engines are disposed in detached tasks, each holding a shared
// pointer to its engine until it is done.
RadioPlaybackNotifier::~RadioPlaybackNotifier() {
  m_videoSource.reset();
  m_watchdog.unbind();
  m_meterTimer.stop();
  stopIcyPoller();
  if (auto video = std::exchange(m_video, {})) {
    playback::runDetached(support::holding(video, video->dispose()));
  }
  if (auto audio = std::exchange(m_audio, {})) {
    playback::runDetached(support::holding(audio, audio->dispose()));
  }
}

QString RadioPlaybackNotifier::stationName() const {
  return m_station ? QString::fromStdString(m_station->name) : QString();
}

QString RadioPlaybackNotifier::stationIcon() const {
  return m_station && m_station->hasIcon() ? QString::fromStdString(m_station->streamIcon).trimmed()
                                           : QString();
}

QCoro::Task<void> RadioPlaybackNotifier::play(data::LiveStream station,
                                              std::optional<data::PlaybackUrls> playbackUrls,
                                              panel::UserAgentService* userAgentService,
                                              RadioCatalogValues catalog) {
  const std::weak_ptr<int> life = m_life;
  const std::uint64_t generation = ++m_generation;
  // The lifetime is tested first: once the object is gone, current() would read a freed member.
  const auto stale = [&] { return life.expired() || !current(generation); };
  m_station = std::move(station);
  m_playbackUrls = std::move(playbackUrls);
  m_userAgentService = userAgentService;
  m_error.reset();
  m_isPlaying = false;
  // All of this is set and announced before the first wait, so listeners see the new station
  // connecting at once and nothing left from the last one.
  m_isConnecting = true;
  m_usesAudioPlayer = false;
  m_icyTitle.reset();
  stopIcyPoller();
  std::optional<int> bitrate = catalog.bitrateKbps;
  // A catalog value below 1 counts as missing. With 0 and the category "Jazz 192 kbps" the result
  // is 192.
  if (!bitrate || *bitrate < 1) bitrate = _parseCatalogBitrate(m_station->categoryName);
  setCatalogBitrate(bitrate);
  const QString codec = catalog.codec.value_or(QString()).trimmed();
  m_codecLabel = codec.isEmpty() ? noLabel() : codec;
  stopMeters();
  emit changed();

  co_await disposeActiveEngines();
  if (stale()) co_return;
  co_await gate().stopAll(ActivePlayerKind::radio);
  if (stale()) co_return;

  const QString userAgent =
      QString::fromStdString(m_userAgentService ? m_userAgentService->resolve()
                                                : panel::UserAgentService::tarvioPlayerUserAgent());
  const auto candidates = m_playbackUrls ? m_playbackUrls->radioPlaybackCandidates(*m_station)
                                         : data::PlaybackUrls::directoryCandidates(*m_station);
  bool started = false;
  for (const auto& candidate : candidates) {
    // A stale call returns without touching a field, here and below, because m_isConnecting,
    // m_error and the rest now belong to the newer call.
    if (stale()) co_return;
    const QString url = QString::fromStdString(candidate.url);
    auto audioAttempt = tryAudioOnlyUrl(url, generation, userAgent);
    if (co_await std::move(audioAttempt)) {
      started = true;
      break;
    }
    if (stale()) co_return;
    // The audio player is removed before the video controller opens the same address, so the two
    // engines never hold the station together.
    co_await stopSharedAudioPlayer();
    if (stale()) co_return;
    if (m_video) co_await disposeFailedController();
    if (stale()) co_return;
    auto videoAttempt = tryPlayUrl(url, generation, candidate.hls, userAgent);
    if (co_await std::move(videoAttempt)) {
      started = true;
      break;
    }
  }
  if (stale()) co_return;
  // An attempt that failed has left its own message, so this covers a station without any
  // candidate address.
  if (!started && !m_error) {
    m_error = userMessage(std::make_exception_ptr(std::runtime_error(kStreamError)));
  }
  m_isConnecting = false;
  if (started) {
    startMeters(generation);
    const QString direct = QString::fromStdString(m_station->directSource).trimmed();
    // The poller reads the station's direct source, which need not be the address that is playing.
    // A station without one shows no live title.
    if (!direct.isEmpty()) startIcyPoller(direct, userAgent);
  }
  emit changed();
}

// Gives false both for a failed attempt and for one overtaken by a newer call; play() tells them
// apart with its own stale check.
QCoro::Task<bool> RadioPlaybackNotifier::tryAudioOnlyUrl(QString url, std::uint64_t generation,
                                                         QString userAgent) {
  const std::weak_ptr<int> life = m_life;
  const auto stale = [&] { return life.expired() || !current(generation); };
  // Throwing lets every step below leave through one catch block, apart from real failures.
  const auto check = [&] {
    if (stale()) throw Superseded{};
  };
  m_formatLabel = url.contains(QLatin1String(".m3u8"))            ? QStringLiteral("HLS")
                  : url.toLower().contains(QLatin1String(".mp3")) ? QStringLiteral("MP3")
                                                                  : QStringLiteral("Audio");
  const std::int64_t startedAt = m_options.runtime.nowMs();
  std::shared_ptr<RadioAudioPlayer> player;
  std::exception_ptr failure;
  try {
    requireHttpAddress(url);
    if (!m_audio) {
      std::shared_ptr<RadioAudioPlayer> made = m_options.audioPlayers();
      made->setReleaseModeStop();
      made->setMusicAudioAttributes();
      check();
      m_audio = made;
      // The player holds this listener, so a shared pointer to itself would keep it alive for
      // good. The comparison ignores reports from a player that is no longer in use.
      m_audio->setStateListener([this, weak = std::weak_ptr<RadioAudioPlayer>(made)] {
        if (weak.lock() == m_audio) audioPlayerChanged();
      });
    } else {
      auto stopping = quietly(m_audio->stop());
      co_await support::holding(m_audio, std::move(stopping));
      check();
    }
    // A local copy, so the player survives the waits even if another call empties m_audio.
    player = m_audio;
    co_await player->setSource(url);
    check();
    // The claim comes before resume(), so no sound starts until the gate has accepted the radio as
    // the active player.
    co_await gate().claim(ActivePlayerKind::radio, QStringLiteral("radio"), url, userAgent);
    check();
    co_await player->resume();
    // resume() returning does not prove that the stream plays. The state is read only after this
    // wait, when an address that cannot be opened has had time to fail.
    co_await m_options.runtime.wait(m_options.timings.audioVerdict);
    check();
    if (!player->isPlaying()) {
      throw std::runtime_error("the audio-only player is not playing (state " +
                               radioAudioStateName(player->state()).toStdString() + ")");
    }
  } catch (const Superseded&) {
    // Nothing to undo here: the player is in m_audio, from which the newer call or the destructor
    // takes it.
    co_return false;
  } catch (...) {
    failure = std::current_exception();
  }
  if (stale()) co_return false;
  if (failure) {
    // Kept as the result only if no later attempt succeeds, since success clears the error.
    m_error = userMessage(failure);
    m_isPlaying = false;
    if (player) co_await quietly(player->stop());
    if (life.expired()) co_return false;
    m_usesAudioPlayer = false;
    co_await gate().release(ActivePlayerKind::radio);
    if (life.expired()) co_return false;
    emit changed();
    co_return false;
  }
  m_usesAudioPlayer = true;
  m_video.reset();
  if (auto telemetry = m_options.runtime.services.deviceTelemetry) {
    telemetry->recordRadioStartup(m_options.runtime.nowMs() - startedAt);
  }
  // A codec given by the catalog is kept; the fallback only replaces the empty label.
  if (m_codecLabel == noLabel()) m_codecLabel = QStringLiteral("Audio");
  refreshBitrateLabel();
  m_isPlaying = true;
  m_error.reset();
  // The suffix tells the two engines apart in the gate's state: "MP3 (AP)" here, a plain "TS" or
  // "HLS" from the video path.
  gate().updateState({.playerState = QStringLiteral("playing"),
                      .format = m_formatLabel + QStringLiteral(" (AP)")});
  co_return true;
}

QCoro::Task<bool> RadioPlaybackNotifier::tryPlayUrl(QString url, std::uint64_t generation, bool hls,
                                                    QString userAgent) {
  const std::weak_ptr<int> life = m_life;
  const auto stale = [&] { return life.expired() || !current(generation); };
  const auto check = [&] {
    if (stale()) throw Superseded{};
  };
  m_formatLabel =
      url.contains(QLatin1String(".m3u8")) ? QStringLiteral("HLS") : QStringLiteral("TS");
  const std::int64_t startedAt = m_options.runtime.nowMs();
  // A copy, so the opening steps do not read it from this object, which may be destroyed while
  // they wait.
  const playback::ControllerRuntime runtime = m_options.runtime;
  const auto initTimeout = m_options.timings.initTimeout;
  std::shared_ptr<AppVideoController> mine;
  std::exception_ptr failure;
  bool superseded = false;
  try {
    requireHttpAddress(url);
    playback::NetworkUrlOptions options;
    options.desktopLivePlayback = false;
    auto opening =
        runtime.players.networkUrl(hls, {{QStringLiteral("User-Agent"), userAgent}}, url, options);
    mine = co_await std::move(opening);
    check();
    // Stored and announced before initialize(): changed() creates the surface source, and the wait
    // below gives the surface time to attach to it.
    m_video = mine;
    emit changed();
    co_await awaitPlayerSurfaceAttach();
    check();
    co_await mine->initialize();
    auto opened =
        playback::PlayerStartWait::untilOpened(runtime, mine, initTimeout, "Radio: timeout 12s");
    const auto outcome = co_await std::move(opened);
    check();
    const auto value = mine->value();
    // An error alone is tolerated while the controller plays. An open that did not finish as
    // opened always fails the attempt.
    if ((value.hasError && !value.isPlaying) || outcome != playback::MediaOpenOutcome::opened) {
      throw std::runtime_error(
          value.errorDescription.value_or(QString::fromUtf8(kStreamError)).toStdString());
    }
    co_await gate().claim(ActivePlayerKind::radio, QStringLiteral("radio"), url, userAgent);
    check();
    co_await mine->setVolume(1);
    co_await mine->play();
    check();
    // Started before the wait below, so the later checks are timed from play() and not from the
    // end of ensureAudioOutput().
    scheduleAudioEnsure(mine);
    co_await mine->ensureAudioOutput();
    check();
  } catch (const Superseded&) {
    superseded = true;
  } catch (...) {
    failure = std::current_exception();
  }
  if (superseded || stale()) {
    // Only what this attempt opened, and only when the newer call has not taken it over.
    if (mine && !mine->isDisposed() && (life.expired() || m_video != mine)) {
      co_await quietly(support::holding(mine, mine->dispose()));
    }
    co_return false;
  }
  if (failure) {
    m_error = userMessage(failure);
    m_isPlaying = false;
    if (mine) {
      if (m_video == mine) {
        m_video.reset();
        // Called directly, because the surface must let go of the controller before it is disposed
        // and changed() is emitted only after that.
        refreshVideoSource();
      }
      co_await quietly(support::holding(mine, mine->dispose()));
      if (life.expired()) co_return false;
    }
    co_await gate().release(ActivePlayerKind::radio);
    if (life.expired()) co_return false;
    emit changed();
    co_return false;
  }
  if (auto telemetry = m_options.runtime.services.deviceTelemetry) {
    telemetry->recordRadioStartup(m_options.runtime.nowMs() - startedAt);
  }
  // What the engine decodes outranks the catalog's codec. The generic label is used only when
  // neither is known.
  const QString codec = mpvAudioCodec();
  if (!codec.isEmpty()) {
    m_codecLabel = codec;
  } else if (m_codecLabel == noLabel()) {
    m_codecLabel = QStringLiteral("AAC/MP3");
  }
  refreshBitrateLabel();
  m_isPlaying = true;
  m_error.reset();
  // Must be cleared before the watchdog is bound, which is skipped while the audio player is in
  // use.
  m_usesAudioPlayer = false;
  gate().updateState({.playerState = QStringLiteral("playing"), .format = m_formatLabel});
  bindWatchdogIfNeeded();
  co_return true;
}

// Takes at least 250 ms plus three frames, about 298 ms with the default frame. Both functions are
// copied first, so nothing is read from this object after a wait; the caller then checks whether
// it still exists.
QCoro::Task<void> RadioPlaybackNotifier::awaitPlayerSurfaceAttach() {
  const auto delay = m_options.runtime.delay;
  const auto frame = m_options.nextFrame;
  co_await frame();
  co_await delay(std::chrono::milliseconds(100));
  co_await frame();
  co_await delay(std::chrono::milliseconds(150));
  co_await frame();
}

void RadioPlaybackNotifier::scheduleAudioEnsure(
    const std::shared_ptr<AppVideoController>& controller) {
  const auto delay = m_options.runtime.delay;
  playback::runDetached(playback::ensurePlaybackAudio(controller, 8, false, delay));
  for (const auto at : m_options.timings.audioChecks) {
    // The timer is tied to this object and is dropped with it. The weak pointer does not keep a
    // replaced controller alive, and one that is no longer m_video is left alone.
    QTimer::singleShot(at, this, [this, weak = std::weak_ptr(controller), delay] {
      const auto still = weak.lock();
      if (!still || still != m_video || still->isDisposed()) return;
      playback::runDetached(playback::ensurePlaybackAudio(still, 3, false, delay));
    });
  }
}

void RadioPlaybackNotifier::bindWatchdogIfNeeded() {
  if (m_usesAudioPlayer || !m_station || !m_video) return;
  // Copied into the callback, because a restart begins with play() overwriting these members and
  // stop() clears them.
  auto station = *m_station;
  auto urls = m_playbackUrls;
  auto* userAgent = m_userAgentService;
  const std::weak_ptr<int> life = m_life;
  playback::StreamRecoveryCallbacks callbacks;
  callbacks.playerRestart = [this, life, station, urls, userAgent]() -> QCoro::Task<void> {
    if (life.expired()) co_return;
    // Each restart binds a new watchdog, so the spacing between restarts is kept here.
    const std::int64_t now = m_options.runtime.nowMs();
    // With a spacing of 10000 ms and a restart at 50000, one at 59999 is skipped and one at 60000
    // goes ahead.
    if (m_lastRestartMs && now - *m_lastRestartMs < m_options.timings.recovery.spacing.count()) {
      co_return;
    }
    m_lastRestartMs = now;
    co_await play(station, urls, userAgent);
  };
  m_watchdog.bind(std::move(callbacks), m_video, true, playback::StreamRecoverySettings{});
}

void RadioPlaybackNotifier::audioPlayerChanged() {
  // While an attempt is still running, m_usesAudioPlayer is false and the report is ignored:
  // tryAudioOnlyUrl() judges the player itself.
  if (!m_usesAudioPlayer || !m_isPlaying || !m_audio) return;
  const auto state = m_audio->state();
  // The player also reports pauses and other changes; only an end or a failure takes the station
  // off.
  if (state != RadioAudioState::ended && state != RadioAudioState::failed) return;
  // The stream ended or broke: nothing plays any more.
  m_isPlaying = false;
  m_error = userMessage(std::make_exception_ptr(std::runtime_error(kStreamError)));
  playback::runDetached(gate().release(ActivePlayerKind::radio));
  emit changed();
}

// The engine is held in a local pointer over the waits, and the lifetime is checked before a
// member is written. A video that is not yet initialized is left alone and nothing is announced.
QCoro::Task<void> RadioPlaybackNotifier::togglePlayPause() {
  const std::weak_ptr<int> life = m_life;
  if (m_usesAudioPlayer && m_audio) {
    auto player = m_audio;
    if (player->isPlaying()) {
      co_await quietly(player->pause());
      if (life.expired()) co_return;
      m_isPlaying = false;
    } else {
      co_await quietly(player->resume());
      if (life.expired()) co_return;
      m_isPlaying = true;
      // m_isPlaying has to be true by now, or startMeters() returns at once. The generation is
      // unchanged, as resuming is not a new play().
      startMeters(m_generation);
    }
    emit changed();
    co_return;
  }
  if (m_video && m_video->value().isInitialized) {
    auto video = m_video;
    if (!video->value().isPlaying) {
      co_await quietly(video->setVolume(1));
      co_await quietly(video->play());
      auto ensuring = video->ensureAudioOutput();
      try {
        co_await std::move(ensuring);
      } catch (...) {
      }
      if (life.expired()) co_return;
      m_isPlaying = true;
      startMeters(m_generation);
    } else {
      co_await quietly(video->pause());
      if (life.expired()) co_return;
      m_isPlaying = false;
    }
    emit changed();
  }
}

void RadioPlaybackNotifier::toggle() { playback::runDetached(togglePlayPause()); }

void RadioPlaybackNotifier::stopPlayback() { playback::runDetached(stop()); }

QCoro::Task<void> RadioPlaybackNotifier::stop() {
  const std::weak_ptr<int> life = m_life;
  // Raised before anything else, so a play() that is waiting gives up at its next check instead of
  // starting the station after the stop.
  ++m_generation;
  co_await disposeActiveEngines();
  if (life.expired()) co_return;
  m_station.reset();
  m_playbackUrls.reset();
  m_userAgentService = nullptr;
  m_error.reset();
  m_icyTitle.reset();
  m_catalogBitrateKbps.reset();
  m_isConnecting = false;
  m_formatLabel = noLabel();
  m_codecLabel = noLabel();
  m_bitrateLabel = noLabel();
  // Down to 0 in one step, whereas a pause lets the bars sink tick by tick.
  std::fill(m_levels.begin(), m_levels.end(), 0.0);
  publishLevels();
  emit changed();
}

QCoro::Task<void> RadioPlaybackNotifier::disposeActiveEngines() {
  const std::weak_ptr<int> life = m_life;
  // Unbound first, so that the watchdog cannot take the teardown for a broken stream and restart
  // the station.
  m_watchdog.unbind();
  stopMeters();
  stopIcyPoller();
  // Emptying the member before the first wait means a second call arriving meanwhile finds no
  // controller and cannot dispose it again.
  auto video = std::exchange(m_video, {});
  m_usesAudioPlayer = false;
  m_isPlaying = false;
  if (video) {
    co_await quietly(support::holding(video, video->pause()));
    co_await quietly(support::holding(video, video->dispose()));
    if (life.expired()) co_return;
  }
  co_await stopSharedAudioPlayer();
  if (life.expired()) co_return;
  co_await gate().release(ActivePlayerKind::radio);
}

QCoro::Task<void> RadioPlaybackNotifier::stopSharedAudioPlayer() {
  auto player = std::exchange(m_audio, {});
  m_usesAudioPlayer = false;
  if (!player) co_return;
  // Removed before stop(), whose state changes are no longer of interest. After this line no
  // member is used, so no lifetime check is needed.
  player->setStateListener({});
  co_await quietly(support::holding(player, player->stop()));
  co_await quietly(support::holding(player, player->dispose()));
}

QCoro::Task<void> RadioPlaybackNotifier::disposeFailedController() {
  const std::weak_ptr<int> life = m_life;
  auto video = std::exchange(m_video, {});
  // Announced while m_video is already empty, so the surface drops the controller before it is
  // disposed.
  emit changed();
  if (video) co_await quietly(support::holding(video, video->dispose()));
  if (life.expired()) co_return;
  co_await gate().release(ActivePlayerKind::radio);
}

void RadioPlaybackNotifier::startIcyPoller(const QString& url, const QString& userAgent) {
  stopIcyPoller();
  m_icyTitle.reset();
  m_icyPoller = std::make_unique<IcyMetadataPoller>(
      url,
      [this](const QString& title) {
        if (title.trimmed().isEmpty() || title == m_icyTitle) return;
        m_icyTitle = title;
        emit changed();
      },
      userAgent, m_options.timings.icy);
  m_icyPoller->start();
}

void RadioPlaybackNotifier::stopIcyPoller() {
  if (m_icyPoller) m_icyPoller->stop();
  m_icyPoller.reset();
}

// Values below 1 are stored as none, so the label never shows "0 kbps".
void RadioPlaybackNotifier::setCatalogBitrate(std::optional<int> kbps) {
  m_catalogBitrateKbps = kbps && *kbps >= 1 ? kbps : std::nullopt;
  refreshBitrateLabel();
}

void RadioPlaybackNotifier::refreshBitrateLabel() {
  m_bitrateLabel = m_catalogBitrateKbps
                       ? QString::number(*m_catalogBitrateKbps) + QStringLiteral(" kbps")
                       : noLabel();
}

// Takes the first number followed by "kbps", in any letter case: "Rock 128 KBPS" gives 128. A
// number too large for int, or 0, gives none.
std::optional<int> RadioPlaybackNotifier::_parseCatalogBitrate(
    const std::optional<std::string>& categoryName) {
  if (!categoryName) return std::nullopt;
  static const QRegularExpression pattern(QStringLiteral("(\\d+)\\s*kbps"),
                                          QRegularExpression::CaseInsensitiveOption);
  const auto match = pattern.match(QString::fromStdString(*categoryName));
  if (!match.hasMatch()) return std::nullopt;
  bool ok = false;
  const int value = match.captured(1).toInt(&ok);
  if (!ok || value < 1) return std::nullopt;
  return value;
}

void RadioPlaybackNotifier::startMeters(std::uint64_t generation) {
  m_meterTimer.stop();
  if (!current(generation) || !m_isPlaying) return;
  // The start is put off to the next turn of the event loop. The conditions are tested again
  // there, because a stop or pause may come in between.
  QTimer::singleShot(0, this, [this, generation] {
    if (!current(generation) || !m_isPlaying) return;
    m_meterTimer.stop();
    m_meterGeneration = generation;
    m_meterTimer.start();
  });
}

void RadioPlaybackNotifier::stopMeters() { m_meterTimer.stop(); }

void RadioPlaybackNotifier::_tickSynthetic(bool playing) {
  m_meterPhase += 0.22;
  const double p = m_meterPhase;
  // The three waves add up to between -0.16 and 0.92, so the lower bound does the clamping. The
  // first tick, at phase 0.22, gives about 0.60.
  const double base = playing ? std::clamp(std::sin(p) * 0.32 + 0.38 + std::sin(2.7 * p) * 0.14 +
                                               std::sin(5.1 * p) * 0.08,
                                           0.12, 0.98)
                              : 0.06;
  const int n = kBands;
  for (int i = 0; i < n; ++i) {
    // Runs from 0 for the first band to 1 for the last, so kBands must be above 1. The weight
    // below falls along the way from 1.0 to 0.55.
    const double t = static_cast<double>(i) / (n - 1);
    const double w = t < 0.25 ? 1.0 : t < 0.55 ? 0.85 : t < 0.8 ? 0.7 : 0.55;
    // The sine factor lies between -0.10 and 1.0, so with random values from 0 to 1 this adds at
    // most 0.42 and can take away a little.
    const double r =
        playing ? m_options.random() * 0.42 * (std::sin(p * 1.3 + i * 0.72) * 0.55 + 0.45) : 0.0;
    const double s = playing ? std::sin(p * 3.1 + i * 0.4) * 0.12 : 0.0;
    const double target = std::clamp(w * base + r + s, 0.0, 1.0);
    auto& level = m_levels[static_cast<std::size_t>(i)];
    // Moves part of the way to the target, faster when playing. From 0.12 towards 0.60 a playing
    // tick gives 0.336; from there towards a paused target of 0.06 the next gives about 0.281.
    level += (target - level) * (playing ? 0.45 : 0.2);
  }
  publishLevels();
}

void RadioPlaybackNotifier::publishLevels() {
  m_levelsNotifier->setLevels(QList<qreal>(m_levels.begin(), m_levels.end()));
}

QString RadioPlaybackNotifier::mpvAudioCodec() const {
  auto* player = m_video ? m_video->mpvPlayer() : nullptr;
  if (!player) return {};
  for (const auto& track : player->state().tracks) {
    if (track.type != QLatin1String("audio")) continue;
    // An audio track whose codec has no short name is passed over for the next. An empty result
    // makes tryPlayUrl() keep the catalog's label or use its fallback.
    if (const auto name = playback::shortAudioCodecName(track.codec)) return *name;
  }
  return {};
}

}  // namespace tarvio::radio
