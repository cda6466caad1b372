/*
 * Builds a league record from a JSON map and picks its large picture. Text fields go through the
 * shared field readers, so blank picture addresses become no value while country and season keep
 * their text as written.
 */
#include "sports/sports_league.h"

#include "sports/sports_json_fields.h"
#include "support/json/lenient.h"

namespace tarvio::sports {

namespace json = support::json;

std::optional<std::string> SportsLeague::_nonEmpty(const std::optional<std::string>& text) {
  return fields::nonEmptyTrimmed(text);
}

SportsLeague SportsLeague::fromJson(const json::Value& value) {
  json::requireObject(value, "SportsLeague");
  const json::Object map(value);
  SportsLeague league;
  league.id = json::textOf(json::firstPresent(map, "idLeague", "id"));
  league.name = json::firstPresentText(map, "strLeague", "name");
  league.sport = fields::textOrEmpty(map, "strSport");
  // The choice depends on presence, not content: a blank strBadge gives no badge and doesn't fall
  // back to strLeagueBadge.
  league.badge = map["strBadge"].isAbsent() ? fields::trimmedText(map, "strLeagueBadge")
                                            : fields::trimmedText(map, "strBadge");
  league.poster = fields::trimmedText(map, "strPoster");
  league.banner = fields::trimmedText(map, "strBanner");
  league.country = fields::rawText(map, "strCountry");
  league.currentSeason = fields::rawText(map, "strCurrentSeason");
  return league;
}

// Trims again, because the fields are public and may be filled without `fromJson`.
std::optional<std::string> SportsLeague::heroImage() const {
  if (auto image = _nonEmpty(poster)) return image;
  return _nonEmpty(banner);
}

}  // namespace tarvio::sports
