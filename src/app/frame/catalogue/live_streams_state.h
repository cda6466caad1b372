#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/records/live_stream.h"
#include "support/state/shared_list.h"

namespace tarvio::frame {

// The channels of the selected live category and the search over them. Immutable, replaced
// whole; the screens show `filtered`. The lists are shared by every copy of the state: a read
// of a category of 30,000 channels copies none of them.
struct LiveStreamsState {
  using Streams = support::state::SharedList<data::LiveStream>;
  Streams streams{};
  Streams filtered{};
  bool isLoading = false;
  std::optional<std::string> error{};
  std::string searchQuery{};
  std::optional<std::string> selectedCategoryId{};
  std::optional<std::string> selectedCategoryName{};

  // What copyWith changes; every field left out stays, except the error, which is always
  // replaced (left out: none). The selected category never changes here.
  struct Changes {
    std::optional<Streams> streams{};
    std::optional<Streams> filtered{};
    std::optional<bool> isLoading{};
    std::optional<std::string> searchQuery{};
    std::optional<std::string> error{};
  };
  LiveStreamsState copyWith(Changes changes) const {
    LiveStreamsState next = *this;
    if (changes.streams) next.streams = std::move(*changes.streams);
    if (changes.filtered) next.filtered = std::move(*changes.filtered);
    if (changes.isLoading) next.isLoading = *changes.isLoading;
    if (changes.searchQuery) next.searchQuery = std::move(*changes.searchQuery);
    next.error = std::move(changes.error);
    return next;
  }

  bool operator==(const LiveStreamsState&) const = default;
};

}  // namespace tarvio::frame
