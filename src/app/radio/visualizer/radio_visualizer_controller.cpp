/*
 * Loads the stored choice into memory and steps through modes and variants; each step announces
 * the change first and then starts a detached write.
 */
#include "radio/visualizer/radio_visualizer_controller.h"

#include <utility>

#include <QCoro/QCoroTask>

#include <QPointer>

#include "playback/controllers/controller_steps.h"

namespace tarvio::radio {

RadioVisualizerController::RadioVisualizerController(RadioVisualizerPrefs prefs, QObject* parent)
    : QObject(parent), m_prefs(std::move(prefs)) {}

QCoro::Task<void> RadioVisualizerController::load() {
  // The coroutine may resume after the controller is gone: this pointer detects that, and the
  // local copy keeps the prefs alive meanwhile.
  const QPointer<RadioVisualizerController> alive(this);
  const RadioVisualizerPrefs prefs = m_prefs;
  const auto [mode, variant] = co_await prefs.load();
  if (!alive) co_return;
  m_mode = mode;
  m_variant = RadioVisualizerModeX::clampVariant(mode, variant);
  m_isLoaded = true;
  emit changed();
}

void RadioVisualizerController::cycleMode() {
  m_mode = RadioVisualizerModeX::next(m_mode);
  // Variant counts differ between modes, so the old variant might not exist in the new one.
  m_variant = 0;
  emit changed();
  persist();
}

void RadioVisualizerController::cycleVariant() {
  m_variant = (m_variant + 1) % RadioVisualizerModeX::variantCount(m_mode);
  emit changed();
  persist();
}

void RadioVisualizerController::persist() {
  // The prefs are copied into the write, so it needs nothing of this object.
  const RadioVisualizerPrefs prefs = m_prefs;
  // Everything goes in as parameters, because captures would die with the temporary lambda.
  playback::runDetached(
      [](RadioVisualizerPrefs p, RadioVisualizerMode mode, int variant) -> QCoro::Task<void> {
        co_await p.save(mode, variant);
      }(prefs, m_mode, m_variant));
}

}  // namespace tarvio::radio
