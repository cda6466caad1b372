#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/records/live_stream.h"

namespace tarvio::catalogue {

// The panel streams of the operator's own panel whose catch-up archive works, with the days each
// keeps, and the station names that lead to them. The panels' own archive flags are not trusted
// there. The ids mean nothing on another panel: callers apply them only on the operator's panel.
class FunctionalTvArchive {
 public:
  static bool offersArchive(std::int64_t streamId);
  // The table's days; 7 for an id outside the table.
  static std::int64_t durationDaysFor(std::int64_t streamId);
  // The stream with the archive switched on where the table says so and the panel does not
  // already flag it with a positive number of days.
  static data::LiveStream withArchiveEnabled(const data::LiveStream& stream);
  // A copy of a list row standing for the archive stream: its id, archive on, the table's days.
  static data::LiveStream stubFromListRow(const data::LiveStream& row,
                                          std::int64_t archiveStreamId);
  // The archive stream of a lower-case base name ("pro tv"), or none.
  static std::optional<std::int64_t> streamIdForBaseName(std::string_view baseName);

  static std::size_t tableSize();
  static std::size_t nameMappingSize();
};

}  // namespace tarvio::catalogue
