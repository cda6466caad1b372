#pragma once

#include <memory>

#include <QSoundEffect>

#include "ui/sound/short_sound.h"

namespace tarvio::ui {

// A short sound over QSoundEffect. Made at the first focus sound, never while QML loads: without
// a sound server Qt warns as soon as an effect exists.
class SoundEffectShortSound : public ShortSound {
 public:
  SoundEffectShortSound();

  bool load(const QUrl& source) override;
  bool restart() override;
  QSoundEffect& effect() { return *m_effect; }

 private:
  std::unique_ptr<QSoundEffect> m_effect;
};

}  // namespace tarvio::ui
