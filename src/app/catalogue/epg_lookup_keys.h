#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvio::catalogue {

// The canonical XMLTV id of an EPG channel id by the alias table, else the trimmed lower-case id
// itself; "" for a blank id. The live repository and the home strip rank channels by it.
std::string canonicalLiveEpgChannelId(std::string_view epgChannelId);

// The XMLTV channel keys to try for a channel, in order and possibly repeated: the stream id in
// decimal; when the trimmed EPG channel id is not empty, that id, its lower-case form, its
// canonical id and every alias key of that canonical id; the ids the trimmed lower-case name
// leads to (4K, travel, E! and Filmbox channels); last the trimmed lower-case name (when not
// empty). Never fails.
std::vector<std::string> epgLookupKeysForChannel(std::string_view name,
                                                 std::string_view epgChannelId,
                                                 std::int64_t streamId);

}  // namespace tarvio::catalogue
