#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "data/records/live_stream.h"
#include "playback/app_video_controller.h"

namespace tarvio::playback {

// A running channel preview given to the full-screen live player, so the channel goes on
// without a second open. After the hand-over the receiver owns the player.
struct LivePreviewHandoff {
  std::shared_ptr<AppVideoController> controller;
  data::LiveStream stream;
  std::optional<QString> url;  // the address the gate recorded (full: never log it unredacted)
};

}  // namespace tarvio::playback
