#include "vod/vod_controls.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QStringList>

#include "live/catchup_controls_bar.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/vod_player_controller.h"
#include "playback/surfaces/audio_codec_name.h"
#include "ui/keys/fire_tv_keys.h"
#include "ui/keys/tv_key.h"

namespace tarvio::vod {

namespace {

bool unknownLabel(const QString& label) {
  const QString trimmed = label.trimmed();
  return trimmed.isEmpty() || trimmed == QStringLiteral("\u2014");
}

}  // namespace

VodControls::VodControls(Actions actions, QObject* parent)
    : QObject(parent), m_actions(std::move(actions)) {}

void VodControls::setInputs(std::shared_ptr<playback::VodPlayerController> controller,
                            bool hasNextEpisode, QString audioLabel, QString resolutionLabel) {
  m_controller = std::move(controller);
  m_hasNextEpisode = hasNextEpisode;
  m_audioLabel = std::move(audioLabel);
  m_resolutionLabel = std::move(resolutionLabel);
  emit changed();
}

bool VodControls::playing() const {
  const auto player = m_controller ? m_controller->player() : nullptr;
  return player && player->value().isPlaying;
}

std::int64_t VodControls::sliderMaximum() const {
  const std::int64_t duration = m_controller ? m_controller->duration().count() : 0;
  return std::clamp<std::int64_t>(duration, 1, kMaxSliderMs);
}

std::int64_t VodControls::sliderValue() const {
  const std::int64_t position = m_controller ? m_controller->position().count() : 0;
  return std::clamp<std::int64_t>(position, 0, sliderMaximum());
}

QString VodControls::infoText() const {
  const Duration position = m_controller ? m_controller->position() : Duration{0};
  const Duration duration = m_controller ? m_controller->duration() : Duration{0};
  const double fraction = m_controller ? m_controller->progressFraction() : 0.0;
  QStringList parts;
  parts << live::CatchupControlsBar::format(position) + QStringLiteral(" / ") +
               live::CatchupControlsBar::format(duration);
  parts << QString::number(std::lround(fraction * 100.0)) + QStringLiteral("%");
  if (!unknownLabel(m_resolutionLabel)) parts << m_resolutionLabel.trimmed();
  if (!unknownLabel(m_audioLabel)) {
    const QString audio = m_audioLabel.trimmed();
    const QString shown = audio.startsWith(QStringLiteral("audio:"), Qt::CaseInsensitive)
                              ? audio
                              : playback::formatPlayerAudioCodecLabel(audio);
    if (!unknownLabel(shown)) parts << shown;
  }
  return parts.join(QStringLiteral(" · "));
}

QString VodControls::speedLabel(double speed) {
  // At least one fractional digit: 1.0x, 1.25x.
  QString text = QString::number(speed, 'f', 2);
  if (text.endsWith(QLatin1Char('0'))) text.chop(1);
  return text + QStringLiteral("x");
}

QString VodControls::speedText() const {
  return speedLabel(m_controller ? m_controller->playbackSpeed() : 1.0);
}

void VodControls::seekToValue(double valueMs) {
  if (m_actions.seekTo) m_actions.seekTo(Duration{std::llround(valueMs)});
}

void VodControls::seekRelative(int seconds) {
  if (m_actions.seekRelative) m_actions.seekRelative(seconds);
}

void VodControls::togglePlayPause() {
  if (m_actions.togglePlayPause) m_actions.togglePlayPause();
}

void VodControls::changeSpeed() {
  if (m_actions.changeSpeed) m_actions.changeSpeed();
}

void VodControls::nextEpisode() {
  if (nextEpisodeShown()) m_actions.nextEpisode();
}

bool VodControls::seekBarKey(int key, int modifiers, bool autoRepeat) {
  const std::optional<ui::TvKey> tvKey =
      ui::tvKeyOf(key, Qt::KeyboardModifiers(static_cast<Qt::KeyboardModifiers::Int>(modifiers)));
  if (!tvKey) return false;
  const int step = autoRepeat ? kRepeatStepSecs : kSmallStepSecs;
  if (ui::FireTvKeys::isRewind(*tvKey) || *tvKey == ui::TvKey::channelDown) {
    seekRelative(-step);
    return true;
  }
  if (ui::FireTvKeys::isFastForward(*tvKey) || *tvKey == ui::TvKey::channelUp) {
    seekRelative(step);
    return true;
  }
  return false;
}

}  // namespace tarvio::vod
