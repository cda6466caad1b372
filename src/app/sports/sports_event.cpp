/*
 * Builds a SportsEvent from one JSON object and answers questions about its state. fromJson fills
 * the fields from the source's keys, and the state tests derive their answer from the stored
 * status on each call, so no state flag is kept that could disagree with it. The live, finished
 * and postponed tests compare a lowercased but untrimmed status and set no precedence among
 * themselves; a caller that wants a single state must order them.
 */
#include "sports/sports_event.h"

#include <string_view>

#include "sports/sports_json_fields.h"
#include "support/json/lenient.h"
#include "support/text/text_functions.h"

namespace tarvio::sports {

namespace {

namespace json = support::json;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The raw text under `first`, or under `second` when `first` is absent.
std::optional<std::string> rawTextEither(const json::Object& map, std::string_view first,
                                         std::string_view second) {
  // The choice rests on the first key being absent, not on its content: a first key that is
  // present with an empty text is still the one read.
  return map[first].isAbsent() ? fields::rawText(map, second) : fields::rawText(map, first);
}

std::string lowerStatus(const std::optional<std::string>& status) {
  return status ? support::text::lowerAscii(*status) : std::string();
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> SportsEvent::_roundFromJson(const json::Object& map) {
  // The number is looked up only when the text gives nothing, so a named round wins over its
  // number.
  if (auto round = fields::trimmedText(map, "strRound")) return round;
  return fields::valueAsTrimmedText(map, "intRound");
}

SportsEvent SportsEvent::fromJson(const json::Value& value) {
  // The kind is checked before the map is laid over the value, so the lookups below can count on
  // an object.
  json::requireObject(value, "SportsEvent");
  const json::Object map(value);
  SportsEvent event;
  // Read in the order the source writes its keys: each lookup then starts where the last ended.
  event.id = fields::valueAsText(map, "idEvent");
  event.name = fields::textOrEmpty(map, "strEvent");
  event.sport = fields::textOrEmpty(map, "strSport");
  event.leagueId = fields::valueAsTrimmedText(map, "idLeague");
  event.league = fields::textOrEmpty(map, "strLeague");
  event.leagueBadge = fields::trimmedText(map, "strLeagueBadge");
  event.homeTeam = fields::textOrEmpty(map, "strHomeTeam");
  event.awayTeam = fields::textOrEmpty(map, "strAwayTeam");
  event.homeScore = fields::valueAsTrimmedText(map, "intHomeScore");
  event.awayScore = fields::valueAsTrimmedText(map, "intAwayScore");
  // Only a non-empty text is read as a time; anything else under the key is no time.
  if (const auto stamp = map["strTimestamp"].string(); stamp && !stamp->empty()) {
    event.timestamp = fields::parseTimestamp(*stamp);
  }
  event.date = rawTextEither(map, "dateEventLocal", "dateEvent");
  event.time = rawTextEither(map, "strTimeLocal", "strTime");
  event.homeBadge = fields::trimmedText(map, "strHomeTeamBadge");
  event.awayBadge = fields::trimmedText(map, "strAwayTeamBadge");
  event.venue = fields::rawText(map, "strVenue");
  event.country = fields::rawText(map, "strCountry");
  event.poster = fields::trimmedText(map, "strPoster");
  event.thumb = fields::trimmedText(map, "strThumb");
  event.status = fields::rawText(map, "strStatus");
  event.progress = fields::trimmedText(map, "strProgress");
  event.roundLabel = _roundFromJson(map);
  return event;
}

bool SportsEvent::isLive() const {
  const std::string s = lowerStatus(status);
  // The short codes must match the whole status, while "live" may sit anywhere in a longer text.
  if (contains(s, "live") || s == "ht" || s == "1h" || s == "2h") return true;
  std::size_t leading = 0;
  while (leading < s.size() && isDigit(s[leading])) ++leading;
  // A running minute needs both a leading digit and an apostrophe: "67'" and "90+3'" count as
  // live, a bare "67" does not.
  return leading >= 1 && contains(s, "'");
}

bool SportsEvent::isFinished() const {
  const std::string s = lowerStatus(status);
  // Whole texts are compared because fragments would match too much: "suspended" contains "pen".
  return s == "ft" || s == "aet" || s == "pen" || s == "match finished";
}

bool SportsEvent::isPostponed() const {
  const std::string s = lowerStatus(status);
  // Fragments cover spelling variants, so "canc" finds both "canceled" and "cancelled"; the code
  // "pst" must be the whole status.
  return contains(s, "postp") || contains(s, "delay") || contains(s, "canc") ||
         contains(s, "aban") || s == "pst";
}

bool SportsEvent::hasScore() const {
  // Both sides are needed, and "0" is a score like any other since only the text's presence
  // counts.
  return homeScore && !homeScore->empty() && awayScore && !awayScore->empty();
}

std::optional<std::string> SportsEvent::minuteLabel() const {
  if (const auto text = fields::nonEmptyTrimmed(progress)) {
    // back() needs at least one character, which the test above provides; "67" becomes "67'" and
    // "67'" is not given a second apostrophe.
    return text->back() == '\'' ? *text : *text + "'";
  }
  const std::string s = status.value_or(std::string());
  // Without an apostrophe, digits are no minute: "1H" must not give "1'".
  if (!contains(s, "'")) return std::nullopt;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!isDigit(s[i])) continue;
    std::size_t end = i;
    while (end < s.size() && end - i < 3 && isDigit(s[end])) ++end;
    // The run is cut at three digits, so "120+1'" gives "120'". It holds at least the digit at i,
    // so the label is never a lone apostrophe.
    return s.substr(i, end - i) + "'";
  }
  return std::nullopt;
}

}  // namespace tarvio::sports
