/*
 * Builds the home's live lane in two stages: a costly fold that gathers, checks, folds and ranks
 * candidates from five channel lists, and a light assembly that picks at most 25 of them. The
 * fold's result is kept in a memo, so a change of trending ranks alone repeats just the assembly.
 * buildCosmicHomeLiveStrip runs both stages in one call; foldCosmicHomeLiveStrip does the first
 * stage as a coroutine, and cosmicHomeLiveStripOf then finishes from its result. The card-check
 * memos are shared with workers behind a mutex, while the fold memo has no lock and is touched
 * from neither worker lambda.
 */
#include "frame/home/cosmic_home_live_strip.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_separator_detector.h"
#include "data/config/operator_settings.h"
#include "data/parental/home_activity_adult_filter.h"
#include "frame/home/home_live_card_memo.h"
#include "frame/home/home_live_strip_fold_memo.h"
#include "support/coro/off_loop.h"
#include "support/text/natural_order.h"
#include "support/text/text_functions.h"

namespace tarvio::frame {

using catalogue::LiveChannelGroupService;
using data::LiveStream;

namespace {

constexpr std::size_t kMaxChannels = 25;
constexpr std::size_t kMinCandidates = 10;
constexpr std::size_t kLeadingPlaces = 5;
constexpr int kUnlistedRank = 27;
constexpr std::string_view kIdKeyPrefix = "id:";

// The guide id is trimmed and lower-cased before the lookup, so spelling differences in the
// panel's data do not split a channel. A blank id stays empty, which the callers read as "no guide
// id".
std::string canonicalEpgOf(const LiveChannelGroupService& groups, const LiveStream& stream) {
  const auto id = support::text::lowerTrimmed(stream.epgChannelId);
  return id.empty() ? id : groups.canonicalEpgId(id);
}

// Must give the same form as the keys of trendingRanks, or a badge is not found: the canonical
// guide id, else for stream 42 without one "id:42".
std::string rankKeyOf(const LiveChannelGroupService& groups, const LiveStream& stream) {
  auto key = canonicalEpgOf(groups, stream);
  if (key.empty()) key = std::string(kIdKeyPrefix) + std::to_string(stream.streamId);
  return key;
}

// The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
// Plain comparisons also hold for the negative char values of UTF-8 bytes, which std::isspace must
// not be given.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number of the first World Cup channel named (1 before 2), as "fifa\s*world\s*cup\s*N"
// anywhere in the lower-cased name; 0 for none.
int worldCupNumber(std::string_view name) {
  bool second = false;
  // Each "fifa" is tried in turn, as an earlier one may lead nowhere: in "fifa+ | fifa world cup
  // 2" the first fails at "world" and the second gives 2.
  for (auto at = name.find("fifa"); at != std::string_view::npos; at = name.find("fifa", at + 1)) {
    std::size_t i = at + 4;
    bool matched = true;
    for (std::string_view word : {std::string_view("world"), std::string_view("cup")}) {
      while (i < name.size() && isSpace(name[i])) ++i;
      // The position never passes the end of the name, since it grows by skipped blanks or by a
      // word that matched. substr therefore cannot throw, and a name that ends early just fails to
      // match.
      if (name.substr(i, word.size()) != word) {
        matched = false;
        break;
      }
      i += word.size();
    }
    if (!matched) continue;
    while (i < name.size() && isSpace(name[i])) ++i;
    if (i < name.size() && name[i] == '1') return 1;
    // A 2 is only remembered, because a later match may still name channel 1, which wins.
    if (i < name.size() && name[i] == '2') second = true;
  }
  return second ? 2 : 0;
}

// The order of the tests sets the precedence: the two pinned ids, then the World Cup name, then
// the rest of the list. A channel at priority[4] named "FIFA World Cup 2" thus gets 5 and not 8,
// while one at priority[0] keeps 0 whatever its name. Expects the name already lower-cased.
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
      // The third entry (k = 2) starts at 6, just after the World Cup's 4 and 5.
      if (priority[k] == canonical) return 6 + static_cast<int>(k - 2);
    }
  }
  return kUnlistedRank;
}

// The first entry whose canonical guide id is `key`; `canonicalAt(i)` gives entry i's.
template <typename CanonicalAt>
std::optional<std::size_t> firstWithEpg(std::size_t count, std::string_view key,
                                        const CanonicalAt& canonicalAt) {
  for (std::size_t i = 0; i < count; ++i) {
    if (canonicalAt(i) == key) return i;
  }
  return std::nullopt;
}

template <typename CanonicalAt>
std::optional<std::size_t> firstWithRankKey(const std::vector<LiveStream>& list,
                                            std::string_view key, const CanonicalAt& canonicalAt) {
  // A key without the "id:" prefix is a canonical guide id and is compared as text; one with it is
  // compared by stream id.
  if (!key.starts_with(kIdKeyPrefix)) return firstWithEpg(list.size(), key, canonicalAt);
  const auto digits = key.substr(kIdKeyPrefix.size());
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // The number has to fill the whole rest of the key. "id:", "id:12x" and a value too large for 64
  // bits all find nothing.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].streamId == id) return i;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> homeLiveStripPriorityEpgIds(const LiveChannelGroupService& groups) {
  std::vector<std::string> ids;
  for (const auto& id : data::OperatorSettings::current().homeLiveStripEpgIds) {
    if (ids.size() == kMaxChannels) break;
    // Made canonical here, so that later comparisons with a channel's canonical id can be plain
    // string equality. The order of the settings is kept, as the index in this list becomes the
    // sort rank.
    ids.push_back(groups.canonicalEpgId(id));
  }
  return ids;
}

bool isEligibleHomeLiveCard(const LiveStream& stream) {
  return !catalogue::LiveSeparatorDetector::isSeparatorChannel(stream) &&
         !data::HomeActivityAdultFilter::isAdultLive(stream);
}

int homeLiveStripSortRank(const LiveChannelGroupService& groups, const LiveStream& stream,
                          const std::vector<std::string>& priority) {
  // Goes through the same sortRankOf as the fold, so a rank asked for a single channel agrees with
  // the lane's order.
  return sortRankOf(canonicalEpgOf(groups, stream), support::text::lowerAscii(stream.name),
                    priority);
}

namespace {

using Folded = HomeLiveStripFoldMemo::Folded;

// From this many channels in all on, the strip's candidates are gathered and ranked on workers.
constexpr std::size_t kOffLoopChannels = 2000;

// The card checks are costly too: each channel is checked once, when first met, and only again
// on a later call when it changed. A worker's fold and the UI thread's take turns with them.
std::mutex& cardChecksMutex() {
  // A function-local static is set up on first use, and the language makes that safe when a worker
  // and the UI thread arrive together.
  static std::mutex mutex;
  return mutex;
}
HomeLiveCardMemo& channelChecks() {
  static HomeLiveCardMemo memo;
  return memo;
}
// Kept apart from channelChecks because a folded row can carry the stream id of a gathered channel
// and still differ from it. Needs cardChecksMutex held, as channelChecks does.
HomeLiveCardMemo& familyRowChecks() {
  static HomeLiveCardMemo memo;
  return memo;
}

HomeLiveStripFoldMemo& folds() {
  static HomeLiveStripFoldMemo memo;
  return memo;
}

// The pointers are borrowed, so the sources must outlive their use. The order decides which copy
// of a channel wins and has to match the list built in buildCosmicHomeLiveStrip.
HomeLiveStripFoldMemo::Sources pointersOf(const CosmicHomeLiveStripSources& sources) {
  return {&sources.topChannels, &sources.recentChannels, &sources.liveStreams.items(),
          &sources.supplement, &sources.trendingStreams};
}

// Counts a channel once per list it appears in, so this is an upper bound on the distinct
// channels.
std::size_t channelsIn(const HomeLiveStripFoldMemo::Sources& sources) {
  std::size_t total = 0;
  for (const auto* source : sources) total += source->size();
  return total;
}

// The first copy of each channel, top content first, that passes the card check. Reads no
// index, so a worker may gather.
std::vector<LiveStream> gatherCandidates(const HomeLiveStripFoldMemo::Sources& sources) {
  const std::size_t total = channelsIn(sources);
  std::vector<LiveStream> kept;
  kept.reserve(total);
  std::unordered_map<std::int64_t, bool> seen;  // stream id -> eligible
  seen.reserve(total);
  // Taken once for the whole pass and not per channel, so a fold on the other thread waits until
  // this one has checked all its lists.
  const std::lock_guard lock(cardChecksMutex());
  for (const auto* source : sources) {
    for (const auto& stream : *source) {
      const auto [at, first] = seen.try_emplace(stream.streamId, false);
      // The first copy decides for the later ones too: if stream 7 fails the check in the top
      // list, its copy in the live list is skipped without being looked at.
      if (!first) continue;
      at->second = channelChecks().eligible(stream);
      if (at->second) kept.push_back(stream);
    }
  }
  return kept;
}

// The folded rows checked and topped up to 10, with the first places of their order by rank
// and name. Reads only the alias tables of the index.
Folded finishCandidates(const LiveChannelGroupService& groups, const std::vector<LiveStream>& kept,
                        std::vector<LiveStream> folded, const std::vector<std::string>& priority) {
  // Points into `kept`, which must stay unchanged while this map is in use. The ids are unique
  // there, as gathering dropped the repeats.
  std::unordered_map<std::int64_t, const LiveStream*> keptById;
  keptById.reserve(kept.size());
  for (const auto& stream : kept) keptById.emplace(stream.streamId, &stream);

  Folded result;
  auto& candidates = result.candidates;
  candidates = std::move(folded);
  {
    // A row the folding left as it was is known to be eligible; a family's row is checked.
    const std::lock_guard lock(cardChecksMutex());
    std::erase_if(candidates, [&](const LiveStream& row) {
      const auto found = keptById.find(row.streamId);
      if (found != keptById.end() && *found->second == row) return false;
      return !familyRowChecks().eligible(row);
    });
  }
  // Folding can shrink the lane a lot. With 14 gathered channels folded to 6 rows, 4 of the
  // channels not yet present by stream id are added in gathering order. They passed the card check
  // when gathered, so it is not repeated. When `kept` runs out first, the list stays shorter than
  // 10.
  if (candidates.size() < kMinCandidates) {
    std::set<std::int64_t> present;
    for (const auto& c : candidates) present.insert(c.streamId);
    for (const auto& stream : kept) {
      if (candidates.size() >= kMinCandidates) break;
      if (present.insert(stream.streamId).second) candidates.push_back(stream);
    }
  }

  // Ranks and names are worked out once per channel.
  result.canonicalEpgIds.reserve(candidates.size());
  std::vector<std::tuple<int, std::string, std::size_t>> order;
  order.reserve(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    auto name = support::text::lowerAscii(candidates[i].name);
    // canonicalEpgIds runs parallel to candidates: entry i belongs to candidate i, and the strip
    // looks guide ids up by that index.
    const auto& canonical =
        result.canonicalEpgIds.emplace_back(canonicalEpgOf(groups, candidates[i]));
    const int rank = sortRankOf(canonical, name, priority);
    order.emplace_back(rank, std::move(name), i);
  }
  // Only the first places are ever shown: at most the leading five are taken before these.
  const auto shown = std::min(order.size(), kMaxChannels + kLeadingPlaces);
  // Names that differ by a number compare by it ("live event 2" before "live event 10").
  const auto byRankAndName = [](const auto& a, const auto& b) {
    if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) < std::get<0>(b);
    if (support::text::naturalLess(std::get<1>(a), std::get<1>(b))) return true;
    if (support::text::naturalLess(std::get<1>(b), std::get<1>(a))) return false;
    // Names that compare equal in both directions fall back to the candidate's index. partial_sort
    // is not stable, so without this the order of equal names could vary.
    return std::get<2>(a) < std::get<2>(b);
  };
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                    byRankAndName);
  // The order is stored as indexes into candidates, so candidates must not be rearranged after
  // this.
  result.order.reserve(shown);
  for (std::size_t k = 0; k < shown; ++k) result.order.push_back(std::get<2>(order[k]));
  return result;
}

// The first copy of each channel, top content first, families folded, checked and topped up to
// 10, with the first places of their order by rank and name.
Folded foldCandidates(LiveChannelGroupService& groups,
                      const HomeLiveStripFoldMemo::Sources& sources,
                      const std::vector<std::string>& priority) {
  // The same three steps as the worker path in foldCosmicHomeLiveStrip, here in one go on the
  // calling thread. A change to the steps or their order belongs in both.
  auto kept = gatherCandidates(sources);
  auto folded = groups.consolidateForDisplay(kept);
  return finishCandidates(groups, kept, std::move(folded), priority);
}

}  // namespace

CosmicHomeLiveStripData cosmicHomeLiveStripOf(const LiveChannelGroupService& groups,
                                              const HomeLiveStripFoldMemo::Folded& folded,
                                              const std::map<std::string, int>& trendingRanks,
                                              const std::vector<std::string>& priority) {
  const auto& candidates = folded.candidates;
  const auto canonicalAt = [&](std::size_t i) -> const std::string& {
    return folded.canonicalEpgIds[i];
  };

  std::vector<LiveStream> result;
  std::set<std::int64_t> taken;
  // Each of the three passes below adds through this, so a channel placed by an earlier pass is
  // skipped by the later ones and takes no second place. An empty index, meaning no candidate was
  // found, leaves no gap.
  const auto append = [&](std::optional<std::size_t> index) {
    if (!index) return;
    const auto& stream = candidates[*index];
    if (isEligibleHomeLiveCard(stream) && taken.insert(stream.streamId).second) {
      result.push_back(stream);
    }
  };
  // With fewer than two priority ids only those present are tried. A pinned channel missing from
  // the candidates gives its place to the next pass.
  for (std::size_t k = 0; k < std::min<std::size_t>(2, priority.size()); ++k) {
    append(firstWithEpg(candidates.size(), priority[k], canonicalAt));
  }
  std::vector<std::pair<std::string, int>> ranked(trendingRanks.begin(), trendingRanks.end());
  // Equal ranks keep the key order of the map, so the same input gives the same lane.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [key, rank] : ranked) {
    // The limit counts the pinned channels too: with both placed, at most three most watched ones
    // follow. One that is already pinned uses up no place.
    if (result.size() >= kLeadingPlaces) break;
    append(firstWithRankKey(candidates, key, canonicalAt));
  }
  for (const std::size_t index : folded.order) {
    if (result.size() >= kMaxChannels) break;
    append(index);
  }

  CosmicHomeLiveStripData strip;
  if (result.size() > kMaxChannels) result.resize(kMaxChannels);
  for (const auto& stream : result) {
    // Looked up by key and not by how the channel got its place, so one that came in as a flagship
    // or by priority still gets its badge.
    const auto found = trendingRanks.find(rankKeyOf(groups, stream));
    if (found != trendingRanks.end()) strip.trendingRanks[stream.streamId] = found->second;
  }
  strip.channels = std::move(result);
  return strip;
}

CosmicHomeLiveStripData buildCosmicHomeLiveStrip(
    LiveChannelGroupService& groups, const std::vector<LiveStream>& liveStreams,
    const std::vector<LiveStream>& recentChannels, const std::vector<LiveStream>& supplement,
    const std::vector<LiveStream>& topChannels, const std::map<std::string, int>& trendingRanks,
    const std::vector<LiveStream>& trendingStreams, const std::vector<std::string>& priority) {
  const HomeLiveStripFoldMemo::Sources sources{&topChannels, &recentChannels, &liveStreams,
                                               &supplement, &trendingStreams};
  // trendingRanks is not passed to the memo: new ranks over the same lists reuse the folded
  // candidates and only change the assembly below.
  auto folded = folds().find(groups, sources, priority);
  if (!folded) {
    folded = folds().store(groups, sources, priority, foldCandidates(groups, sources, priority));
  }
  return cosmicHomeLiveStripOf(groups, *folded, trendingRanks, priority);
}

bool isLargeCosmicHomeLiveStrip(const CosmicHomeLiveStripSources& sources) {
  // The limit itself counts as large, and repeats count too: five lists of 400 channels make 2000
  // and go to the workers.
  return channelsIn(pointersOf(sources)) >= kOffLoopChannels;
}

QCoro::Task<HomeLiveStripFoldMemo::FoldedPtr> foldCosmicHomeLiveStrip(
    std::shared_ptr<LiveChannelGroupService> groups, CosmicHomeLiveStripSources sources,
    std::vector<std::string> priority) {
  if (auto found = folds().find(*groups, pointersOf(sources), priority)) co_return found;
  // Small sources are folded right here without a suspension, as a trip to a worker would gain
  // little.
  if (!isLargeCosmicHomeLiveStrip(sources)) {
    co_return folds().store(*groups, pointersOf(sources), priority,
                            foldCandidates(*groups, pointersOf(sources), priority));
  }
  // Moved into shared ownership, since the worker reads the lists through pointers and its copy of
  // `held` keeps them alive. `sources` is empty from here on, so the code below goes through
  // `held`.
  auto held = std::make_shared<const CosmicHomeLiveStripSources>(std::move(sources));
  auto gathering = support::offLoop([held] {
    return std::make_shared<const std::vector<LiveStream>>(gatherCandidates(pointersOf(*held)));
  });
  auto kept = co_await std::move(gathering);
  auto folding = groups->consolidateForDisplayOffLoop(kept);
  auto folded = co_await std::move(folding);
  auto finishing = support::offLoop(
      [groups, kept = std::move(kept), folded = std::move(folded), priority]() mutable {
        return finishCandidates(*groups, *kept, std::move(folded), priority);
      });
  Folded finished = co_await std::move(finishing);
  // Stored by the coroutine after the worker has finished, because the fold memo has no lock of
  // its own.
  co_return folds().store(*groups, pointersOf(*held), priority, std::move(finished));
}

}  // namespace tarvio::frame
