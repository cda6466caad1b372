/*
 * Wraps a libmpv core as an audio-only player and derives its state on demand. The control methods
 * record what was asked for in a few flags, before they wait on the core, and state() combines
 * those flags with what the core reports. Core signals carry no state to the listener: they only
 * tell it to ask again.
 */
#include "radio/playback/mpv_radio_audio_player.h"

#include <stdexcept>
#include <utility>

#include <QCoro/QCoroTask>

#include <QUrl>

#include "playback/mpv_options.h"
#include "playback/mpv_player.h"

namespace tarvio::radio {

namespace {

playback::MpvPlayerSetup audioOnlySetup() {
  playback::MpvPlayerSetup setup;
  setup.options = playback::mpvOptionsFor(playback::PlayerMode::network);
  // "vid=no" selects no video track; "ytdl=no" keeps mpv's youtube-dl hook from handling the
  // address.
  setup.options.push_back({"vid", "no"});
  setup.options.push_back({"ytdl", "no"});
  return setup;
}

}  // namespace

MpvRadioAudioPlayer::MpvRadioAudioPlayer()
    : m_player(std::make_unique<playback::MpvPlayer>(audioOnlySetup())) {
  auto* player = m_player.get();
  m_connections.push_back(QObject::connect(player, &playback::MpvPlayer::completedChanged,
                                           [this](bool) { changed(); }));
  m_connections.push_back(
      QObject::connect(player, &playback::MpvPlayer::playingChanged, [this](bool) { changed(); }));
  m_connections.push_back(
      QObject::connect(player, &playback::MpvPlayer::errorMessage, [this](const QString&) {
        // An error that leaves the core idle ended the stream.
        if (m_hasSource && m_player && m_player->getFlag("idle-active").value_or(false)) {
          m_failed = true;
        }
        changed();
      }));
}

// The handlers capture this, so they are disconnected before the core shuts down and can no longer
// be reached by its signals.
MpvRadioAudioPlayer::~MpvRadioAudioPlayer() {
  for (const auto& connection : m_connections) QObject::disconnect(connection);
  if (m_player) m_player->dispose();
}

std::unique_ptr<RadioAudioPlayer> MpvRadioAudioPlayer::create() {
  return std::make_unique<MpvRadioAudioPlayer>();
}

QCoro::Task<void> MpvRadioAudioPlayer::setSource(QString url) {
  const QUrl address(url.trimmed());
  const QString scheme = address.scheme().toLower();
  // Checked before any flag changes, so a refused address leaves the current state as it was.
  if (!address.isValid() || address.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    throw std::invalid_argument("the audio-only player opens http and https addresses only");
  }
  if (!m_player) throw std::logic_error("the audio-only player is disposed");
  m_failed = false;
  m_stopped = false;
  // state() reports paused until resume(), so an idle core during loading is not taken for a
  // failure.
  m_paused = true;
  m_hasSource = true;
  co_await m_player->loadFile(address.toString(QUrl::FullyEncoded));
}

// After a stop() that released the source this does not bring it back: state() then gives idle
// until setSource() is called again.
QCoro::Task<void> MpvRadioAudioPlayer::resume() {
  if (!m_player) co_return;
  m_paused = false;
  m_stopped = false;
  co_await m_player->play();
}

QCoro::Task<void> MpvRadioAudioPlayer::pause() {
  if (!m_player) co_return;
  m_paused = true;
  co_await m_player->pause();
}

QCoro::Task<void> MpvRadioAudioPlayer::stop() {
  if (!m_player) co_return;
  m_paused = true;
  m_stopped = true;
  co_await m_player->pause();
  // The player is tested again because dispose() may have run during the wait. m_hasSource is
  // cleared before the command, so an error from the unloading is not recorded as a failed stream.
  if (m_releaseOnStop && m_player && !m_player->isDisposed()) {
    m_hasSource = false;
    const QStringList command{QStringLiteral("stop")};
    co_await m_player->command(command);
  }
}

QCoro::Task<void> MpvRadioAudioPlayer::dispose() {
  for (const auto& connection : m_connections) QObject::disconnect(connection);
  m_connections.clear();
  if (m_player) m_player->dispose();
  m_hasSource = false;
  co_return;
}

// The order of the tests decides when several hold. A stopped player whose core is idle is
// stopped, not failed, because m_stopped is tested before the idle flag.
RadioAudioState MpvRadioAudioPlayer::state() const {
  if (!m_player || m_player->isDisposed()) return RadioAudioState::disposed;
  if (m_failed) return RadioAudioState::failed;
  if (m_stopped) return RadioAudioState::stopped;
  if (!m_hasSource) return RadioAudioState::idle;
  // Playback was asked for, yet the core has nothing loaded. A flag that cannot be read counts as
  // not idle.
  if (!m_paused && m_player->getFlag("idle-active").value_or(false)) return RadioAudioState::failed;
  if (m_player->state().completed) return RadioAudioState::ended;
  if (m_paused) return RadioAudioState::paused;
  return RadioAudioState::playing;
}

void MpvRadioAudioPlayer::setStateListener(std::function<void()> listener) {
  m_listener = std::move(listener);
}

void MpvRadioAudioPlayer::changed() {
  if (m_listener) m_listener();
}

}  // namespace tarvio::radio
