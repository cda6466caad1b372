/*
 * Answers QML's card questions by passing them on to SportsCardRules, so both sides share one
 * rule.
 */
#include "sports/sports_hub_look.h"

#include "sports/sports_card_rules.h"

namespace tarvio::sports {

QString SportsHubLook::initialOf(const QString& name) {
  return SportsCardRules::initialOf(name.toStdString());
}

bool SportsHubLook::wide(double width) { return width >= SportsCardRules::kWideWidth; }

}  // namespace tarvio::sports
