/*
 * Reads one table line from a JSON object and writes its goal difference as signed text. Missing
 * counts stay empty instead of turning into zero, which lets the label tell an unknown difference
 * from a level one.
 */
#include "sports/sports_standing_row.h"

#include "sports/sports_json_fields.h"
#include "support/json/lenient.h"

namespace tarvio::sports {

namespace json = support::json;

std::optional<std::int64_t> SportsStandingRow::_int(const json::Value& value) {
  return fields::integerReading(value);
}

SportsStandingRow SportsStandingRow::fromJson(const json::Value& value) {
  json::requireObject(value, "SportsStandingRow");
  const json::Object map(value);
  SportsStandingRow row;
  // Rank alone falls back to 0; the counts below keep none.
  row.rank = _int(map["intRank"]).value_or(0);
  row.team = fields::textOrEmpty(map, "strTeam");
  row.teamId = fields::valueAsTrimmedText(map, "idTeam");
  // The second key is read only when the first is absent, so a present but blank strBadge does not
  // fall back to it.
  row.badge = map["strBadge"].isAbsent() ? fields::trimmedText(map, "strTeamBadge")
                                         : fields::trimmedText(map, "strBadge");
  row.group = fields::trimmedText(map, "strGroup");
  row.played = _int(map["intPlayed"]);
  row.win = _int(map["intWin"]);
  row.draw = _int(map["intDraw"]);
  row.loss = _int(map["intLoss"]);
  row.goalsFor = _int(map["intGoalsFor"]);
  row.goalsAgainst = _int(map["intGoalsAgainst"]);
  row.points = _int(map["intPoints"]);
  row.form = fields::trimmedText(map, "strForm");
  return row;
}

std::string SportsStandingRow::goalDifferenceLabel() const {
  if (!goalsFor || !goalsAgainst) return "—";
  const std::int64_t difference = *goalsFor - *goalsAgainst;
  // A negative number brings its own sign: 2 against 5 gives "-3", while 4 against 4 goes on to
  // "+0".
  if (difference < 0) return std::to_string(difference);
  // Appended, not "+" + text: GCC 12 at -O3 warns falsely of an overlapping copy for that form.
  std::string label = "+";
  label += std::to_string(difference);
  return label;
}

}  // namespace tarvio::sports
