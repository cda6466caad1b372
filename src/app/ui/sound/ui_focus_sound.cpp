/*
 * Plays focus sounds after checking the layout, the video state and the animation setting. A
 * request that passes goes to play(), which enforces the gap, prepares the sample's slot if needed
 * and restarts its player. The two samples share one start time but have a slot each.
 */
#include "ui/sound/ui_focus_sound.h"

#include <utility>

#include "playback/global_playback_gate.h"
#include "ui/sound/sound_effect_short_sound.h"

namespace tarvio::ui {

const QUrl& UiFocusSound::tickSource() {
  static const QUrl url(QStringLiteral("qrc:/assets/ui/focus_nav_tick.wav"));
  return url;
}

const QUrl& UiFocusSound::spatialSource() {
  static const QUrl url(QStringLiteral("qrc:/assets/ui/focus_spatial_nav.wav"));
  return url;
}

UiFocusSound::UiFocusSound(Environment environment) : m_environment(std::move(environment)) {
  if (m_environment.clock == nullptr) m_environment.clock = &support::Clock::steady();
}

UiFocusSound::Environment UiFocusSound::programEnvironment() {
  // Filled by position: the video and animation callbacks have the same type, so swapping them
  // would still compile. The null clock becomes the steady one in the constructor.
  return Environment{
      [] { return std::make_unique<SoundEffectShortSound>(); },
      [] { return silencesFocusSounds(playback::GlobalPlaybackGate::instance().activeKind()); },
      // Qt 6.4 tells no reduced-motion setting.
      [] { return false; }, nullptr};
}

bool UiFocusSound::silencesFocusSounds(playback::ActivePlayerKind kind) {
  using playback::ActivePlayerKind;
  return kind == ActivePlayerKind::live || kind == ActivePlayerKind::livePreview ||
         kind == ActivePlayerKind::trailerPreview;
}

void UiFocusSound::prepare(Sample sample) {
  Slot& slot = m_slots[sample];
  // An existing player is kept, so a retry only loads its sample again.
  if (!slot.player && m_environment.makeSound) slot.player = m_environment.makeSound();
  slot.ready = slot.player && slot.player->load(sample == tick ? tickSource() : spatialSource());
}

void UiFocusSound::preload() {
  prepare(tick);
  prepare(spatial);
}

bool UiFocusSound::play(Sample sample, bool checkGap) {
  const std::int64_t now = m_environment.clock->nowMs();
  // With a last start at 1000 ms, a request at 1034 is refused and one at 1035 passes.
  if (checkGap && m_lastStartMs && now - *m_lastStartMs < kMinimumGapMs) return false;
  // Set before the player is tried, so a failed attempt also uses up the gap.
  m_lastStartMs = now;
  Slot& slot = m_slots[sample];
  if (!slot.ready) prepare(sample);
  if (!slot.player || !slot.ready) return false;
  if (!slot.player->restart()) return false;
  ++m_starts;
  return true;
}

bool UiFocusSound::enabledForPlatform(bool allowDuringPreview, bool tvLayout) const {
  if (!tvLayout) return false;
  // An empty callback counts as "no": no video playing here, and animations allowed below.
  if (!allowDuringPreview && m_environment.videoPlaying && m_environment.videoPlaying()) {
    return false;
  }
  return !(m_environment.animationsDisabled && m_environment.animationsDisabled());
}

bool UiFocusSound::playNavFocus(bool tvLayout, bool allowDuringPreview) {
  if (!enabledForPlatform(allowDuringPreview, tvLayout)) return false;
  return play(tick, true);
}

// Takes its two flags in the opposite order from playNavFocus; both are bool, so the compiler
// cannot catch a swap.
bool UiFocusSound::playSpatialFocus(bool allowDuringPreview, bool tvLayout) {
  if (!enabledForPlatform(allowDuringPreview, tvLayout)) return false;
  // A refused tick also holds back the spatial sample. False can still follow an audible tick,
  // when only the second sample fails.
  if (!play(tick, true)) return false;
  return play(spatial, false);
}

}  // namespace tarvio::ui
