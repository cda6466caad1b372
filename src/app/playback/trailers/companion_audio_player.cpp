/*
 * Runs a libmpv core that has no video track, fed with one http or https address at a time.
 */
#include "playback/trailers/companion_audio_player.h"

#include <stdexcept>

#include <QUrl>

#include "playback/mpv_options.h"

namespace tarvio::playback {

CompanionAudioPlayer::CompanionAudioPlayer(std::vector<std::string> headerFields) {
  MpvPlayerSetup setup{mpvOptionsFor(PlayerMode::network), std::move(headerFields)};
  setup.options.push_back({"vid", "no"});
  m_player = std::make_unique<MpvPlayer>(setup);
}

CompanionAudioPlayer::~CompanionAudioPlayer() { dispose(); }

QCoro::Task<void> CompanionAudioPlayer::play(QString address, double volume) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
    throw std::invalid_argument("companion audio takes http(s) addresses only");
  }
  if (!m_player) throw std::logic_error("companion audio disposed");
  m_volume = volume;
  // The engine counts volume in percent, so 0.5 becomes 50; it is set before the load so that the
  // first sound already has it.
  co_await m_player->setDouble("volume", volume * 100);
  co_await m_player->loadFile(address);
  co_await m_player->play();
}

void CompanionAudioPlayer::dispose() {
  if (!m_player) return;
  // Emptying the member first makes engine() null and turns a repeated call, such as the
  // destructor's, into a no-op.
  auto player = std::move(m_player);
  player->dispose();
}

}  // namespace tarvio::playback
