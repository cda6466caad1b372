#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvio::catalogue {

// The canonical XMLTV id of an EPG channel id by the alias table; "" when the table has none.
std::string canonicalLiveEpgChannelId(std::string_view epgChannelId);

// The XMLTV channel keys to try for a channel, in order and possibly repeated: the stream id in
// decimal (twice); when the trimmed EPG channel id is not empty, that id, its lower-case form,
// its canonical id (when not empty) and every alias key of that canonical id; the ids of the
// name patterns the trimmed lower-case name contains; last the trimmed lower-case name (when
// not empty). Never fails.
std::vector<std::string> epgLookupKeysForChannel(std::string_view name,
                                                 std::string_view epgChannelId,
                                                 std::int64_t streamId);

}  // namespace tarvio::catalogue
