#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "playback/app_video_controller.h"

namespace tarvio::playback {

class TrailerPreviewController;

// What the trailer hero reads of its trailer preview.
struct TrailerPreviewSnapshot {
  bool loading = false;
  std::shared_ptr<AppVideoController> player;
  std::optional<std::string> trailerKey;

  static TrailerPreviewSnapshot of(const TrailerPreviewController& preview);
};

// Which player the trailer hero shows. While the next trailer loads, the previous picture stays
// (the controller disposes the old player first, so it stays disposed or not); a stopped
// trailer leaves the background.
class TrailerPreviewSurfaceState {
 public:
  enum class Layer { background, picture };

  static constexpr std::uint32_t kBackground = 0xFF08080C;

  bool sync(const TrailerPreviewSnapshot& preview);
  Layer layer() const;
  const std::shared_ptr<AppVideoController>& shown() const { return m_shown; }
  const std::optional<std::string>& shownKey() const { return m_shownKey; }

 private:
  std::shared_ptr<AppVideoController> m_shown;
  std::optional<std::string> m_shownKey;
  bool m_loading = false;
};

}  // namespace tarvio::playback
