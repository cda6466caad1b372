#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "data/records/epg_entry.h"

namespace tarvio::frame {

// The programme on air and the next one of every live channel shown, by stream id. Immutable,
// replaced whole; the maps only grow until cleared.
struct ChannelEpgState {
  std::map<std::int64_t, data::EpgEntry> nowByStream{};
  std::map<std::int64_t, data::EpgEntry> nextByStream{};
  std::map<std::int64_t, std::string> sourceByStream{};  // the source of the programme on air
  bool isLoading = false;  // a network refresh of the whole shown list runs
  bool hasLoaded = false;  // merged at least once since the last clear

  ChannelEpgState copyWith(bool loading) const {
    ChannelEpgState next = *this;
    next.isLoading = loading;
    return next;
  }

  bool operator==(const ChannelEpgState&) const = default;
};

}  // namespace tarvio::frame
