#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QUrl>

#include "playback/active_player_kind.h"
#include "support/time/clock.h"
#include "ui/sound/short_sound.h"

namespace tarvio::ui {

// The two focus sounds (the navigation tick and the spatial sample), one start per 35 ms at
// most, silent on a non-TV layout and, unless allowed, while live video or a preview plays.
// Players are made at the first sound (or preload), never before; a sample that fails to load
// is tried again at the next sound. The program's one is a service of its container, which the
// window borrows (WindowFocusSound), so its players end before the event loop does.
class UiFocusSound {
 public:
  static constexpr std::int64_t kMinimumGapMs = 35;
  static const QUrl& tickSource();
  static const QUrl& spatialSource();

  struct Environment {
    std::function<std::unique_ptr<ShortSound>()> makeSound;
    // Live playback, a live preview or a trailer preview is on.
    std::function<bool()> videoPlaying;
    // The platform asks for no animations (accessibility).
    std::function<bool()> animationsDisabled;
    const support::Clock* clock = nullptr;  // borrowed; null: the steady clock
  };

  explicit UiFocusSound(Environment environment);
  // The program's environment: QSoundEffect and the playback gate.
  static Environment programEnvironment();
  // Live playback, a live preview or a trailer preview: the kinds that silence focus sounds.
  static bool silencesFocusSounds(playback::ActivePlayerKind kind);

  // Prepares both samples.
  void preload();
  bool playNavFocus(bool tvLayout, bool allowDuringPreview = false);
  // The tick, then the spatial sample straight after it (no second gap check: the tick has
  // just renewed the gap, which would always drop the sample).
  bool playSpatialFocus(bool allowDuringPreview, bool tvLayout);
  bool enabledForPlatform(bool allowDuringPreview, bool tvLayout) const;
  // How many samples started so far.
  int starts() const { return m_starts; }

 private:
  enum Sample { tick = 0, spatial = 1 };
  struct Slot {
    std::unique_ptr<ShortSound> player;
    bool ready = false;
  };

  void prepare(Sample sample);
  bool play(Sample sample, bool checkGap);

  Environment m_environment;
  std::array<Slot, 2> m_slots;
  std::optional<std::int64_t> m_lastStartMs;
  int m_starts = 0;
};

}  // namespace tarvio::ui
