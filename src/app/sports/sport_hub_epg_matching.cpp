/*
 * Grades a guide title by the strongest evidence it holds for an event. The title is folded once,
 * a title of another sport is turned away for football, and then two questions are asked: how many
 * of the two teams it names, and whether it names the competition. The answers choose one fixed
 * confidence and level, from 100 down to 58, or a rejection. Alias tables widen both questions, so
 * that Romanian and English spellings meet. Nothing is kept between calls.
 */
#include "sports/sport_hub_epg_matching.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "sports/sport_hub_iptv_matcher.h"
#include "sports/sports_world_cup.h"
#include "support/text/text_functions.h"

namespace tarvio::sports {

namespace {

// The key is compared with folded names, so it has to be written in folded form itself.
struct AliasEntry {
  std::string_view key;
  std::initializer_list<std::string_view> words;
};

const std::array<AliasEntry, 28> kTeamAliases = {{
    {"fcsb", {"fcsb", "steaua", "fc steaua", "steaua bucuresti"}},
    {"cfr cluj", {"cfr cluj", "cfr", "cf cluj"}},
    {"rapid", {"rapid", "rapid bucuresti"}},
    {"universitatea craiova", {"u craiova", "universitatea craiova", "craiova"}},
    {"manchester city", {"man city", "manchester city", "city"}},
    {"manchester united", {"man utd", "manchester united", "united"}},
    {"real madrid", {"real madrid", "real"}},
    {"barcelona", {"barcelona", "barca"}},
    {"bayern", {"bayern", "bayern munich", "bayern munchen"}},
    {"psg", {"psg", "paris sg", "paris saint"}},
    {"brazil", {"brazil", "brazilia", "brazilul"}},
    {"morocco", {"morocco", "maroc", "marocul"}},
    {"argentina", {"argentina"}},
    {"france", {"france", "franta"}},
    {"germany", {"germany", "germania"}},
    {"spain", {"spain", "spania"}},
    {"portugal", {"portugal"}},
    {"netherlands", {"netherlands", "olanda"}},
    {"croatia", {"croatia", "croația", "croata"}},
    {"england", {"england", "anglia"}},
    {"romania", {"romania", "românia"}},
    {"serbia", {"serbia"}},
    {"uruguay", {"uruguay"}},
    {"colombia", {"colombia"}},
    {"mexico", {"mexic", "mexico"}},
    {"japan", {"japonia", "japan"}},
    {"south korea", {"coreea de sud", "south korea", "korea"}},
    {"usa", {"usa", "sua", "united states"}},
}};

// Unlike the team words, these are searched in the folded title exactly as written, so a new one
// must be spelled the way _norm would leave it.
const std::array<AliasEntry, 12> kCompetitionAliases = {{
    {"superliga", {"superliga", "super liga", "liga 1", "liga i romania"}},
    {"premier league", {"premier league", "epl", "english premier"}},
    {"champions league", {"champions league", "ucl", "uefa champions", "liga campionilor"}},
    {"europa league", {"europa league", "uel", "uefa europa"}},
    {"conference league", {"conference league", "uecl", "europa conference"}},
    {"la liga", {"la liga", "liga esp", "laliga"}},
    {"serie a", {"serie a", "seria a"}},
    {"bundesliga", {"bundesliga", "german league"}},
    {"formula 1", {"formula 1", "f1", "grand prix"}},
    {"atp", {"atp", "tennis"}},
    {"ufc", {"ufc", "mma", "fight night"}},
    {"world cup", {"world cup", "fifa world cup", "copa mundial", "campionatul mondial"}},
}};

constexpr std::array<std::string_view, 6> kGenericWords = {"live",  "football", "soccer",
                                                           "sport", "meci",     "direct"};

// A plain substring test without word borders: "real" is also found in "realitatea". An empty part
// is found in any text, so callers must rule it out first.
bool has(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool hasAny(std::string_view text, std::initializer_list<std::string_view> parts) {
  return std::any_of(parts.begin(), parts.end(), [&](auto p) { return has(text, p); });
}

bool isFootball(const SportsEvent& event) {
  const std::string sport = support::text::lowerAscii(event.sport);
  return has(sport, "soccer") || has(sport, "football");
}

// The alias words as the folded titles read them ("croația" is searched as "croatia").
void addWords(std::vector<std::string>& tokens, std::initializer_list<std::string_view> words) {
  for (const auto word : words) {
    std::string folded = SportHubIptvMatcher::_norm(word);
    if (std::find(tokens.begin(), tokens.end(), folded) == tokens.end())
      tokens.push_back(std::move(folded));
  }
}

}  // namespace

std::vector<std::string> SportHubEpgMatching::_teamSearchTokens(std::string_view team) {
  const std::string name = SportHubIptvMatcher::_norm(team);
  // An empty name would count as contained in every alias key below and collect the words of all
  // teams.
  if (name.empty()) return {};
  std::vector<std::string> tokens{name};
  for (const auto& entry : kTeamAliases) {
    // Containment counts both ways: "korea" lies inside the key "south korea" and brings that
    // row's words too.
    if (name == entry.key || has(name, entry.key) || has(entry.key, name))
      addWords(tokens, entry.words);
  }
  for (std::size_t at = 0; at < name.size();) {
    while (at < name.size() && name[at] == ' ') ++at;
    const std::size_t start = at;
    while (at < name.size() && name[at] != ' ') ++at;
    if (start == at) break;
    const std::string_view word = std::string_view(name).substr(start, at - start);
    if (word.size() >= 3) addWords(tokens, {word});
    for (const auto& entry : kTeamAliases) {
      // Whole words are compared here, which reaches rows the full name misses. "steaua bucuresti"
      // does not contain the key "fcsb", but its word "steaua" stands in that row and adds "fcsb"
      // and "fc steaua".
      const bool named = entry.key == word || std::find(entry.words.begin(), entry.words.end(),
                                                        word) != entry.words.end();
      if (named) addWords(tokens, entry.words);
    }
  }
  // Also drops a short full name or alias; as a substring it would turn up in unrelated titles.
  std::erase_if(tokens, [](const std::string& t) { return t.size() < 3; });
  return tokens;
}

bool SportHubEpgMatching::_anyTokenIn(const std::vector<std::string>& tokens,
                                      std::string_view title) {
  // With no tokens this is false, so a team without a name cannot count as a hit.
  return std::any_of(tokens.begin(), tokens.end(), [&](const auto& t) { return has(title, t); });
}

bool SportHubEpgMatching::_leagueMatchesAlias(std::string_view league, std::string_view key) {
  if (has(league, key)) return true;
  // A league called "liga 1" has to reach the "superliga" row, whose words then include "super
  // liga".
  if (key == "superliga") return has(league, "superliga") || has(league, "liga 1");
  if (key == "conference league") return has(league, "conference");
  return false;
}

bool SportHubEpgMatching::_competitionHit(const SportsEvent& event, std::string_view title) {
  const std::string league = SportHubIptvMatcher::_norm(event.league);
  // The empty check matters because an empty league name would be found in every title.
  if (!league.empty() && has(title, league)) return true;
  for (const auto& entry : kCompetitionAliases) {
    if (_leagueMatchesAlias(league, entry.key) && hasAny(title, entry.words)) return true;
  }
  return SportsWorldCup::isWorldCupEvent(event) && hasAny(title, {"world cup", "fifa"});
}

// A test is lifted when the event's own league names the sport, as with "golf" in both the title
// and the league.
bool SportHubEpgMatching::_containsUnrelatedSport(std::string_view title,
                                                  const SportsEvent& event) {
  const std::string league = SportHubIptvMatcher::_norm(event.league);
  const bool tennis = hasAny(league, {"atp", "tennis"});
  const bool formula1 = hasAny(league, {"formula", "f1"});
  const bool ufc = hasAny(league, {"ufc", "mma"});
  if (hasAny(title, {"atp", "wta", "tennis"}) && !tennis) return true;
  if (has(title, "golf") && !has(league, "golf")) return true;
  if (hasAny(title, {"nba", "nhl", "nfl"}) && !has(league, "nba")) return true;
  if (!tennis && hasAny(title, {"halle", "wimbledon", "roland garros"})) return true;
  if (!formula1 && has(title, "grand prix")) return true;
  return !ufc && has(title, "fight night");
}

EpgValidationResult SportHubEpgMatching::epgValidatedSportsMatching(std::string_view rawTitle,
                                                                    const SportsEvent& event) {
  const std::string title = SportHubIptvMatcher::_norm(rawTitle);
  if (title.empty()) return EpgValidationResult::rejected();
  const bool football = isFootball(event);
  // This comes before the team count because countries play other sports too: "tennis spania
  // franta" names both sides of a Spain and France football match and must still be rejected.
  if (football && _containsUnrelatedSport(title, event)) return EpgValidationResult::rejected();
  // Each side adds at most one, however many of its spellings the title holds, which keeps the
  // count within 0 to 2.
  const int teamHits = (_anyTokenIn(_teamSearchTokens(event.homeTeam), title) ? 1 : 0) +
                       (_anyTokenIn(_teamSearchTokens(event.awayTeam), title) ? 1 : 0);
  const bool competition = _competitionHit(event, title);
  if (teamHits == 2) {
    const bool sure =
        (SportsWorldCup::isWorldCupEvent(event) && has(title, "world cup")) || competition;
    return {sure ? 100 : 95, EpgMatchLevel::bothTeams, 2, competition, false};
  }
  // Both this 78 and the 82 below exceed the 71 that SportHubIptvMatcher::_scoreEvent asks of a
  // competition match, so either one confirms the channel. The team hit pays off there in points,
  // 22 against 12.
  if (competition && teamHits == 1) return {78, EpgMatchLevel::competition, 1, true, false};
  if (competition) return {82, EpgMatchLevel::competition, 0, true, false};
  // One team alone stays at the generic level: it earns the channel points but does not confirm
  // it.
  if (teamHits == 1) return {62, EpgMatchLevel::genericSport, 1, false, false};
  const bool generic = std::any_of(kGenericWords.begin(), kGenericWords.end(),
                                   [&](auto w) { return has(title, w); });
  // With no team and no competition hit, this grade adds no points in _scoreEvent and confirms
  // nothing.
  if (football && generic) return {58, EpgMatchLevel::genericSport, 0, false, false};
  return EpgValidationResult::rejected();
}

}  // namespace tarvio::sports
