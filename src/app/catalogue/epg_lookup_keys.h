#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvio::catalogue {

class LiveChannelGroupService;

// The XMLTV channel keys to try for a channel, in order and possibly repeated: the stream id in
// decimal; when the trimmed EPG channel id is not empty, that id, its lower-case form, its
// canonical id and every alias key of that canonical id; the ids the trimmed lower-case name
// leads to (4K, travel, E! and Filmbox channels); last the trimmed lower-case name (when not
// empty). The ids and aliases are the tables of `groups`. Never fails.
std::vector<std::string> epgLookupKeysForChannel(const LiveChannelGroupService& groups,
                                                 std::string_view name,
                                                 std::string_view epgChannelId,
                                                 std::int64_t streamId);

}  // namespace tarvio::catalogue
