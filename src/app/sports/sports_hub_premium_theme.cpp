/*
 * Computes the hub's text styles, competition colours and standings zones from fixed tables,
 * holding no state. Colours are chosen in layers: the functions ending in ForEvent look at the
 * league's name first and then fall back to the lookup by id, which tests for the World Cup before
 * its own table. liveCardDecoration combines the gradient and accent found that way and lowers
 * their opacities for a dimmed card. standingZoneAccent likewise only colours what standingZone
 * decides.
 */
#include "sports/sports_hub_premium_theme.h"

#include <algorithm>

#include "shell/paint_colours.h"
#include "sports/sports_world_cup.h"
#include "support/text/text_functions.h"

namespace tarvio::sports {

namespace {

using shell::withAlpha;

const QColor kGold(0xD4, 0xAF, 0x37);

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

SportsHubTextStyle style(double size, int weight, double lineHeight, double opacity) {
  return SportsHubTextStyle{
      .size = size, .weight = weight, .lineHeight = lineHeight, .opacity = opacity};
}

QList<QColor> colours(std::initializer_list<const char*> names) {
  QList<QColor> out;
  for (const char* name : names) out.append(QColor(QString::fromLatin1(name)));
  return out;
}

QList<QColor> muted(std::initializer_list<const char*> names) {
  QList<QColor> out = colours(names);
  for (QColor& c : out) c = SportsHubPremiumTheme::_mute(c);
  return out;
}

// Expects a name already in lower case, since the search is case-sensitive; callers pass it
// through lowerTrimmed. The words may stand anywhere in the name.
bool isRomanianLeagueName(const std::string& lower) {
  return contains(lower, "superliga") || contains(lower, "liga 1");
}

}  // namespace

QColor SportsHubTextStyle::color() const { return withAlpha(Qt::white, opacity); }

SportsHubTextStyle SportsHubPremiumTheme::teamLevel2(bool dimmed) {
  return style(13, 700, 1.15, dimmed ? 0.72 : 0.94);
}

SportsHubTextStyle SportsHubPremiumTheme::metaLevel3(double opacity) {
  return style(11, 500, 1.2, opacity);
}

SportsHubTextStyle SportsHubPremiumTheme::competitionTitle() { return style(14, 700, 1.15, 0.96); }

SportsHubTextStyle SportsHubPremiumTheme::scoreLevel1(double fontSize) {
  SportsHubTextStyle out = style(fontSize, 900, 1.0, 1.0);
  out.letterSpacing = 0.5;
  out.shadow = SportsHubShadow{.color = withAlpha(Qt::black, 0.35), .blur = 8};
  return out;
}

QColor SportsHubPremiumTheme::_mute(const QColor& c) {
  return shell::mixColours(QColor(0x0F, 0x14, 0x19), c, 0.55);
}

QList<QColor> SportsHubPremiumTheme::worldCupGradient() {
  return colours({"#0A2218", "#123D28", "#8B7340"});
}

QList<QColor> SportsHubPremiumTheme::leagueGradient(const std::optional<std::string>& leagueId) {
  if (SportsWorldCup::isWorldCupLeague(leagueId)) return worldCupGradient();
  // A missing id matches none of the ids below and ends at the neutral dark gradient.
  const std::string id = leagueId.value_or(std::string());
  if (id == "4328") return colours({"#2A0A4E", "#5B2EFF", "#00C2FF"});
  if (id == "4480") return colours({"#0A1035", "#1E3A8A", "#7C3AED"});
  if (id == "4335") return colours({"#3A0505", "#B91C1C", "#F97316"});
  if (id == "4332") return colours({"#061A2E", "#0E4D6E", "#14B8A6"});
  if (id == "4331") return colours({"#1A1408", "#7C2D12", "#F59E0B"});
  // This and the next two are pairs, not triples; code reading the gradient must allow for a
  // missing middle colour.
  if (id == "4370") return muted({"#1A0000", "#7F1D1D"});
  if (id == "4443") return muted({"#0D0D0D", "#374151"});
  if (id == "4460") return muted({"#0A1A28", "#0369A1"});
  return colours({"#101820", "#1A2332", "#243044"});
}

QList<QColor> SportsHubPremiumTheme::leagueGradientForEvent(
    const std::optional<std::string>& leagueId, const std::string& leagueName) {
  const std::string lower = support::text::lowerTrimmed(leagueName);
  // The name outranks the id: a league called "Romanian Cup" gets these colours whatever id it
  // carries.
  if (isRomanianLeagueName(lower) || contains(lower, "romanian")) {
    return muted({"#4A0A12", "#B91C1C", "#1E40AF"});
  }
  return leagueGradient(leagueId);
}

QColor SportsHubPremiumTheme::leagueAccent(const std::optional<std::string>& leagueId,
                                           bool worldCup) {
  // Either the caller's flag or the id is enough for gold.
  if (worldCup || SportsWorldCup::isWorldCupLeague(leagueId)) return kGold;
  const std::string id = leagueId.value_or(std::string());
  if (id == "4328") return QColor(0x00, 0xC2, 0xFF);
  if (id == "4480") return QColor(0x81, 0x8C, 0xF8);
  if (id == "4335") return QColor(0xF9, 0x73, 0x16);
  if (id == "4332") return QColor(0x2D, 0xD4, 0xBF);
  return QColor(0x64, 0xB5, 0xF6);
}

QColor SportsHubPremiumTheme::leagueAccentForEvent(const std::optional<std::string>& leagueId,
                                                   const std::string& leagueName, bool worldCup) {
  // The flag switches the name test off, so a World Cup card stays gold whatever its league is
  // called. Only the two league names count here; "romanian" alone leaves the accent to the id.
  if (!worldCup && isRomanianLeagueName(support::text::lowerTrimmed(leagueName))) {
    return QColor(0x60, 0xA5, 0xFA);
  }
  return leagueAccent(leagueId, worldCup);
}

SportsHubCardDecoration SportsHubPremiumTheme::liveCardDecoration(
    bool dimmed, const std::optional<std::string>& leagueId, const std::string& leagueName,
    bool worldCup) {
  // The flag settles the gradient without looking at id or name, as it does for the accent.
  const QList<QColor> base =
      worldCup ? worldCupGradient() : leagueGradientForEvent(leagueId, leagueName);
  const QColor accent = leagueAccentForEvent(leagueId, leagueName, worldCup);
  SportsHubCardDecoration out;
  // The card gets three colours even from a pair, whose last colour then serves twice. For league
  // 4370, undimmed, that is the first at 0.72, then the second at 0.62 and again at 0.55.
  out.background.colors = {
      withAlpha(base.front(), dimmed ? 0.42 : 0.72),
      withAlpha(base.size() > 2 ? base[1] : base.back(), dimmed ? 0.38 : 0.62),
      withAlpha(base.back(), dimmed ? 0.32 : 0.55),
  };
  out.borderColor = withAlpha(accent, dimmed ? 0.12 : 0.22);
  out.borderWidth = worldCup ? 1.5 : 1;
  out.radius = 16;
  out.shadow = SportsHubShadow{
      .color = withAlpha(Qt::black, dimmed ? 0.15 : 0.28), .offsetY = 4, .blur = 12};
  return out;
}

// A sheen laid out from top to bottom: faint white fades out by 35 % of the height, then the wash
// darkens to black at 0.42 on the lower edge.
SportsHubGradient SportsHubPremiumTheme::liveCardLightWash(bool worldCup) {
  return SportsHubGradient{
      .colors = {withAlpha(Qt::white, worldCup ? 0.06 : 0.04), QColor(Qt::transparent),
                 withAlpha(Qt::black, 0.42)},
      .stops = {0.0, 0.35, 1.0},
      .vertical = true,
  };
}

StandingZone SportsHubPremiumTheme::standingZone(const std::string& leagueId, int rank, int rows) {
  // The top ranks are tested before relegation, so in a very short table ranks 1 to 4 keep their
  // zones. In a table of four, rank 4 is ucl although the relegation limit works out as 2.
  if (rank == 1) return StandingZone::champion;
  if (rank >= 2 && rank <= 4) return StandingZone::ucl;
  int relegatedFrom = 0;
  if (leagueId == "4331") {
    // The first relegated rank. With 18 rows it is 16, and a shorter table gives up its last three
    // ranks: 16 rows start at 14.
    relegatedFrom = rows >= 18 ? 16 : rows - 2;
  } else {
    // The lower bound keeps the limit at 1 or above for tiny tables. The upper bound is raised to
    // 1 for an empty one, because std::clamp requires its low bound not to exceed the high one.
    relegatedFrom = rows >= 20 ? 18 : std::clamp(rows - 2, 1, std::max(rows, 1));
  }
  return rank < relegatedFrom ? StandingZone::normal : StandingZone::relegation;
}

QColor SportsHubPremiumTheme::standingZoneAccent(const std::string& leagueId, int rank, int rows) {
  switch (standingZone(leagueId, rank, rows)) {
    case StandingZone::champion:
      return kGold;
    case StandingZone::ucl:
      return QColor(0x4A, 0x90, 0xD9);
    case StandingZone::relegation:
      return QColor(0xE7, 0x4C, 0x3C);
    case StandingZone::normal:
      break;
  }
  return QColor(Qt::transparent);
}

}  // namespace tarvio::sports
