// The event-to-channel match on a large account: 20,000 cached channels in 400 categories (about
// 2,000 with sport names, provider prefixes and quality tags), a day's guide (48 programmes) per
// channel in the account's guide cache, 30 live events. Prints the display names and tiers of
// the 20,000 names, the match of the 30 events over the 20,000 channels beside one bare read of
// the all-channels list from the same cache, and the UI loop's longest stall during the match.
// The guide repository's indexes are warmed first, as the program warms them at start-up. Then
// the hub's gathering of the candidate channels through the real live repository plus the match
// of the 30 events beside one bare all-channels read of that repository, and the home sport
// card's provider over a seeded sports cache.
// Targets: names and tiers <= 50 ms; the match <= 100 ms; the stall <= 16.7 ms; the gathering
// and match <= 3x the all-channels read; the home card <= 100 ms.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "catalogue/catalogue_epg_channel_lookup.h"
#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_repository.h"
#include "data/local/database_helper.h"
#include "data/local/epg_cache_dao.h"
#include "data/local/live_cache_dao.h"
#include "frame/catalogue/live_providers.h"
#include "frame/common/service_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/sports/sport_home_providers.h"
#include "frame/startup/startup_providers.h"
#include "panel/guide/epg_repository.h"
#include "sports/preferred_romanian_sports_channels.h"
#include "sports/sport_home_card_providers.h"
#include "sports/sport_hub_iptv_matcher.h"
#include "sports/sport_hub_iptv_providers.h"
#include "sports/sports_channel_names.h"
#include "sports_hub_seeder.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"
#include "support/time/clock.h"

namespace {

using tarvio::data::EpgEntry;
using tarvio::data::LiveStream;
using tarvio::sports::SportsEvent;
using tarvio::support::blockingWait;

// Passed to bestOf for the repeated timings below; the index warm-up and the stall are measured
// outside it.
constexpr int kRuns = 7;
// The sizes multiply out: 400 categories x 50 channels = 20,000 channels, 40 x 50 = 2,000 of them
// with sport names, and 48 programmes of 1,800 s = 86,400 s, one full day. The guide loop writes
// 1,800 as a literal, so a change to kProgrammes alone no longer covers exactly a day.
constexpr int kCategories = 400;
constexpr int kSportCategories = 40;
constexpr int kPerCategory = 50;
constexpr int kProgrammes = 48;
constexpr int kEvents = 30;
constexpr double kNamesTargetMs = 50;
constexpr double kMatchTargetMs = 100;
// One frame at 60 Hz: 1000 / 60 = 16.7 ms.
constexpr double kStallTargetMs = 16.7;
// A ratio, not a time: the limit moves with the all-channels read measured in the same process, so
// a read of 20 ms allows 60 ms for gathering and matching.
constexpr double kGatherFactor = 3.0;
constexpr double kHomeCardTargetMs = 100;

// printf patterns for formatted(), each with exactly one %d. There are 25 and a category holds 50
// channels, so a category goes through them twice; the number follows the channel's place in the
// category too (i % 5 + 1), so channels 0 and 25 are both "RO | DIGI SPORT 1 FHD". The 2,000 sport
// channels thus share 25 names.
const char* const kSportNames[] = {
    "RO | DIGI SPORT %d FHD", "Digi Sport %d HD",      "RO: PRIMA SPORT %d (HEVC)",
    "Orange Sport %d HD",     "UK | Sky Sports %d HD", "[UK] Sky Sports Premier League %d",
    "TNT Sports %d FHD",      "ESPN %d HD RAW",        "beIN Sports %d 4K",
    "Eurosport %d RO HD",     "DAZN %d (FHD)",         "Arena Sport %d",
    "Sport Klub %d HD",       "Polsat Sport %d",       "Movistar LaLiga %d",
    "FIFA World Cup %d HD",   "TVR Sport %d",          "Canal+ Sport %d",
    "Nova Sport %d BACKUP",   "Look Sport %d",         "★ Premium Sport %d UHD",
    "Antena 1 HD %d",         "Pro Arena %d",          "Eurosport România %d",
    "Fox Sports %d",
};
// These take the running channel number instead, so each name differs: channel 2000, the first
// outside the sport categories, is 2000 % 8 = 0, "Film Now 2000 HD".
const char* const kOtherNames[] = {"Film Now %d HD", "Kids %d",   "Music %d FHD", "Cinema %d",
                                   "Docu %d HD",     "Travel %d", "Comedy %d",    "Channel %d"};

// One fixture with its competition, not a single team. `country` is null for competitions that
// belong to no one country.
struct Team {
  const char* league;
  const char* leagueId;
  const char* country;
  const char* home;
  const char* away;
};
// Feeds both the guide's on-air titles and the live events, which is what lets the guide name the
// same teams as the events. A change here moves the matched and confirmed counts printed below.
const Team kMatches[] = {
    {"Superliga", "4691", "Romania", "FCSB", "CFR Cluj"},
    {"English Premier League", "4328", "England", "Arsenal", "Chelsea"},
    {"UEFA Champions League", "4480", nullptr, "Real Madrid", "Bayern"},
    {"Spanish La Liga", "4335", "Spain", "Barcelona", "Sevilla"},
    {"Italian Serie A", "4332", "Italy", "Inter", "Milan"},
    {"German Bundesliga", "4331", "Germany", "Leipzig", "Freiburg"},
    {"FIFA World Cup", "4429", nullptr, "Brazil", "Morocco"},
};

// `pattern` is used as the format itself, so it must hold a single int conversion and no other.
// Results over 95 bytes are cut by snprintf.
std::string formatted(const char* pattern, int n) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules("*.info=false");
  std::printf("sports_match_bench (load %s)\n", tarvio::bench::loadAverage().c_str());

  // The wall clock is read once and serves the clock, the guide's day, the on-air slot and the
  // sports cache. A run that crosses a half hour therefore keeps the same programme on air.
  const std::int64_t nowSecs = QDateTime::currentSecsSinceEpoch();
  const tarvio::support::ManualClock clock(nowSecs * 1000);
  // Declared before the database so that it is destroyed after it: the files are closed before
  // their directory is removed.
  QTemporaryDir dir;
  tarvio::data::DatabaseHelper database(dir.path());
  auto db = blockingWait(database.database());
  db->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
              "http://127.0.0.1:9", "bench");
  // Must be read straight after the INSERT, before another one replaces it. The cache rows and
  // both repositories below are keyed by this id.
  const std::int64_t account = db->lastInsertRowId();

  // The catalogue: the sport categories first, as panels list them.
  std::vector<LiveStream> streams;
  std::vector<tarvio::data::LiveCategory> categories;
  tarvio::data::CategoryItemLists<LiveStream> lists;
  int sportNamed = 0;
  // Builds each channel twice: into `lists`, grouped by category for the cache, and into
  // `streams`, one flat vector in the same order for direct matching.
  for (int c = 0; c < kCategories; ++c) {
    const bool sport = c < kSportCategories;
    const std::string id = std::to_string(c + 1);
    const std::string name =
        sport ? formatted("RO | SPORT %d", c + 1) : formatted("Pachet %d", c + 1);
    categories.push_back({.categoryId = id, .categoryName = name});
    // The reference points into `lists` and holds only until the next emplace_back, which is in
    // the next turn of the outer loop.
    auto& list = lists.emplace_back(id, std::vector<LiveStream>{}).second;
    for (int i = 0; i < kPerCategory; ++i) {
      // Running number over the whole account, 0 to 19,999: category 2, channel 3 gives 2 x 50 + 3
      // = 103. Stream and guide ids derive from it, so they are unique.
      const int n = c * kPerCategory + i;
      LiveStream s;
      s.num = n + 1;
      s.streamId = 100000 + n;
      s.categoryId = id;
      s.categoryName = name;
      s.epgChannelId = "bench" + std::to_string(n) + ".test";
      if (sport) {
        s.name = formatted(kSportNames[n % std::size(kSportNames)], i % 5 + 1);
        ++sportNamed;
      } else {
        s.name = formatted(kOtherNames[n % std::size(kOtherNames)], n);
      }
      // Copied here first, because the next line moves `s` away.
      list.push_back(s);
      streams.push_back(std::move(s));
    }
  }
  tarvio::data::LiveCacheDao liveCache(database, clock);
  blockingWait(liveCache.saveCategories(account, categories));
  // `lists` carries the whole channels, not just their counts; the per-category reads below are
  // timed over this cache.
  blockingWait(liveCache.saveStreamCounts(account, lists));

  // A day's guide per channel: half-hour programmes from midnight; the sport channels show the
  // live matches now.
  tarvio::data::EpgCacheDao guideCache(database, clock);
  // Midnight in UTC, not local time. With nowSecs = 1,000,000 the remainder is 49,600 and the day
  // starts at 950,400; programme 27 starts at 999,000 and is the one on air.
  const std::int64_t dayStart = nowSecs - nowSecs % 86'400;
  // One transaction around the 20,000 saves; its COMMIT comes before the guide repository is
  // created and warmed.
  db->execute("BEGIN");
  for (std::size_t n = 0; n < streams.size(); ++n) {
    std::vector<EpgEntry> entries;
    for (int p = 0; p < kProgrammes; ++p) {
      const std::int64_t start = dayStart + p * 1800;
      // The start counts and the end does not, so exactly one of the 48 programmes is on air, even
      // on a half-hour boundary.
      const bool onAir = start <= nowSecs && nowSecs < start + 1800;
      const Team& team = kMatches[n % std::size(kMatches)];
      // Only the on-air programme of a sport channel gets a match title, such as "FCSB - CFR Cluj
      // (Superliga)" on channel 0. The test on `n` relies on the sport categories having been
      // added first.
      entries.push_back(
          {.id = std::to_string(start),
           .title = onAir && n < kSportCategories * kPerCategory
                        ? std::string(team.home) + " - " + team.away + " (" + team.league + ")"
                        : "Programme " + std::to_string(p + 1),
           .startTimestamp = start,
           .stopTimestamp = start + 1800});
    }
    blockingWait(guideCache.saveListings(account, streams[n].streamId, std::move(entries)));
  }
  db->execute("COMMIT");

  std::vector<SportsEvent> events;
  for (int e = 0; e < kEvents; ++e) {
    const Team& team = kMatches[e % std::size(kMatches)];
    SportsEvent event;
    event.id = std::to_string(7000 + e);
    event.sport = "Soccer";
    event.league = team.league;
    event.leagueId = team.leagueId;
    // The null check is needed: a null pointer can't be assigned as text. Without a country the
    // field keeps its default.
    if (team.country) event.country = team.country;
    // The first seven events use the home names exactly as the guide titles have them. Later ones
    // get their number added to stay distinct: event 7 is "FCSB7" against "CFR Cluj".
    event.homeTeam =
        e < static_cast<int>(std::size(kMatches)) ? team.home : team.home + std::to_string(e);
    event.awayTeam = team.away;
    // Events 4, 9, 14 and so on are at half-time, 6 of the 30; the others are in the second half.
    event.status = e % 5 == 4 ? "HT" : "2H";
    events.push_back(std::move(event));
  }

  // Gathers the verdicts for the exit code; a missed target doesn't stop the later measurements.
  bool allMet = true;
  std::size_t maxTier = 0;
  const double names = tarvio::bench::bestOf(kRuns, [&] {
    // Reset in each run, so that the printed count is that of one pass and not of all seven.
    maxTier = 0;
    for (const auto& s : streams) {
      (void)tarvio::sports::normalizeSportsChannelName(s.name);
      maxTier += tarvio::sports::PreferredRomanianSportsChannels::tierFor(s) ==
                 tarvio::sports::SportChannelPriorityTier::romanianMax;
    }
  });
  // Printed for comparison only, to show how much of the figure above the tiers add; it has no
  // target.
  const double namesOnly = tarvio::bench::bestOf(kRuns, [&] {
    for (const auto& s : streams) (void)tarvio::sports::normalizeSportsChannelName(s.name);
  });
  const bool namesMet = names <= kNamesTargetMs;
  allMet = allMet && namesMet;
  std::printf(
      "display names and tiers of %zu names (%d sport-named, %zu romanianMax): %.2f ms "
      "(the names alone %.2f ms); target <= %.0f ms %s\n",
      streams.size(), sportNamed, maxTier, names, namesOnly, kNamesTargetMs,
      namesMet ? "met" : "MISSED");

  std::size_t read = 0;
  const double bare = tarvio::bench::bestOf(kRuns, [&] {
    read = 0;
    for (const auto& category : categories) {
      read += blockingWait(liveCache.getStreams(account, category.categoryId))->size();
    }
  });

  // The guide and the live repository share one family index, as in the program.
  const auto groups = std::make_shared<tarvio::catalogue::LiveChannelGroupService>();
  auto guide = tarvio::panel::EpgRepository::create(
      account, nullptr, {"http://127.0.0.1:9", "bench", ""},
      {.database = &database,
       .clock = &clock,
       .lookup = std::make_shared<tarvio::catalogue::CatalogueEpgChannelLookup>(groups)});
  // Timed once and outside bestOf, since a repeat would run on indexes that are already warm. It
  // has to come before matchOnce, or the first match would be timed with cold indexes.
  const auto warmStart = std::chrono::steady_clock::now();
  blockingWait(guide->warmLocalCacheIndexes());
  const double warm = tarvio::bench::msSince(warmStart);

  tarvio::sports::SportHubIptvMatcher::Matches matches;
  // Shared by the timing and the stall measurement, so both run the same work. Each call replaces
  // `matches`, and the counts printed below come from the last timed run.
  const auto matchOnce = [&] {
    matches = blockingWait(tarvio::sports::SportHubIptvMatcher::matchLiveEvents(
        streams, guide, events, nullptr, &clock));
  };
  const double match = tarvio::bench::bestOf(kRuns, matchOnce);
  const bool matchMet = match <= kMatchTargetMs;
  allMet = allMet && matchMet;
  std::size_t confirmed = 0;
  for (const auto& [id, m] : matches) confirmed += m.hasEpgConfirmed();
  std::printf(
      "match of %d live events over %zu channels (pool %zu, %zu events matched, %zu "
      "confirmed): %.2f ms; bare read of the all-channels list (%zu channels): %.2f ms; "
      "target <= %.0f ms %s\n",
      kEvents, streams.size(),
      tarvio::sports::SportHubIptvMatcher::_sportChannelPool(streams).size(), matches.size(),
      confirmed, match, read, bare, kMatchTargetMs, matchMet ? "met" : "MISSED");
  std::printf("guide indexes warmed once before (%zu programmes): %.0f ms\n",
              streams.size() * kProgrammes, warm);

  // Runs the match once more, separately from the timing: a match within its total target could
  // still hold the UI loop longer than a frame.
  const double stall = tarvio::bench::longestStall(matchOnce);
  const bool stallMet = stall <= kStallTargetMs;
  allMet = allMet && stallMet;
  std::printf("longest UI-loop stall during the match: %.2f ms; target <= %.1f ms %s\n", stall,
              kStallTargetMs, stallMet ? "met" : "MISSED");

  // The hub's path: the candidates gathered through the account's live repository from its
  // cache, then matched, beside one bare all-channels read of the same repository.
  auto live = std::make_shared<tarvio::catalogue::LiveRepository>(
      account, tarvio::panel::XtreamCredentials{"http://127.0.0.1:9", "bench", ""},
      tarvio::data::PlaybackUrls("http://127.0.0.1:9", "bench", ""), false, database, groups,
      nullptr, tarvio::panel::HttpClientProfiles{}, clock);
  std::size_t allChannels = 0;
  const double allRead = tarvio::bench::bestOf(kRuns, [&] {
    allChannels =
        blockingWait(live->getStreamsForCategory(tarvio::catalogue::LiveRepository::kAllChannelsId))
            .size();
  });
  std::size_t gathered = 0;
  // Gathering is inside the timed part, and each run gathers a new pool because the match takes it
  // by move.
  const double gather = tarvio::bench::bestOf(kRuns, [&] {
    auto pool = blockingWait(tarvio::sports::_sportChannelsFromCategoryCache(live));
    gathered = pool.size();
    matches = blockingWait(tarvio::sports::SportHubIptvMatcher::matchLiveEvents(
        std::move(pool), guide, events, nullptr, &clock));
  });
  const bool gatherMet = gather <= kGatherFactor * allRead;
  allMet = allMet && gatherMet;
  std::printf(
      "gathering through the live repository (%zu candidates) and the match of %d events: "
      "%.2f ms; one all-channels read of the repository (%zu channels): %.2f ms; target <= "
      "%.0fx %s\n",
      gathered, kEvents, gather, allChannels, allRead, kGatherFactor, gatherMet ? "met" : "MISSED");

  // The home sport card's provider: the cached live scores, the featured match, its channels.
  tarvio::test_panel::SportsHubSeeder(dir.path()).seedHub(nowSecs * 1000);
  // The override takes a shared_ptr, but the database lives on main's stack; the empty deleter
  // keeps the pointer from destroying it.
  std::shared_ptr<tarvio::data::DatabaseHelper> borrowed(&database,
                                                         [](tarvio::data::DatabaseHelper*) {});
  std::vector<tarvio::support::state::ProviderOverride> overrides =
      tarvio::sports::sportHomeCardOverrides();
  overrides.push_back(tarvio::frame::databaseHelperProvider.overrideWithValue(borrowed));
  overrides.push_back(tarvio::frame::liveRepositoryProvider.overrideWithValue(live));
  overrides.push_back(tarvio::frame::epgRepositoryProvider.overrideWithValue(guide));
  overrides.push_back(tarvio::frame::clockProvider.overrideWithValue(&clock));
  // Declared after the repositories, clock and database that the overrides refer to, so it is
  // destroyed before them.
  tarvio::support::state::ProviderContainer container(std::move(overrides));
  bool shown = false;
  // Each run starts the provider afresh: it is auto-disposed once the run stops listening.
  const double card = tarvio::bench::bestOf(kRuns, [&] {
    // Held to the end of the run, so that the provider stays alive while its future is awaited.
    auto listening = container.listen(tarvio::frame::sportHomeLivePreviewProvider,
                                      [](const auto&, const auto&) {});
    const auto value = blockingWait(container.future(tarvio::frame::sportHomeLivePreviewProvider));
    // Whether a match was found affects only the printed text, not the verdict, so read "nothing
    // shown" before trusting a fast time.
    shown = value.has_value();
  });
  const bool cardMet = card <= kHomeCardTargetMs;
  allMet = allMet && cardMet;
  std::printf("home sport card provider (%s): %.2f ms; target <= %.0f ms %s\n",
              shown ? "a match shown" : "nothing shown", card, kHomeCardTargetMs,
              cardMet ? "met" : "MISSED");
  // Exit code 1 when at least one of the five targets was missed.
  return allMet ? 0 : 1;
}
