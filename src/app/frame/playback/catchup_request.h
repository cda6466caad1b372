#pragma once

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"

namespace tarvio::frame {

// An archived programme to replay instead of the live channel.
struct CatchupRequest {
  data::LiveStream channel;
  data::EpgEntry programme;
};

}  // namespace tarvio::frame
