#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "playback/app_video_controller.h"

namespace tarvio::playback {

class ChannelPreviewController;

// What the live preview pane reads of its channel preview.
struct LivePreviewSnapshot {
  bool handedOff = false;
  bool loading = false;
  std::shared_ptr<AppVideoController> player;
  std::optional<std::int64_t> streamId;
  // The channel the pane names (none: whatever the preview plays).
  std::optional<std::int64_t> channel{};

  static LivePreviewSnapshot of(const ChannelPreviewController& preview);
};

// Which player the live preview pane shows. A channel change keeps the previous picture until
// the new player is ready: while a preview loads, the shown player stays, disposed or not (its
// last frame stays on screen), so no background frame shows between two channels. A pane that
// names its channel never shows another channel's picture under that name: from the moment the
// named channel changes it shows the placeholder until that channel's player is ready.
class LivePreviewSurfaceState {
 public:
  enum class Layer { background, picture, placeholder };

  static constexpr std::uint32_t kBackground = 0xFF050508;

  // Answers whether the shown player changed.
  bool sync(const LivePreviewSnapshot& preview);
  Layer layer() const;
  const std::shared_ptr<AppVideoController>& shown() const { return m_shown; }
  std::optional<std::int64_t> shownStreamId() const { return m_shownStreamId; }

  static bool isReady(const AppVideoController& player);

 private:
  std::shared_ptr<AppVideoController> m_shown;
  std::optional<std::int64_t> m_shownStreamId;
  bool m_handedOff = false;
  bool m_loading = false;
  std::optional<std::int64_t> m_channel;
};

}  // namespace tarvio::playback
