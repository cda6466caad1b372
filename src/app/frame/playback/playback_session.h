#pragma once

#include <optional>
#include <string>

#include "data/records/live_stream.h"
#include "frame/playback/catchup_request.h"
#include "support/state/shared_list.h"

namespace tarvio::frame {

// What the live player is to play: the list it zaps in, where to start, an optional replay and
// the title its channel list shows. The list is the screen's own, shared: a session over "All
// Channels" copies none of its rows.
struct PlaybackSession {
  using Streams = support::state::SharedList<data::LiveStream>;
  Streams streams;
  int index = 0;
  std::optional<CatchupRequest> catchup;
  std::optional<std::string> listTitle;
};

}  // namespace tarvio::frame
