/*
 * Builds the home screen's strip of at most 25 live channels from several overlapping lists. The
 * lists are merged by stream id and filtered, channels of one family are folded into a row, and
 * the rows are then placed in three passes: the first two priority ids, the trending channels, and
 * the rest by rank and name. Guide ids are compared in canonical form throughout, and a channel
 * without one goes by a key made from its stream id. The eligibility checks are remembered between
 * calls, while the ordering is worked out anew each time.
 */
#include "frame/cosmic_home_live_strip.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "catalogue/epg_lookup_keys.h"
#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_separator_detector.h"
#include "data/config/operator_settings.h"
#include "data/parental/home_activity_adult_filter.h"
#include "frame/home_live_card_memo.h"
#include "support/text/text_functions.h"

namespace tarvio::frame {

using data::LiveStream;

namespace {

constexpr std::size_t kMaxChannels = 25;
constexpr std::size_t kMinCandidates = 10;
constexpr std::size_t kLeadingPlaces = 5;
constexpr int kUnlistedRank = 27;
constexpr std::string_view kIdKeyPrefix = "id:";

// An empty result means the channel has no guide id; callers test for it, so a blank id is
// returned before it reaches the canonical form.
std::string canonicalEpgOf(const LiveStream& stream) {
  const auto id = support::text::lowerTrimmed(stream.epgChannelId);
  return id.empty() ? id : catalogue::canonicalLiveEpgChannelId(id);
}

// The key form trendingRanks is looked up with: the canonical guide id, or for example "id:42" for
// stream 42 without one. pickByRankKey reads the same two forms, so change them together.
std::string rankKeyOf(const LiveStream& stream) {
  auto key = canonicalEpgOf(stream);
  if (key.empty()) key = std::string(kIdKeyPrefix) + std::to_string(stream.streamId);
  return key;
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number of the first World Cup channel named (1 before 2), as "fifa\s*world\s*cup\s*N"
// anywhere in the lower-cased name; 0 for none.
int worldCupNumber(std::string_view name) {
  // A 2 is only remembered, because a 1 further on in the name still wins: "fifa world cup 2 fifa
  // world cup 1" gives 1.
  bool second = false;
  for (auto at = name.find("fifa"); at != std::string_view::npos; at = name.find("fifa", at + 1)) {
    std::size_t i = at + 4;
    bool matched = true;
    for (std::string_view word : {std::string_view("world"), std::string_view("cup")}) {
      while (i < name.size() && isSpace(name[i])) ++i;
      // `i` never passes the end of the name, so substr cannot throw; at the very end it gives an
      // empty view, which fails the match.
      if (name.substr(i, word.size()) != word) {
        matched = false;
        break;
      }
      i += word.size();
    }
    if (!matched) continue;
    while (i < name.size() && isSpace(name[i])) ++i;
    if (i < name.size() && name[i] == '1') return 1;
    if (i < name.size() && name[i] == '2') second = true;
  }
  return second ? 2 : 0;
}

// Lower ranks come first: 0 and 1 for the first two priority ids, 4 and 5 for the World Cup
// channels, then 6 upwards for the later priority ids, so index 5 gets 9. The name must already be
// lower-cased. A channel whose id is third in the list but whose name is a World Cup 1 gets 4, not
// 6, since the name is tested before the later ids.
int sortRankOf(const std::string& canonical, std::string_view lowerName,
               const std::vector<std::string>& priority) {
  if (!canonical.empty()) {
    for (std::size_t k = 0; k < std::min<std::size_t>(2, priority.size()); ++k) {
      if (priority[k] == canonical) return static_cast<int>(k);
    }
  }
  if (const int cup = worldCupNumber(lowerName)) return cup == 1 ? 4 : 5;
  if (!canonical.empty()) {
    for (std::size_t k = 2; k < priority.size(); ++k) {
      if (priority[k] == canonical) return 6 + static_cast<int>(k - 2);
    }
  }
  return kUnlistedRank;
}

}  // namespace

// The order of the configured ids is kept, since an id's position decides its rank.
std::vector<std::string> homeLiveStripPriorityEpgIds() {
  std::vector<std::string> ids;
  for (const auto& id : data::OperatorSettings::current().homeLiveStripEpgIds) {
    if (ids.size() == kMaxChannels) break;
    ids.push_back(catalogue::canonicalLiveEpgChannelId(id));
  }
  return ids;
}

bool isEligibleHomeLiveCard(const LiveStream& stream) {
  return !catalogue::LiveSeparatorDetector::isSeparatorChannel(stream) &&
         !data::HomeActivityAdultFilter::isAdultLive(stream);
}

int homeLiveStripSortRank(const LiveStream& stream, const std::vector<std::string>& priority) {
  return sortRankOf(canonicalEpgOf(stream), support::text::lowerAscii(stream.name), priority);
}

// `key` must already be canonical. The first match in list order wins and is returned as a copy.
std::optional<LiveStream> pickByEpg(const std::vector<LiveStream>& list, std::string_view key) {
  for (const auto& stream : list) {
    if (canonicalEpgOf(stream) == key) return stream;
  }
  return std::nullopt;
}

std::optional<LiveStream> pickByRankKey(const std::vector<LiveStream>& list, std::string_view key) {
  if (!key.starts_with(kIdKeyPrefix)) return pickByEpg(list, key);
  const auto digits = key.substr(kIdKeyPrefix.size());
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // The whole rest of the key must be a number that fits: "id:", "id:42x" and an overflowing id
  // all find nothing.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  for (const auto& stream : list) {
    if (stream.streamId == id) return stream;
  }
  return std::nullopt;
}

CosmicHomeLiveStripData buildCosmicHomeLiveStrip(const std::vector<LiveStream>& liveStreams,
                                                 const std::vector<LiveStream>& recentChannels,
                                                 const std::vector<LiveStream>& supplement,
                                                 const std::vector<LiveStream>& topChannels,
                                                 const std::map<std::string, int>& trendingRanks,
                                                 const std::vector<LiveStream>& trendingStreams,
                                                 const std::vector<std::string>& priority) {
  // The first copy of each channel, top content first.
  // The checks are the costly part: each channel is checked once, when first met, and only
  // again on a later call when it changed.
  static HomeLiveCardMemo channelChecks;
  // Kept apart from the channel checks because a folded row can carry a plain channel's stream id
  // with other contents.
  static HomeLiveCardMemo familyRowChecks;
  const auto sources = {&topChannels, &recentChannels, &liveStreams, &supplement, &trendingStreams};
  std::size_t total = 0;
  for (const auto* source : sources) total += source->size();
  std::vector<LiveStream> kept;
  kept.reserve(total);
  std::unordered_map<std::int64_t, bool> seen;  // stream id -> eligible
  seen.reserve(total);
  for (const auto* source : sources) {
    for (const auto& stream : *source) {
      // Ineligible channels are recorded as well, so the first copy met decides for its id: if it
      // fails, copies in later lists are not tried.
      const auto [at, first] = seen.try_emplace(stream.streamId, false);
      if (!first) continue;
      at->second = channelChecks.eligible(stream);
      if (at->second) kept.push_back(stream);
    }
  }
  // The pointers refer to elements of `kept`, which must not grow or be reordered from here on.
  std::unordered_map<std::int64_t, const LiveStream*> keptById;
  keptById.reserve(kept.size());
  for (const auto& stream : kept) keptById.emplace(stream.streamId, &stream);

  auto candidates = catalogue::LiveChannelGroupService::instance().consolidateForDisplay(kept);
  // A row the folding left as it was is known to be eligible; a family's row is checked.
  std::erase_if(candidates, [&](const LiveStream& row) {
    const auto found = keptById.find(row.streamId);
    if (found != keptById.end() && *found->second == row) return false;
    return !familyRowChecks.eligible(row);
  });
  // Folding can leave too few rows, so channels hidden inside a family come back as rows of their
  // own. With 6 rows left, up to 4 are added, fewer if `kept` runs out.
  if (candidates.size() < kMinCandidates) {
    std::set<std::int64_t> present;
    for (const auto& c : candidates) present.insert(c.streamId);
    for (const auto& stream : kept) {
      if (candidates.size() >= kMinCandidates) break;
      if (present.insert(stream.streamId).second) candidates.push_back(stream);
    }
  }

  std::vector<LiveStream> result;
  std::set<std::int64_t> taken;
  // The passes below overlap, so `taken` lets a stream id in once; a call may therefore add
  // nothing.
  const auto append = [&](const LiveStream& stream) {
    if (isEligibleHomeLiveCard(stream) && taken.insert(stream.streamId).second) {
      result.push_back(stream);
    }
  };
  for (std::size_t k = 0; k < std::min<std::size_t>(2, priority.size()); ++k) {
    if (auto pinned = pickByEpg(candidates, priority[k])) append(*pinned);
  }
  std::vector<std::pair<std::string, int>> ranked(trendingRanks.begin(), trendingRanks.end());
  // The map yields its keys in order and the sort is stable, so equal ranks stay in key order:
  // a=2, b=1, c=1 becomes b, c, a.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [key, rank] : ranked) {
    // The pinned channels count towards these five places, so after two pins at most three
    // trending ones follow.
    if (result.size() >= kLeadingPlaces) break;
    if (auto watched = pickByRankKey(candidates, key)) append(*watched);
  }

  // The rest by rank, then lower-cased name; ranks and names are worked out once per channel.
  std::vector<std::tuple<int, std::string, std::size_t>> order;
  order.reserve(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    auto name = support::text::lowerAscii(candidates[i].name);
    const int rank = sortRankOf(canonicalEpgOf(candidates[i]), name, priority);
    // The index comes last in the tuple, so equal rank and name fall back to candidate order.
    order.emplace_back(rank, std::move(name), i);
  }
  // Only the first places are ever shown: at most the leading five are taken before these.
  const auto shown = std::min(order.size(), kMaxChannels + kLeadingPlaces);
  // With 200 candidates only 30 are sorted: even if five of them are already placed, 25 remain,
  // enough to fill the strip.
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end());
  order.resize(shown);
  for (const auto& entry : order) {
    if (result.size() >= kMaxChannels) break;
    append(candidates[std::get<2>(entry)]);
  }

  CosmicHomeLiveStripData strip;
  if (result.size() > kMaxChannels) result.resize(kMaxChannels);
  for (const auto& stream : result) {
    // Looks up every shown channel, not just those the trending pass placed, and must run before
    // `result` is moved out.
    const auto found = trendingRanks.find(rankKeyOf(stream));
    if (found != trendingRanks.end()) strip.trendingRanks[stream.streamId] = found->second;
  }
  strip.channels = std::move(result);
  return strip;
}

}  // namespace tarvio::frame
