#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/records/live_stream.h"
#include "frame/playback/catchup_request.h"

namespace tarvio::frame {

// What the live player is to play: the list it zaps in, where to start, an optional replay and
// the title its channel list shows.
struct PlaybackSession {
  std::vector<data::LiveStream> streams;
  int index = 0;
  std::optional<CatchupRequest> catchup;
  std::optional<std::string> listTitle;
};

}  // namespace tarvio::frame
