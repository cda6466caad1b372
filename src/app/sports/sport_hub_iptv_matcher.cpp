/*
 * Recommends channels for live events. matchLiveEvents first reduces the streams to a pool of
 * sports channels with everything that does not depend on an event worked out, then reads the
 * guide for the first channels of that pool, and then scores each live event against the whole
 * pool. A channel's score adds up name, league, country and guide evidence; weak channels and
 * duplicates are dropped, and the rest are sorted and cut. Large inputs run off the loop, so the
 * steps hand over owned or shared constant data, and the audit is worked on as a copy and written
 * back at the end.
 */
#include "sports/sport_hub_iptv_matcher.h"

#include <algorithm>
#include <array>
#include <exception>
#include <initializer_list>
#include <unordered_map>
#include <utility>

#include <QCoro/QCoroTask>

#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_quality_tier.h"
#include "data/records/epg_now_next_resolver.h"
#include "panel/guide/epg_repository.h"
#include "sports/sport_hub_epg_matching.h"
#include "sports/sports_channel_names.h"
#include "sports/sports_text_fold.h"
#include "sports/sports_token_set.h"
#include "sports/sports_world_cup.h"
#include "support/coro/off_loop.h"
#include "support/text/text_functions.h"

namespace tarvio::sports {

namespace {

using data::LiveStream;
using Phrases = std::initializer_list<std::string_view>;

// Found by the event's league id alone. An event without an id, or with one not listed, gets no
// alias points and relies on its league name and the other terms.
struct LeagueAliases {
  std::string_view leagueId;
  Phrases aliases;
};

// Matches add up at 38 points each, so overlapping phrases weigh more. For league 4370 the key
// "sky sport f1" matches both "f1" and "sky sport f1" and gets 76.
const std::array<LeagueAliases, 9> kLeagueAliases = {{
    {"4328",
     {"premier league", "sky sport premier", "sky sports main", "tnt sport", "canal+ sport"}},
    {"4480",
     {"champions league", "uefa", "digi sport", "prima sport", "sky sport", "tnt sport",
      "canal+ sport", "bein sport"}},
    {"4335", {"la liga", "liga esp", "movistar liga", "dazn liga", "canal+ liga"}},
    {"4332", {"serie a", "sky sport serie", "dazn serie", "canal+ serie"}},
    {"4331", {"bundesliga", "sky sport bundes", "dazn bundes"}},
    {"4370", {"formula 1", "f1", "sky sport f1", "dazn f1"}},
    {"4443", {"ufc", "fight", "espn"}},
    {"4460", {"atp", "tennis", "eurosport"}},
    {"4429",
     {"world cup", "fifa", "fifa world cup 1", "fifa world cup 2", "copa mundial", "bein sport",
      "fox sports", "telemundo", "bbc", "itv", "digi sport", "prima sport", "antena 1", "antena 2",
      "tvr", "canal+", "sky sport"}},
}};

struct CountryKeywords {
  std::string_view country;
  Phrases keywords;
};

// Searched in the channel key only, not in the category, at 28 points for each keyword found.
const std::array<CountryKeywords, 5> kCountryKeywords = {{
    {"romania", {"prima sport", "digi sport", "orange sport", "tvr", "pro arena", "look"}},
    {"england", {"sky sport", "tnt sport", "premier"}},
    {"spain", {"movistar", "dazn", "la liga"}},
    {"italy", {"serie a", "sky sport", "dazn"}},
    {"germany", {"bundesliga", "sky sport", "dazn"}},
}};

// These win over the sport words: a match in the category or in the name keeps the channel out of
// the pool.
constexpr std::array<std::string_view, 14> kNewsChannels = {
    "antena 3", "antena stars", "antena star", "digi 24",  "digi24",  "realitatea", "romania tv",
    "b1 tv",    "euronews",     "cnn",         "bbc news", "news 24", "observator", "jurnalul"};

// Searched as plain substrings, so "sport" also takes in "eurosport".
constexpr std::array<std::string_view, 17> kSportWords = {
    "sport",        "digi sport",  "prima sport", "orange sport", "sky sport", "tnt sport",
    "canal+ sport", "canal sport", "bein sport",  "espn",         "movistar",  "dazn",
    "arena",        "look sport",  "pro arena",   "tvr sport",    "eurosport"};

// Lets in channels such as "itv" or "channel 4", whose names hold none of the sport words. Only
// the channel name is tested against this list, not the category.
constexpr std::array<std::string_view, 10> kBroadcasters = {
    "antena 1", "antena 2", "fifa world cup", "tvr 1",      "tvr sport",
    "itv",      "bbc",      "channel 4",      "fox sports", "telemundo"};

constexpr std::array<std::string_view, 7> kRomanianFloorChannels = {
    "digi sport", "prima sport", "orange sport", "tvr sport", "tvr 1", "pro arena", "eurosport"};
constexpr std::array<std::string_view, 6> kInternationalFloorChannels = {
    "sky sport", "tnt sport", "bein sport", "espn", "dazn", "eurosport"};

// Channels held to kGeneralChannelScore unless the guide confirms the event on them.
constexpr std::array<std::string_view, 4> kGeneralChannels = {"antena 1", "antena 2", "pro tv",
                                                              "tvr 1"};

// Both floors lie above SportHubEventMatch::kBadgeConfidence, which is 60, so a kept channel with
// a floor shows the badge when it is listed first, even without guide evidence.
constexpr int kRomanianFloor = 75;
constexpr int kInternationalFloor = 65;

bool has(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The token lists as sets, made once.
const SportsTokenSet& newsTokens() {
  // The first use may come from a worker thread, because the pool can be built off the loop; the
  // language makes the initialisation of a local static thread-safe.
  static const SportsTokenSet set(kNewsChannels);
  return set;
}
const SportsTokenSet& broadcasterTokens() {
  static const SportsTokenSet set(kBroadcasters);
  return set;
}
const SportsTokenSet& romanianFloorTokens() {
  static const SportsTokenSet set(kRomanianFloorChannels);
  return set;
}
const SportsTokenSet& internationalFloorTokens() {
  static const SportsTokenSet set(kInternationalFloorChannels);
  return set;
}
const SportsTokenSet& generalTokens() {
  static const SportsTokenSet set(kGeneralChannels);
  return set;
}

template <typename List>
bool anyPlain(std::string_view text, const List& parts) {
  return std::any_of(std::begin(parts), std::end(parts),
                     [&](std::string_view p) { return has(text, p); });
}

// A phrase with its words of three or more characters, for _fuzzyContains without splitting it
// again for every channel.
struct Phrase {
  // Taken as given, without folding, so the caller passes text in the same form as the keys it
  // will be searched in.
  std::string text;
  std::vector<std::string> words;

  explicit Phrase(std::string_view phrase) : text(phrase) {
    for (std::size_t at = 0; at < phrase.size();) {
      while (at < phrase.size() && phrase[at] == ' ') ++at;
      const std::size_t start = at;
      while (at < phrase.size() && phrase[at] != ' ') ++at;
      // Shorter words are left out of the word test: "dazn f1" keeps only "dazn" and is then found
      // in any key that holds "dazn".
      if (at - start >= 3) words.emplace_back(phrase.substr(start, at - start));
    }
  }

  // The whole phrase is tried first, then its words in any order and place: "sky sport premier" is
  // also found in "sky premier sport".
  bool foundIn(std::string_view haystack) const {
    if (has(haystack, text)) return true;
    // all_of is true for an empty list, so without this line a phrase of short words only, such as
    // "f1", would be found in every text.
    if (words.empty()) return false;
    return std::all_of(words.begin(), words.end(), [&](const auto& w) { return has(haystack, w); });
  }
};

std::string lowerSport(const SportsEvent& event) { return support::text::lowerAscii(event.sport); }

bool isFootball(const SportsEvent& event) {
  const std::string sport = lowerSport(event);
  return has(sport, "soccer") || has(sport, "football");
}

// Expects folded text. The league can decide alone because an event may come without a country.
bool isRomanianMatch(std::string_view country, std::string_view league) {
  return has(country, "romania") || has(league, "superliga") || has(league, "liga 1") ||
         has(league, "romanian");
}

// Only raises a score. "eurosport" is in both floor lists, so a score of 40 becomes 75 for a
// Romanian match and 65 for any other, while 90 stays 90.
int withFloor(bool romanianMatch, bool romanianChannel, bool internationalChannel, int score) {
  if (romanianMatch && romanianChannel) return std::max(score, kRomanianFloor);
  if (internationalChannel) return std::max(score, kInternationalFloor);
  return score;
}

// "+" as a blank: the category key is built here from the category's name.
std::string channelKeyOf(std::string_view name) {
  std::string key = normalizeSportsChannelKey(name);
  std::replace(key.begin(), key.end(), '+', ' ');
  return key;
}

// What one event contributes to every channel's score, worked out once per event.
struct EventTerms {
  std::string league;
  std::string country;
  std::string leagueId;
  std::vector<std::string> teamTokens;
  std::vector<Phrase> aliases;
  std::vector<Phrase> countryKeywords;
  // Unset when the event names no league.
  std::optional<Phrase> leaguePhrase;
  bool worldCup = false;
  bool football = false;
  bool romanianMatch = false;
};

EventTerms termsOf(const SportsEvent& event) {
  EventTerms t;
  t.league = SportHubIptvMatcher::_norm(event.league);
  t.country = SportHubIptvMatcher::_norm(event.country.value_or(std::string()));
  t.leagueId = event.leagueId.value_or(std::string());
  t.teamTokens = SportHubIptvMatcher::_teamTokens(event.homeTeam, event.awayTeam);
  for (const auto& entry : kLeagueAliases) {
    if (entry.leagueId != t.leagueId) continue;
    for (const auto alias : entry.aliases) t.aliases.emplace_back(alias);
  }
  for (const auto& keyword : SportHubIptvMatcher::_countryKeywords(t.country, t.league))
    t.countryKeywords.emplace_back(keyword);
  // An empty phrase would be found in every key and give the league points to all channels.
  if (!t.league.empty()) t.leaguePhrase.emplace(t.league);
  t.worldCup = SportsWorldCup::isWorldCupEvent(event);
  t.football = isFootball(event);
  t.romanianMatch = isRomanianMatch(t.country, t.league);
  return t;
}

// On the pool only when the work is large; a small one runs here at once.
template <typename Result, typename Work>
QCoro::Task<Result> offLoopIfLarge(bool large, Work work) {
  // The work has to own or share what it reads, since it may run on another thread while the
  // caller is suspended.
  if (!large) co_return work();
  auto working = support::offLoop(std::move(work));
  co_return co_await std::move(working);
}

}  // namespace

// SportHubEpgMatching folds titles, teams and leagues through this as well, so a change here
// shifts the guide comparison along with the channel scores.
std::string SportHubIptvMatcher::_norm(std::string_view text) { return foldedWordText(text, true); }

bool SportHubIptvMatcher::_channelContainsToken(std::string_view text, std::string_view token) {
  return sportsTextHasToken(text, token);
}

bool SportHubIptvMatcher::_fuzzyContains(std::string_view text, std::string_view phrase) {
  return Phrase(phrase).foundIn(text);
}

// Collects the words to look for in channel names, without aliases, unlike _teamSearchTokens,
// which serves guide titles. "real madrid" and "atletico madrid" give "real", "madrid" and
// "atletico"; the shared word is kept once and so scores once.
std::vector<std::string> SportHubIptvMatcher::_teamTokens(std::string_view home,
                                                          std::string_view away) {
  std::vector<std::string> out;
  for (const auto team : {home, away}) {
    const std::string name = _norm(team);
    for (std::size_t at = 0; at < name.size();) {
      while (at < name.size() && name[at] == ' ') ++at;
      const std::size_t start = at;
      while (at < name.size() && name[at] != ' ') ++at;
      if (at - start < 4) continue;
      std::string word = name.substr(start, at - start);
      if (std::find(out.begin(), out.end(), word) == out.end()) out.push_back(std::move(word));
    }
  }
  return out;
}

std::vector<std::string> SportHubIptvMatcher::_countryKeywords(std::string_view country,
                                                               std::string_view league) {
  std::vector<std::string> out;
  for (const auto& entry : kCountryKeywords) {
    // The league name can stand in for the country, and several rows can apply. Country "spain"
    // with league "la liga" takes the six Romanian keywords, because of "liga", and then the three
    // Spanish ones.
    const bool named =
        has(country, entry.country) || has(league, entry.country) ||
        (entry.country == "romania" &&
         (has(league, "liga") || has(league, "superliga") || has(league, "romanian")));
    if (!named) continue;
    for (const auto keyword : entry.keywords) out.emplace_back(keyword);
  }
  return out;
}

int SportHubIptvMatcher::_regionalBoost(const SportsEvent& event, std::string_view leagueId,
                                        std::string_view league, std::string_view country,
                                        std::string_view key) {
  int boost = 0;
  // The rules compete and do not add up: the highest one that applies is the boost. A World Cup
  // channel "fifa world cup 1" meets both the 94 and the 88 rule and gets 94.
  const auto rise = [&](int value) { boost = std::max(boost, value); };
  if (has(country, "romania") || has(league, "liga") || has(league, "superliga")) {
    if (has(key, "prima sport")) rise(72);
    if (has(key, "digi sport")) rise(72);
    if (has(key, "orange sport")) rise(68);
  }
  // An empty id is passed on as no id at all.
  const std::optional<std::string> id =
      leagueId.empty() ? std::nullopt : std::optional<std::string>(leagueId);
  if (SportsWorldCup::isWorldCupEvent(event) || SportsWorldCup::isWorldCupLeague(id, league)) {
    if (sportsTextHasToken(key, "fifa world cup 1") || sportsTextHasToken(key, "fifa world cup 2"))
      rise(94);
    if (sportsTextHasToken(key, "antena 1")) rise(92);
    if (anyPlain(key, Phrases{"world cup", "fifa", "fox", "telemundo", "bein"})) rise(88);
    if (anyPlain(key, Phrases{"digi sport", "prima sport", "sky sport"})) rise(82);
  }
  if (leagueId == "4328" || has(league, "premier league")) {
    if (has(key, "sky") && has(key, "premier")) rise(78);
    if (has(key, "tnt sport")) rise(75);
    if (has(key, "canal") && has(key, "sport")) rise(70);
  }
  if (leagueId == "4480" || has(league, "champions")) {
    if (anyPlain(key, Phrases{"digi sport", "prima sport", "sky sport", "tnt sport"})) rise(70);
  }
  return boost;
}

// Applies the floor to a single channel from its keys. _scoreEvent reaches the same withFloor rule
// through the flags that the pool already carries, which saves folding and searching for every
// pair of event and channel.
int SportHubIptvMatcher::_applySportChannelFloor(const SportsEvent& event,
                                                 std::string_view channelKey,
                                                 std::string_view categoryKey, int score) {
  if (!isFootball(event)) return score;
  std::string combined(channelKey);
  // The blank keeps the last word of the channel key from running into the first word of the
  // category. _sportChannelPool joins the two in the same way, and both must agree for the floors
  // to be equal.
  combined.push_back(' ');
  combined.append(categoryKey);
  return withFloor(
      isRomanianMatch(_norm(event.country.value_or(std::string())), _norm(event.league)),
      romanianFloorTokens().anyIn(combined), internationalFloorTokens().anyIn(combined), score);
}

// Filters the streams, then describes each one that is left. The order of the streams is kept, and
// it matters: matchLiveEvents reads the guide only for the front of the pool, and ties in the
// final sort keep this order.
std::vector<SportHubIptvMatcher::PoolChannel> SportHubIptvMatcher::_sportChannelPool(
    const std::vector<LiveStream>& streams) {
  // What a category says, worked out once per category name.
  struct CategoryFacts {
    bool news = false;
    bool sport = false;
    std::string key;
  };
  // The chosen list points into this map while it still grows. That holds because an unordered_map
  // does not move its elements on a rehash; a container that does would leave the pointers
  // dangling.
  std::unordered_map<std::string, CategoryFacts> categories;
  const auto factsOf = [&](const std::optional<std::string>& name) -> const CategoryFacts& {
    // The conditional yields a temporary, which this reference keeps alive until the lambda
    // returns. Streams without a category share the entry of the empty name.
    const std::string& raw = name ? *name : std::string();
    auto [it, added] = categories.try_emplace(raw);
    if (added) {
      const std::string category = _norm(raw);
      it->second.news = newsTokens().anyIn(category);
      it->second.sport = anyPlain(category, kSportWords);
      it->second.key = name ? channelKeyOf(raw) : std::string();
    }
    return it->second;
  };
  std::vector<std::pair<const LiveStream*, const CategoryFacts*>> chosen;
  for (const auto& stream : streams) {
    const CategoryFacts& category = factsOf(stream.categoryName);
    if (category.news) continue;
    const std::string name = _norm(stream.name);
    if (newsTokens().anyIn(name)) continue;
    // A sport category admits all its channels that are not news, whatever their names say.
    if (category.sport || anyPlain(name, kSportWords) || broadcasterTokens().anyIn(name))
      chosen.emplace_back(&stream, &category);
  }
  // When no channel looks like sport, the whole list is used, news channels included, and the
  // scoring alone decides.
  if (chosen.empty()) {
    for (const auto& stream : streams) chosen.emplace_back(&stream, &factsOf(stream.categoryName));
  }
  std::vector<PoolChannel> pool;
  pool.reserve(chosen.size());
  for (const auto& [stream, category] : chosen) {
    PoolChannel c;
    // A copy, because the pool outlives the stream list it was built from.
    c.stream = *stream;
    c.displayName = normalizeSportsChannelName(stream->name);
    c.key = foldedWordText(c.displayName, false);  // the channel key: it has no "+"
    c.categoryKey = category->key;
    // _scoreEvent treats channels with equal display keys as one and keeps a single entry for
    // them.
    c.displayKey = channelKeyOf(c.displayName);
    const auto quality = catalogue::LiveChannelGroupService::detectTier(stream->name);
    if (quality != catalogue::LiveQualityTier::unknown)
      c.qualityLabel = std::string(catalogue::liveQualityTierLabel(quality));
    c.tier = PreferredRomanianSportsChannels::tierForKey(c.key);
    c.general = generalTokens().anyIn(c.key);
    const std::string combined = c.key + " " + c.categoryKey;
    // Depends on the channel alone, so it is settled here once and not again for every event.
    c.romanianFloor = romanianFloorTokens().anyIn(combined);
    c.internationalFloor = internationalFloorTokens().anyIn(combined);
    pool.push_back(std::move(c));
  }
  return pool;
}

// The parameters are taken by value because the coroutine suspends at each read, and references
// could outlive what they point to.
QCoro::Task<SportHubIptvMatcher::Snapshots> SportHubIptvMatcher::_loadCachedEpgSnapshots(
    std::vector<LiveStream> firstPool, GuideRead readGuide, std::int64_t nowSecs) {
  Snapshots out;
  // Without a reader there are no snapshots, and the channels are scored on their names alone.
  if (!readGuide) co_return out;
  for (const auto& stream : firstPool) {
    try {
      const std::vector<data::EpgEntry> entries = co_await readGuide(stream);
      const auto now = data::EpgNowNextResolver::pickNowPlaying(entries, nowSecs);
      const auto next = data::EpgNowNextResolver::pickNextProgram(entries, nowSecs, now);
      _EpgSnapshot snapshot{now ? support::text::trimmed(now->title) : std::string(),
                            next ? support::text::trimmed(next->title) : std::string()};
      // A channel with neither title gets no entry, so a missing entry and an empty guide look the
      // same to _scoreEvent.
      if (!snapshot.nowTitle.empty() || !snapshot.nextTitle.empty())
        out[stream.streamId] = std::move(snapshot);
    } catch (const std::exception&) {
      // This channel has no snapshot; the next one is read.
    }
  }
  co_return out;
}

// Scores every pool channel for one event, drops the weak ones, merges duplicates, then sorts and
// cuts the list. It reads the shared pool and snapshots and writes only to its own audit, which
// lets several events be scored at the same time.
std::vector<SportHubChannelMatch> SportHubIptvMatcher::_scoreEvent(
    const SportsEvent& event, const std::vector<PoolChannel>& pool, const Snapshots& snapshots,
    SportHubIptvMatchAudit& audit) {
  const EventTerms t = termsOf(event);
  std::vector<SportHubChannelMatch> kept;
  std::vector<const PoolChannel*> keptFrom;
  for (const auto& c : pool) {
    int score = 0;
    for (const auto& alias : t.aliases) {
      if (alias.foundIn(c.key) || alias.foundIn(c.categoryKey)) score += 38;
    }
    for (const auto& keyword : t.countryKeywords) {
      if (keyword.foundIn(c.key)) score += 28;
    }
    if (t.leaguePhrase &&
        (t.leaguePhrase->foundIn(c.key) || t.leaguePhrase->foundIn(c.categoryKey)))
      score += 25;
    for (const auto& token : t.teamTokens) {
      if (has(c.key, token)) score += 8;
    }
    score += _regionalBoost(event, t.leagueId, t.league, t.country, c.key);
    // The conditional covers both tests, so every channel gains 25 for a World Cup event, and one
    // with "world cup" or "fifa" in its key gains 45 instead.
    if (t.worldCup) score += has(c.key, "world cup") || has(c.key, "fifa") ? 45 : 25;

    bool confirmed = false;
    std::string now;
    std::string next;
    // A snapshot that has only a next title is passed over: the next title is taken only together
    // with a current one.
    if (const auto snapshot = snapshots.find(c.stream.streamId);
        snapshot != snapshots.end() && !snapshot->second.nowTitle.empty()) {
      now = snapshot->second.nowTitle;
      next = snapshot->second.nextTitle;
      const auto result = SportHubEpgMatching::epgValidatedSportsMatching(now, event);
      // A rejected title takes no points away; the channel can still be kept for its name.
      if (!result.isRejected) {
        confirmed = result.level == EpgMatchLevel::bothTeams ||
                    (result.level == EpgMatchLevel::competition && result.confidence > 71);
        if (result.teamHits >= 2) {
          score += 40;
        } else if (result.teamHits == 1) {
          score += 22;
        } else if (result.competitionHit) {
          score += 12;
        }
      }
    }
    // Applied after the guide points and before the cuts. "tvr 1" is both a general channel and
    // one with a Romanian floor, so for a Romanian football match it meets the general limit with
    // at least 75.
    if (t.football)
      score = withFloor(t.romanianMatch, c.romanianFloor, c.internationalFloor, score);
    if (c.general && !confirmed && score < kGeneralChannelScore) {
      ++audit.channelsLowScore;
      continue;
    }
    if (t.worldCup && confirmed && c.tier == SportChannelPriorityTier::romanianMax) score = 100;
    // A channel confirmed by the guide is kept however low its score is.
    if (score < kKeepScore && !confirmed) {
      ++audit.channelsLowScore;
      continue;
    }
    // Counts kept channels whose current title did not confirm the event; channels without a
    // current title are not counted. It has to stand before the line that moves the title away.
    if (!now.empty() && !confirmed) ++audit.channelsEpgUnconfirmed;
    // The sum can go far past 100: for league 4429 the key "fifa world cup 1" matches four
    // aliases, which already give 152.
    kept.push_back({c.stream, c.displayName, std::clamp(score, 0, 100), confirmed, std::move(now),
                    std::move(next), c.qualityLabel, c.tier});
    // Runs parallel to kept, index by index, so both must be extended together.
    keptFrom.push_back(&c);
  }

  std::vector<SportHubChannelMatch> unique;
  std::vector<const std::string*> uniqueKeys;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const std::string& key = keptFrom[i]->displayKey;
    const auto seen = std::find_if(uniqueKeys.begin(), uniqueKeys.end(),
                                   [&](const std::string* k) { return *k == key; });
    if (seen == uniqueKeys.end()) {
      unique.push_back(std::move(kept[i]));
      uniqueKeys.push_back(&key);
      continue;
    }
    ++audit.channelsDuplicateRemoved;
    auto& first = unique[static_cast<std::size_t>(seen - uniqueKeys.begin())];
    // The better duplicate takes over the place of the first one. On equal confidence the earlier
    // channel stays.
    if (kept[i].confidence > first.confidence) first = std::move(kept[i]);
  }
  // The tier outranks confirmation and confidence, so the first channel need not have the highest
  // confidence, and SportHubEventMatch::topConfidence reports the first one's. Full ties keep the
  // pool order.
  std::stable_sort(unique.begin(), unique.end(), [](const auto& a, const auto& b) {
    const int rankA = sportChannelTierRank(a.tier);
    const int rankB = sportChannelTierRank(b.tier);
    if (rankA != rankB) return rankA < rankB;
    if (a.epgConfirmed != b.epgConfirmed) return a.epgConfirmed;
    return a.confidence > b.confidence;
  });
  // The cut must follow the sort, or better channels further down would be lost.
  if (unique.size() > kMaxChannels) unique.resize(kMaxChannels);
  return unique;
}

SportHubIptvMatcher::Matches SportHubIptvMatcher::_scoreEvents(
    const std::vector<PoolChannel>& pool, const Snapshots& snapshots,
    const std::vector<SportsEvent>& events, SportHubIptvMatchAudit& audit) {
  struct Scored {
    std::vector<SportHubChannelMatch> channels;
    SportHubIptvMatchAudit counts;
  };
  std::vector<const SportsEvent*> live;
  for (const auto& event : events) {
    // Events that are not live are neither counted nor given an entry in the result.
    if (event.isLive()) live.push_back(&event);
  }
  const auto score = [&](const SportsEvent* event) {
    Scored out;
    out.channels = _scoreEvent(*event, pool, snapshots, out.counts);
    return out;
  };
  // Each event is scored on its own: with a large pool the events share the workers, and the
  // counts are added up in event order afterwards.
  std::vector<Scored> scored;
  if (pool.size() >= kOffLoopChannels && live.size() > 1) {
    // The results come back in the order of the input, so scored[i] belongs to live[i]. The call
    // blocks until all are done; matchLiveEvents moves this function off the loop at the same pool
    // size, so the loop does not wait here.
    scored = QtConcurrent::blockingMapped(live, score);
  } else {
    for (const auto* event : live) scored.push_back(score(event));
  }
  Matches out;
  for (std::size_t i = 0; i < live.size(); ++i) {
    const SportsEvent& event = *live[i];
    auto& result = scored[i];
    ++audit.eventsAnalyzed;
    audit.channelsLowScore += result.counts.channelsLowScore;
    audit.channelsDuplicateRemoved += result.counts.channelsDuplicateRemoved;
    audit.channelsEpgUnconfirmed += result.counts.channelsEpgUnconfirmed;
    // An event without channels gets no entry, so the caller finds it missing and not empty.
    if (result.channels.empty()) {
      ++audit.eventsUnmatched;
      continue;
    }
    ++audit.eventsMatched;
    // Set once, by the first matched event in list order; a default the caller's audit already
    // holds is kept. The front channel has to be read before the list is moved into the result
    // below.
    if (!audit.defaultChannel) {
      audit.defaultChannel = result.channels.front().displayName;
      audit.defaultEvent = event.homeTeam + " — " + event.awayTeam;
    }
    out[event.id] = SportHubEventMatch{std::move(result.channels)};
  }
  return out;
}

// Runs the whole match. The audit and clock pointers are used after the coroutine has been
// suspended, so the caller must keep them alive until the task is done; either may be null.
QCoro::Task<SportHubIptvMatcher::Matches> SportHubIptvMatcher::matchLiveEvents(
    std::vector<LiveStream> streams, GuideRead readGuide, std::vector<SportsEvent> events,
    SportHubIptvMatchAudit* audit, const support::Clock* clock) {
  // Returns with the audit untouched.
  if (events.empty() || streams.empty()) co_return Matches{};
  // Has to be taken before the streams are moved into the lambda on the next line.
  const bool large = streams.size() >= kOffLoopChannels;
  auto buildPool = [streams = std::move(streams)] { return _sportChannelPool(streams); };
  auto pool = std::make_shared<const std::vector<PoolChannel>>(
      co_await offLoopIfLarge<std::vector<PoolChannel>>(large, std::move(buildPool)));

  std::vector<LiveStream> first;
  // Channels beyond this limit are scored without the guide and so cannot be confirmed.
  for (std::size_t i = 0; i < pool->size() && i < kGuideChannels; ++i)
    first.push_back((*pool)[i].stream);
  // Read once before the guide is loaded, so that all channels are judged at the same moment.
  const std::int64_t nowSecs = data::epgNowSeconds(clock ? *clock : support::Clock::system());
  auto snapshots = std::make_shared<const Snapshots>(
      co_await _loadCachedEpgSnapshots(std::move(first), std::move(readGuide), nowSecs));

  struct Scored {
    Matches matches;
    SportHubIptvMatchAudit audit;
  };
  auto score = [pool, snapshots, events = std::move(events),
                start = audit ? *audit : SportHubIptvMatchAudit{}] {
    Scored out{{}, start};
    out.matches = _scoreEvents(*pool, *snapshots, events, out.audit);
    return out;
  };
  // The pool decides this time, not the stream list, since the filter may have left few channels.
  auto scored = co_await offLoopIfLarge<Scored>(pool->size() >= kOffLoopChannels, std::move(score));
  // Reached only when the scoring succeeded; after an exception the caller's audit is as it was.
  if (audit) *audit = std::move(scored.audit);
  co_return std::move(scored.matches);
}

QCoro::Task<SportHubIptvMatcher::Matches> SportHubIptvMatcher::matchLiveEvents(
    std::vector<LiveStream> streams, std::shared_ptr<panel::EpgRepository> epgRepository,
    std::vector<SportsEvent> events, SportHubIptvMatchAudit* audit, const support::Clock* clock) {
  GuideRead read;
  // Without a repository the reader stays empty, which _loadCachedEpgSnapshots takes as no guide.
  if (epgRepository) {
    // The captured shared pointer keeps the repository alive while the reads are under way.
    read = [epgRepository](const LiveStream& stream) {
      return epgRepository->getCachedGridForStream(stream.streamId, stream);
    };
  }
  auto matching =
      matchLiveEvents(std::move(streams), std::move(read), std::move(events), audit, clock);
  co_return co_await std::move(matching);
}

}  // namespace tarvio::sports
