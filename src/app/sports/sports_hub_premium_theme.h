#pragma once

#include <optional>
#include <string>

#include <QColor>
#include <QList>
#include <QObject>

namespace tarvio::sports {

// One drop shadow; a transparent colour means none.
struct SportsHubShadow {
  Q_GADGET
  Q_PROPERTY(QColor color MEMBER color)
  Q_PROPERTY(double offsetX MEMBER offsetX)
  Q_PROPERTY(double offsetY MEMBER offsetY)
  Q_PROPERTY(double blur MEMBER blur)

 public:
  QColor color = Qt::transparent;  // with its opacity
  double offsetX = 0;
  double offsetY = 0;
  double blur = 0;

  bool operator==(const SportsHubShadow&) const = default;
};

// A text look of the hub: white at an opacity.
struct SportsHubTextStyle {
  Q_GADGET
  Q_PROPERTY(double size MEMBER size)
  Q_PROPERTY(int weight MEMBER weight)
  Q_PROPERTY(double lineHeight MEMBER lineHeight)
  Q_PROPERTY(double opacity MEMBER opacity)
  Q_PROPERTY(double letterSpacing MEMBER letterSpacing)
  Q_PROPERTY(SportsHubShadow shadow MEMBER shadow)
  Q_PROPERTY(QColor color READ color)

 public:
  double size = 0;
  int weight = 400;
  double lineHeight = 1;  // a multiple of the size
  double opacity = 1;
  double letterSpacing = 0;
  SportsHubShadow shadow{};

  // White at the style's opacity.
  QColor color() const;
  bool operator==(const SportsHubTextStyle&) const = default;
};

// A linear gradient: its colours (with their opacities) at the stops (evenly spread when there
// are none), top left to bottom right, or top to bottom when vertical.
struct SportsHubGradient {
  Q_GADGET
  Q_PROPERTY(QList<QColor> colors MEMBER colors)
  Q_PROPERTY(QList<double> stops MEMBER stops)
  Q_PROPERTY(bool vertical MEMBER vertical)

 public:
  QList<QColor> colors{};
  QList<double> stops{};
  bool vertical = false;

  bool operator==(const SportsHubGradient&) const = default;
};

// The background, border and shadow of a live-match card.
struct SportsHubCardDecoration {
  Q_GADGET
  Q_PROPERTY(SportsHubGradient background MEMBER background)
  Q_PROPERTY(QColor borderColor MEMBER borderColor)
  Q_PROPERTY(double borderWidth MEMBER borderWidth)
  Q_PROPERTY(double radius MEMBER radius)
  Q_PROPERTY(SportsHubShadow shadow MEMBER shadow)

 public:
  SportsHubGradient background{};
  QColor borderColor{};
  double borderWidth = 1;
  double radius = 16;
  SportsHubShadow shadow{};
};

// The zone of a standings row.
enum class StandingZone { champion, ucl, relegation, normal };

// The hub's own look, whatever the application theme: white text, a gradient and an accent per
// competition, gold for the World Cup, standings rows coloured by zone.
class SportsHubPremiumTheme {
 public:
  static SportsHubTextStyle teamLevel2(bool dimmed = false);
  static SportsHubTextStyle metaLevel3(double opacity);
  static SportsHubTextStyle competitionTitle();
  static SportsHubTextStyle scoreLevel1(double fontSize);

  // The World Cup's three colours, also used directly by tiles.
  static QList<QColor> worldCupGradient();
  // Two or three opaque colours.
  static QList<QColor> leagueGradient(const std::optional<std::string>& leagueId);
  // A Romanian competition (by name) first, else leagueGradient.
  static QList<QColor> leagueGradientForEvent(const std::optional<std::string>& leagueId,
                                              const std::string& leagueName);
  static QColor leagueAccent(const std::optional<std::string>& leagueId, bool worldCup);
  static QColor leagueAccentForEvent(const std::optional<std::string>& leagueId,
                                     const std::string& leagueName, bool worldCup);
  // A dimmed card (an event not live) keeps its colours at lower opacities.
  static SportsHubCardDecoration liveCardDecoration(bool dimmed,
                                                    const std::optional<std::string>& leagueId,
                                                    const std::string& leagueName, bool worldCup);
  static SportsHubGradient liveCardLightWash(bool worldCup);

  static StandingZone standingZone(const std::string& leagueId, int rank, int rows);
  // Transparent for a normal row.
  static QColor standingZoneAccent(const std::string& leagueId, int rank, int rows);

  // The colour 55 % of the way from the hub's dark base #0F1419 towards `c`.
  static QColor _mute(const QColor& c);
};

}  // namespace tarvio::sports
