#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/live_stream.h"

namespace tarvio::panel {

// What the guide asks of the channel grouping: which XMLTV channel keys and which other streams
// stand for a channel. The grouping lives in the catalogue, which builds on this subsystem, so
// the catalogue installs its lookup at start-up; until then a channel stands for itself alone
// (its stream id, and its EPG channel id and name as keys). Stateless for callers; UI thread.
class EpgChannelLookup {
 public:
  virtual ~EpgChannelLookup() = default;

  // Candidate XMLTV keys in the order they are tried; they may repeat.
  virtual std::vector<std::string> keysForChannel(std::string_view name,
                                                  std::string_view epgChannelId,
                                                  std::int64_t streamId) const = 0;
  // The stream ids whose guide may stand for the channel: its own first, no repeats.
  virtual std::vector<std::int64_t> epgLookupStreamIds(const data::LiveStream& stream) const = 0;

  // The installed lookup, or the stand-alone one.
  static std::shared_ptr<const EpgChannelLookup> installed();
  // Null puts the stand-alone lookup back.
  static void install(std::shared_ptr<const EpgChannelLookup> lookup);
};

}  // namespace tarvio::panel
