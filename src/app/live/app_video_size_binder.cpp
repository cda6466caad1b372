/*
 * Keeps one listener on the current player and passes its picture size to the builder, both on the
 * player's changes and at once when the player is switched.
 */
#include "live/app_video_size_binder.h"

#include <utility>

namespace tarvio::live {

AppVideoSizeBinder::AppVideoSizeBinder(Builder builder) : m_builder(std::move(builder)) {}

AppVideoSizeBinder::~AppVideoSizeBinder() {
  if (m_controller) m_controller->removeListener(m_listener);
}

void AppVideoSizeBinder::setController(std::shared_ptr<playback::AppVideoController> controller) {
  if (controller == m_controller) return;
  // The old listener goes first, while m_controller still points to the player that issued its id.
  if (m_controller) m_controller->removeListener(m_listener);
  m_controller = std::move(controller);
  m_listener = 0;
  if (m_controller) m_listener = m_controller->addListener([this] { build(); });
  // Also runs for a null player, so the builder receives an empty size.
  build();
}

std::optional<QSizeF> AppVideoSizeBinder::size() const {
  if (!m_controller) return std::nullopt;
  const auto value = m_controller->value();
  if (value.size.width <= 0 || value.size.height <= 0) return std::nullopt;
  return QSizeF(value.size.width, value.size.height);
}

void AppVideoSizeBinder::build() {
  if (m_builder) m_builder(size());
}

}  // namespace tarvio::live
