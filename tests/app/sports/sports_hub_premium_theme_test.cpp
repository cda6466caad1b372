/*
 * Pins the look of the sports hub: league gradients and accents, the decoration of live cards,
 * text styles and the zones of a standings table. The theme functions are static and are called
 * directly with a league id, a name or flags, so no window or fixture is needed. Colours are
 * compared as upper-case hex names, which leave out opacity; opacity is checked separately with a
 * small tolerance. Gradients and accents are chosen by separate rules, so a league may have its
 * own gradient and still get the default accent.
 */
#include "sports/sports_hub_premium_theme.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tarvio::sports;

namespace {

// QColor::name() gives lower-case #rrggbb, so it is raised to match the literals in the tests. Two
// colours that differ only in alpha look equal here.
std::vector<std::string> names(const QList<QColor>& colours) {
  std::vector<std::string> out;
  for (const QColor& c : colours) out.push_back(c.name().toUpper().toStdString());
  return out;
}

// Expected values go through the theme's own muting, so the cases using this check which base
// colours are picked and that they are muted. The arithmetic has its own test below.
std::string muted(const char* name) {
  return SportsHubPremiumTheme::_mute(QColor(name)).name().toUpper().toStdString();
}

}  // namespace

TEST(SportsHubPremiumTheme, MutingKeepsPartOfTheDarkBase) {
  // The dark base mixed with itself stays the same, whatever the share.
  EXPECT_EQ(muted("#0F1419"), "#0F1419");
  // 0x0F + (0xFF - 0x0F) * 0.55 = 147.5, 0x14 + (0 - 0x14) * 0.55 = 9, 0x19 * 0.45 = 11.25
  const QColor c = SportsHubPremiumTheme::_mute(QColor("#FF0000"));
  EXPECT_NEAR(c.red(), 147.5, 1);
  EXPECT_NEAR(c.green(), 9, 1);
  // Channels are whole numbers, so the tolerance of 1 accepts 11.25 whether it is rounded or cut.
  EXPECT_NEAR(c.blue(), 11.25, 1);
  EXPECT_EQ(c.alpha(), 255);
}

// Covers leagues with their own three colours, leagues with two muted colours, and the fallback
// shared by an unknown id and no id. League 4331 has its own gradient but the fallback accent
// #64B5F6.
TEST(SportsHubPremiumTheme, LeagueGradientsAndAccents) {
  struct Case {
    std::optional<std::string> id;
    std::vector<std::string> gradient;
    const char* accent;
  };
  const Case cases[] = {
      {"4429", {"#0A2218", "#123D28", "#8B7340"}, "#D4AF37"},
      {"4328", {"#2A0A4E", "#5B2EFF", "#00C2FF"}, "#00C2FF"},
      {"4480", {"#0A1035", "#1E3A8A", "#7C3AED"}, "#818CF8"},
      {"4335", {"#3A0505", "#B91C1C", "#F97316"}, "#F97316"},
      {"4332", {"#061A2E", "#0E4D6E", "#14B8A6"}, "#2DD4BF"},
      {"4331", {"#1A1408", "#7C2D12", "#F59E0B"}, "#64B5F6"},
      {"4370", {muted("#1A0000"), muted("#7F1D1D")}, "#64B5F6"},
      {"4443", {muted("#0D0D0D"), muted("#374151")}, "#64B5F6"},
      {"4460", {muted("#0A1A28"), muted("#0369A1")}, "#64B5F6"},
      {"1234", {"#101820", "#1A2332", "#243044"}, "#64B5F6"},
      {std::nullopt, {"#101820", "#1A2332", "#243044"}, "#64B5F6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id.value_or("(none)"));
    EXPECT_EQ(names(SportsHubPremiumTheme::leagueGradient(c.id)), c.gradient);
    EXPECT_EQ(SportsHubPremiumTheme::leagueAccent(c.id, false).name().toUpper(), c.accent);
  }
  // The flag outranks the id: league 4328 gets gold instead of its own #00C2FF.
  EXPECT_EQ(SportsHubPremiumTheme::leagueAccent("4328", true).name().toUpper(), "#D4AF37");
}

// For events the competition's name can override what the id would give. When the name does not
// match, as with "Premier League", the gradient is the one for the id.
TEST(SportsHubPremiumTheme, RomanianCompetitionsByName) {
  const std::vector<std::string> romanian = {muted("#4A0A12"), muted("#B91C1C"), muted("#1E40AF")};
  EXPECT_EQ(names(SportsHubPremiumTheme::leagueGradientForEvent("4691", "Romania LIGA 1")),
            romanian);
  EXPECT_EQ(
      SportsHubPremiumTheme::leagueAccentForEvent("4691", "Romania LIGA 1", false).name().toUpper(),
      "#60A5FA");
  // The flag wins here as well, ahead of both name and id.
  EXPECT_EQ(SportsHubPremiumTheme::leagueAccentForEvent("4691", "Superliga", true).name().toUpper(),
            "#D4AF37");
  // "Romanian" alone changes the gradient but not the accent.
  EXPECT_EQ(names(SportsHubPremiumTheme::leagueGradientForEvent("4332", "Romanian Cup")), romanian);
  EXPECT_EQ(
      SportsHubPremiumTheme::leagueAccentForEvent("4332", "Romanian Cup", false).name().toUpper(),
      "#2DD4BF");
  EXPECT_EQ(names(SportsHubPremiumTheme::leagueGradientForEvent("4328", "Premier League")),
            names(SportsHubPremiumTheme::leagueGradient("4328")));
}

// The first flag selects the gold World Cup look and the last one dims the card. Opacity is
// compared within 0.005, a little more than one step of an 8-bit alpha, 1 / 255 or about 0.004.
TEST(SportsHubPremiumTheme, LiveCardDecorationAndWash) {
  const auto live =
      SportsHubPremiumTheme::liveCardDecoration(false, "4328", "Premier League", false);
  // Stops the test before the indexed reads below if a stop is missing.
  ASSERT_EQ(live.background.colors.size(), 3);
  EXPECT_EQ(live.background.colors[0].name().toUpper(), "#2A0A4E");
  EXPECT_NEAR(live.background.colors[0].alphaF(), 0.72, 0.005);
  EXPECT_EQ(live.background.colors[1].name().toUpper(), "#5B2EFF");
  EXPECT_NEAR(live.background.colors[1].alphaF(), 0.62, 0.005);
  EXPECT_NEAR(live.background.colors[2].alphaF(), 0.55, 0.005);
  EXPECT_FALSE(live.background.vertical);
  // The border takes the league's accent at low opacity, not a colour of the gradient.
  EXPECT_EQ(live.borderColor.name().toUpper(), "#00C2FF");
  EXPECT_NEAR(live.borderColor.alphaF(), 0.22, 0.005);
  EXPECT_EQ(live.borderWidth, 1);
  EXPECT_EQ(live.radius, 16);
  EXPECT_NEAR(live.shadow.color.alphaF(), 0.28, 0.005);
  EXPECT_EQ(live.shadow.offsetY, 4);
  EXPECT_EQ(live.shadow.blur, 12);

  // A dimmed World Cup card: the gold gradient at the lower opacities, still 1.5 wide.
  const auto dimmed = SportsHubPremiumTheme::liveCardDecoration(true, "4328", "", true);
  // League 4328 would start with #2A0A4E; the World Cup flag replaces it with the first colour
  // listed for 4429.
  EXPECT_EQ(dimmed.background.colors[0].name().toUpper(), "#0A2218");
  EXPECT_NEAR(dimmed.background.colors[0].alphaF(), 0.42, 0.005);
  EXPECT_NEAR(dimmed.background.colors[1].alphaF(), 0.38, 0.005);
  EXPECT_NEAR(dimmed.background.colors[2].alphaF(), 0.32, 0.005);
  EXPECT_EQ(dimmed.borderColor.name().toUpper(), "#D4AF37");
  EXPECT_NEAR(dimmed.borderColor.alphaF(), 0.12, 0.005);
  // The width follows the World Cup flag alone; dimming lowers the opacities and leaves it at 1.5.
  EXPECT_EQ(dimmed.borderWidth, 1.5);
  EXPECT_NEAR(dimmed.shadow.color.alphaF(), 0.15, 0.005);

  // A two-colour base: the middle stop takes the last colour.
  const auto f1 = SportsHubPremiumTheme::liveCardDecoration(false, "4370", "Formula 1", false);
  // The decoration needs three stops, so a base of two colours repeats its last one. Comparing
  // names ignores that the two stops may differ in opacity.
  EXPECT_EQ(f1.background.colors[1].name(), f1.background.colors[2].name());

  const auto wash = SportsHubPremiumTheme::liveCardLightWash(true);
  EXPECT_TRUE(wash.vertical);
  // The wash fades from a faint top to fully clear at 35 % of the height, then grows to 0.42 at
  // the bottom. The flag changes the top: 0.06 when set, 0.04 when not.
  EXPECT_EQ(wash.stops, (QList<double>{0.0, 0.35, 1.0}));
  EXPECT_NEAR(wash.colors[0].alphaF(), 0.06, 0.005);
  EXPECT_EQ(wash.colors[1].alpha(), 0);
  EXPECT_NEAR(wash.colors[2].alphaF(), 0.42, 0.005);
  EXPECT_NEAR(SportsHubPremiumTheme::liveCardLightWash(false).colors[0].alphaF(), 0.04, 0.005);
}

TEST(SportsHubPremiumTheme, TextStyles) {
  const auto team = SportsHubPremiumTheme::teamLevel2();
  EXPECT_EQ(team.size, 13);
  EXPECT_EQ(team.weight, 700);
  EXPECT_EQ(team.lineHeight, 1.15);
  EXPECT_EQ(team.opacity, 0.94);
  // The flag lowers only the opacity checked here, from 0.94 to 0.72.
  EXPECT_EQ(SportsHubPremiumTheme::teamLevel2(true).opacity, 0.72);
  const auto meta = SportsHubPremiumTheme::metaLevel3(0.6);
  EXPECT_EQ(meta.size, 11);
  EXPECT_EQ(meta.weight, 500);
  EXPECT_EQ(meta.lineHeight, 1.2);
  // The opacity passed in ends up as the alpha of a white text colour.
  EXPECT_NEAR(meta.color().alphaF(), 0.6, 0.005);
  EXPECT_EQ(meta.color().name(), "#ffffff");
  EXPECT_EQ(SportsHubPremiumTheme::competitionTitle().opacity, 0.96);
  const auto score = SportsHubPremiumTheme::scoreLevel1(40);
  EXPECT_EQ(score.size, 40);
  EXPECT_EQ(score.weight, 900);
  EXPECT_EQ(score.letterSpacing, 0.5);
  EXPECT_EQ(score.lineHeight, 1.0);
  EXPECT_EQ(score.shadow.color.name(), "#000000");
  EXPECT_NEAR(score.shadow.color.alphaF(), 0.35, 0.005);
  EXPECT_EQ(score.shadow.blur, 8);
  // A style without a shadow still has the shadow field, with a fully transparent colour.
  EXPECT_EQ(team.shadow.color.alpha(), 0);  // no shadow
}

TEST(SportsHubPremiumTheme, StandingZones) {
  struct Case {
    const char* league;
    int rows;
    std::vector<StandingZone> zones;  // rank 1 first
  };
  // Builds the expected zones of a table, relegatedFrom being the first rank that goes down. The
  // order of the tests matters: the top four places are settled before relegation is considered.
  // For 20 rows from 18, ranks 5 to 17 are normal and 18 to 20 are relegated.
  const auto zones = [](int rows, int relegatedFrom) {
    std::vector<StandingZone> out;
    for (int rank = 1; rank <= rows; ++rank) {
      out.push_back(rank == 1               ? StandingZone::champion
                    : rank <= 4             ? StandingZone::ucl
                    : rank >= relegatedFrom ? StandingZone::relegation
                                            : StandingZone::normal);
    }
    return out;
  };
  // Relegation usually covers the last three rows, as in 10 rows from 8 or 12 rows from 10. The
  // 24-row table starts at 18 and so marks seven. With only 3 rows the top places win and nobody
  // is relegated.
  const Case cases[] = {
      {"4328", 20, zones(20, 18)},
      {"4331", 18, zones(18, 16)},
      {"4335", 24, zones(24, 18)},
      {"4332", 10, zones(10, 8)},
      {"4328", 3, {StandingZone::champion, StandingZone::ucl, StandingZone::ucl}},
      {"4331", 12, zones(12, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.league) + " / " + std::to_string(c.rows));
    for (int rank = 1; rank <= c.rows; ++rank) {
      SCOPED_TRACE(rank);
      // Ranks start at 1 and the vector at 0, hence the shift.
      EXPECT_EQ(SportsHubPremiumTheme::standingZone(c.league, rank, c.rows), c.zones[rank - 1]);
    }
  }
  EXPECT_EQ(SportsHubPremiumTheme::standingZoneAccent("4328", 1, 20).name().toUpper(), "#D4AF37");
  EXPECT_EQ(SportsHubPremiumTheme::standingZoneAccent("4328", 3, 20).name().toUpper(), "#4A90D9");
  EXPECT_EQ(SportsHubPremiumTheme::standingZoneAccent("4328", 19, 20).name().toUpper(), "#E74C3C");
  // A middle rank has no accent, expressed as a fully transparent colour, so a caller can paint it
  // without a special case.
  EXPECT_EQ(SportsHubPremiumTheme::standingZoneAccent("4328", 10, 20).alpha(), 0);
}
