/*
 * Builds the hub's list of candidate channels and the map of live events matched to them. The
 * match build takes what it needs from `ref` before its first wait, then awaits the channel
 * provider, hands its list and the live events to SportHubIptvMatcher and passes the filled audit
 * to the diagnostics. Both builds answer an empty result early when the session is inactive or
 * there is no live repository. Candidates are chosen by lower-cased substring tests on category
 * and channel names, and one set of stream ids spans all categories read for the list.
 */
#include "sports/sport_hub_iptv_providers.h"

#include <array>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <QString>

#include "frame/catalogue/live_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/startup/startup_providers.h"
#include "sports/sports_hub_providers.h"
#include "sports/sports_log.h"

namespace tarvio::sports {

using data::LiveStream;
using support::state::Ref;

namespace {

// Searched for inside lower-cased category names, so an entry with a capital letter would never
// match. A word may sit anywhere: "RO | Sport HD" becomes "ro | sport hd" and is accepted through
// "sport".
constexpr std::array<std::string_view, 9> kSportCategoryWords = {
    "sport", "football", "futbol", "digi", "prima", "orange", "eurosport", "espn", "fotbal"};

// "bbc " keeps its blank: it names the BBC's channels, not every word that starts so.
constexpr std::array<std::string_view, 13> kBroadcasterNames = {
    "antena 1", "antena 2", "fifa world cup", "pro tv",    "tvr 1",      "tvr1",     "tvr sport",
    "itv",      "bbc one",  "bbc ",           "channel 4", "fox sports", "telemundo"};

// Goes through QString so that letters outside ASCII are lowered too; lowering byte by byte would
// leave multi-byte UTF-8 letters as they are.
std::string lowered(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .toLower()
      .toStdString();
}

template <std::size_t N>
bool containsAny(const std::string& text, const std::array<std::string_view, N>& words) {
  for (const auto word : words) {
    if (text.find(word) != std::string::npos) return true;
  }
  return false;
}

// Appends the category's channels that `keep` accepts and whose ids are new; a failed read of
// the category adds nothing and answers false.
template <typename Keep>
QCoro::Task<bool> gatherCategory(catalogue::LiveRepository& repository,
                                 const data::LiveCategory& category, Keep keep,
                                 std::set<std::int64_t>& taken, std::vector<LiveStream>& out) {
  std::vector<LiveStream> streams;
  try {
    std::optional<std::string> name = category.categoryName;
    streams = co_await repository.getStreamsForCategory(category.categoryId, std::move(name));
  } catch (const std::exception& e) {
    qCInfo(lcSportHub) << "sport channels: category" << category.categoryId.c_str()
                       << "skipped:" << e.what();
    co_return false;
  }
  // `keep` is asked first, so a rejected stream does not use up its id. The insert then answers
  // false for an id already held, which drops the duplicate and keeps the entry from the earlier
  // category.
  for (auto& stream : streams) {
    if (keep(stream) && taken.insert(stream.streamId).second) out.push_back(std::move(stream));
  }
  // True means the read succeeded, even if no stream was added; the caller relies on that
  // difference to decide whether the all-channels list was really seen.
  co_return true;
}

QCoro::Task<std::vector<LiveStream>> buildChannels(Ref& ref) {
  if (!ref.watch(sportsHubSessionActiveProvider)) co_return std::vector<LiveStream>{};
  // Reached only with an active session, so the empty answer for an inactive one is given without
  // asking to be kept.
  ref.keepAlive();
  auto repository = ref.watch(frame::liveRepositoryProvider);
  if (!repository) co_return std::vector<LiveStream>{};
  co_return co_await _sportChannelsFromCategoryCache(std::move(repository));
}

QCoro::Task<SportHubIptvMatcher::Matches> buildMatches(Ref& ref) {
  using Matches = SportHubIptvMatcher::Matches;
  const bool active = ref.watch(sportsHubSessionActiveProvider);
  const frame::SportsHubTab tab = ref.watch(sportsHubTabProvider);
  if (!active || tab != frame::SportsHubTab::liveNow) co_return Matches{};
  ref.keepAlive();
  auto repository = ref.watch(frame::liveRepositoryProvider);
  if (!repository) co_return Matches{};
  const auto live = ref.watch(sportsLiveNowProvider);
  std::vector<SportsEvent> events;
  // A value that is still loading counts as no events, whatever it holds. The events are copied,
  // so this build owns its list through the waits below.
  if (!live.isLoading() && live.hasValue()) events = *live.value();
  if (events.empty()) co_return Matches{};
  // Everything used after the waits is taken now: the node may build again or go meanwhile.
  auto epgRepository = ref.read(frame::epgRepositoryProvider);
  const std::shared_ptr<SportsHubDiagnostics> diagnostics = ref.read(sportsHubDiagnosticsProvider);
  const support::Clock* clock = ref.read(frame::clockProvider);
  const auto token = ref.token();
  const auto generation = ref.generation();
  auto& container = ref.container();
  // False once the node has gone or has started another build, since the generation noted above
  // then no longer agrees. It has to be asked again after each wait, because either can happen
  // while this coroutine is suspended.
  const auto current = [&token, generation] {
    const auto node = token.lock();
    return node && (*node)->generation() == generation;
  };
  try {
    auto channels = co_await container.future(sportHubIptvChannelsProvider);
    if (!current() || channels.empty()) co_return Matches{};
    // Lives in the coroutine's frame, so the pointer given to the matcher stays valid while the
    // matching is awaited.
    SportHubIptvMatchAudit audit;
    auto matches = co_await SportHubIptvMatcher::matchLiveEvents(
        std::move(channels), std::move(epgRepository), std::move(events), &audit, clock);
    // Checked before the diagnostics are told, so that an overtaken build does not report its
    // audit over that of a newer one.
    if (!current()) co_return Matches{};
    diagnostics->onIptvMatchAudit(audit);
    co_return matches;
  } catch (const std::exception& e) {
    qCWarning(lcSportHub) << "sport channel matching failed:" << e.what();
  }
  co_return Matches{};
}

}  // namespace

const support::state::FutureProvider<std::vector<LiveStream>> sportHubIptvChannelsProvider(
    "sportHubIptvChannelsProvider", buildChannels, true);

const support::state::FutureProvider<SportHubIptvMatcher::Matches> sportHubLiveIptvMatchesProvider(
    "sportHubLiveIptvMatchesProvider", buildMatches, true);

// For example "BBC One HD" is lowered to "bbc one hd" and accepted, while "BBC1" has no blank
// after "bbc" and matches no entry.
bool _isBroadcastSportChannel(const LiveStream& stream) {
  return containsAny(lowered(stream.name), kBroadcasterNames);
}

// The shared pointer is taken by value, which keeps the repository alive across every wait of the
// two passes.
QCoro::Task<std::vector<LiveStream>> _sportChannelsFromCategoryCache(
    std::shared_ptr<catalogue::LiveRepository> liveRepository) {
  std::vector<data::LiveCategory> categories;
  try {
    categories = co_await liveRepository->getCategories(false);
  } catch (const std::exception& e) {
    qCInfo(lcSportHub) << "sport channels: no categories:" << e.what();
    co_return std::vector<LiveStream>{};
  }
  std::vector<LiveStream> out;
  // Shared by both passes. If a sport category gives ids 1 and 2, and the all-channels list holds
  // 1, 2, 3 "BBC One" and 4 "News 24", the result is 1, 2, 3: the first two are already taken and
  // the last is no broadcaster.
  std::set<std::int64_t> taken;
  const auto anyChannel = [](const LiveStream&) { return true; };
  for (const auto& category : categories) {
    if (!containsAny(lowered(category.categoryName), kSportCategoryWords)) continue;
    co_await gatherCategory(*liveRepository, category, anyChannel, taken, out);
  }
  const auto broadcaster = [](const LiveStream& s) { return _isBroadcastSportChannel(s); };
  for (const auto& category : categories) {
    // A failed read of the all-channels list does not end the loop, so the broadcasters are still
    // gathered from the remaining categories.
    const bool all = category.categoryId == catalogue::LiveRepository::kAllChannelsId;
    const bool read = co_await gatherCategory(*liveRepository, category, broadcaster, taken, out);
    // The all-channels list holds every category's channels: the categories after it would add
    // none, and reading each of them costs more than the whole list did.
    if (all && read) break;
  }
  co_return out;
}

}  // namespace tarvio::sports
