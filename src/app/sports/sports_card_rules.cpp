/*
 * Turns a match, a channel match, a name or a window width into the texts, colours and sizes that
 * the cards show. The functions keep no state, so the same input gives the same look wherever a
 * card is drawn.
 */
#include "sports/sports_card_rules.h"

#include "sports/sports_event_display.h"
#include "support/text/text_functions.h"

namespace tarvio::sports {

namespace {

// `alpha` runs from 0 (clear) to 1 (opaque).
QColor withAlpha(const char* name, double alpha) {
  QColor c(name);
  c.setAlphaF(static_cast<float>(alpha));
  return c;
}

}  // namespace

// The live look stands after the switch, so it also answers for a state that has no case of its
// own. It is the one look that glows, and its text is the same in both languages.
SportsStatusBadgeLook SportsCardRules::statusBadge(const SportsEvent& event, bool romanian) {
  switch (resolveMatchDisplayState(event)) {
    case SportsMatchDisplayState::halfTime:
      return {romanian ? QStringLiteral("🟡 PAUZĂ") : QStringLiteral("🟡 HT"),
              withAlpha("#3D3428", 0.88), QColor("#D4B896"), false};
    case SportsMatchDisplayState::finished:
      return {romanian ? QStringLiteral("⚪ FINAL") : QStringLiteral("⚪ FT"),
              withAlpha("#2A3036", 0.88), QColor("#B0BEC5"), false};
    case SportsMatchDisplayState::postponed:
      return {romanian ? QStringLiteral("🔴 AMÂNAT") : QStringLiteral("🔴 POSTP"),
              withAlpha("#3A2838", 0.88), QColor("#CE93D8"), false};
    case SportsMatchDisplayState::live:
      break;
  }
  return {QStringLiteral("🟢 LIVE"), withAlpha("#1B3D24", 0.88), QColor("#81C784"), true};
}

QString SportsCardRules::scoreText(const SportsEvent& event) {
  // hasScore() guards the two dereferences below.
  if (!event.hasScore()) return QStringLiteral("—");
  return QString::fromStdString(*event.homeScore) + QStringLiteral(" - ") +
         QString::fromStdString(*event.awayScore);
}

bool SportsCardRules::tvBadgeShown(const std::optional<SportHubEventMatch>& match) {
  return match && match->showBadge();
}

QColor SportsCardRules::tvBadgeColor(const SportHubEventMatch& match) {
  // One sign is enough: a match with confidence 40 and two channels is still strong.
  const bool strong =
      match.topConfidence() >= 75 || match.hasEpgConfirmed() || match.channels.size() > 1;
  return withAlpha(strong ? "#1565C0" : "#455A64", 0.92);
}

QString SportsCardRules::initialOf(const std::string& name) {
  const QString trimmed = QString::fromStdString(name).trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("?");
  // A character outside the basic plane is two UTF-16 units.
  const int length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
  // Capitals come last, since upper-casing can lengthen the text: "ß" becomes "SS".
  return trimmed.left(length).toUpper();
}

QString SportsCardRules::pictureOf(const std::optional<std::string>& address) {
  // An absent address and a blank one both end as an empty string, so callers have one case to
  // test.
  if (!address) return {};
  return QString::fromStdString(support::text::trimmed(*address));
}

int SportsCardRules::gridColumns(double windowWidth) {
  return windowWidth >= kTwoColumnWidth ? 2 : 1;
}

int SportsCardRules::liveCardHeight(double windowWidth, bool anyBadge) {
  // The width limit itself counts as wide: at 720 a card with a badge is 300 high, at 719 it is
  // 292.
  if (windowWidth >= kWideWidth) return anyBadge ? 300 : 240;
  return anyBadge ? 292 : 212;
}

}  // namespace tarvio::sports
