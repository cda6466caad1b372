#pragma once

#include <cstdint>
#include <string>

#include "data/records/epg_entry.h"
#include "support/state/shared_map.h"

namespace tarvio::frame {

// The programme on air and the next one of every live channel shown, by stream id. Immutable,
// replaced whole; the maps only grow until cleared. Every copy of the state (the notifier's,
// the container's value and its previous one, a reader's) shares the maps, and a merge shares
// each entry it did not change with the state before it.
struct ChannelEpgState {
  using Entries = support::state::SharedMap<std::int64_t, data::EpgEntry>;
  using Sources = support::state::SharedMap<std::int64_t, std::string>;

  Entries nowByStream{};
  Entries nextByStream{};
  Sources sourceByStream{};  // the source of the programme on air
  bool isLoading = false;    // a network refresh of the whole shown list runs
  bool hasLoaded = false;    // merged at least once since the last clear

  ChannelEpgState copyWith(bool loading) const {
    ChannelEpgState next = *this;
    next.isLoading = loading;
    return next;
  }

  bool operator==(const ChannelEpgState&) const = default;
};

}  // namespace tarvio::frame
