#pragma once

#include <memory>
#include <string>

#include "data/records/live_stream.h"
#include "playback/app_video_controller.h"

namespace tarvio::frame {

// A preview player that is already playing, handed to the live player so it need not open anew.
// The address is a full stream address: never log it.
struct LivePreviewHandoff {
  std::shared_ptr<playback::AppVideoController> controller;
  data::LiveStream stream;
  std::string url;
};

}  // namespace tarvio::frame
