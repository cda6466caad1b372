/*
 * Plays a short sample through QSoundEffect, checking that the file exists before handing it over.
 */
#include "ui/sound/sound_effect_short_sound.h"

#include <QFileInfo>

namespace tarvio::ui {

SoundEffectShortSound::SoundEffectShortSound() : m_effect(std::make_unique<QSoundEffect>()) {}

bool SoundEffectShortSound::load(const QUrl& source) {
  // A missing resource would only fail later, inside the effect.
  const QString path = source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path()
                                                               : source.toLocalFile();
  // "qrc:/a.wav" is checked as ":/a.wav", the resource path QFileInfo understands; a URL that is
  // neither qrc nor a local file gives an empty path and fails here.
  if (!QFileInfo::exists(path)) return false;
  m_effect->setLoopCount(1);
  m_effect->setVolume(1.0F);
  m_effect->setSource(source);
  // A sample still loading counts as success; restart() checks the status again.
  return m_effect->status() != QSoundEffect::Error;
}

bool SoundEffectShortSound::restart() {
  if (m_effect->status() == QSoundEffect::Error) return false;
  m_effect->stop();
  m_effect->play();
  return true;
}

}  // namespace tarvio::ui
