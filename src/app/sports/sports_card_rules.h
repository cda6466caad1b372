#pragma once

#include <optional>
#include <string>

#include <QColor>
#include <QString>

#include "sports/sport_hub_event_match.h"
#include "sports/sports_event.h"
#include "ui/strings/app_strings.h"

namespace tarvio::sports {

// The look of a match's status badge.
struct SportsStatusBadgeLook {
  QString text;
  QColor background;  // with its opacity
  QColor textColor;
  bool glow = false;
};

// The rules the hub's cards and badges share: texts, colours and the grid's measures.
class SportsCardRules {
 public:
  static constexpr int kWideWidth = 720;
  static constexpr int kTwoColumnWidth = 900;

  // "🟢 LIVE", "🟡 PAUZĂ" or "🟡 HT", "⚪ FINAL" or "⚪ FT", "🔴 AMÂNAT" or "🔴
  // POSTP".
  static SportsStatusBadgeLook statusBadge(const SportsEvent& event, bool romanian);
  // "<home> - <away>" with both scores, else "—".
  static QString scoreText(const SportsEvent& event);
  // The TV badge: shown only when the match shows its badge; blue at confidence 75, with a
  // guide-confirmed channel or with several channels, else slate.
  static bool tvBadgeShown(const std::optional<SportHubEventMatch>& match);
  static QColor tvBadgeColor(const SportHubEventMatch& match);
  // The initial tile's letter: the first character of the trimmed name in capitals, else "?".
  static QString initialOf(const std::string& name);
  // A picture address worth loading (not blank), else empty.
  static QString pictureOf(const std::optional<std::string>& address);

  static int gridColumns(double windowWidth);
  static int liveCardHeight(double windowWidth, bool anyBadge);
};

}  // namespace tarvio::sports
