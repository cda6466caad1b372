#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "sports/sport_hub_event_match.h"
#include "sports/sports_event.h"
#include "ui/strings/app_strings.h"

namespace tarvio::sports {

// What a match's status badge shows.
enum class SportsMatchDisplayState { live, halfTime, finished, postponed };

// Postponed, finished, half time, live, in that order of precedence; an unknown or absent
// status shows as live.
SportsMatchDisplayState resolveMatchDisplayState(const SportsEvent& event);
// The round line, else "LIVE" for a live match; none otherwise.
std::optional<std::string> matchContextSubline(const SportsEvent& event, bool romanianUi);
// The round in title case; a bare number as "Etapa N" in a Romanian UI, "Round N" otherwise.
std::optional<std::string> formatRoundLabel(const SportsEvent& event, bool romanianUi);
// "Confirmed in the guide" for a channel its programme confirms, "possibly available" otherwise.
QString channelMatchStatusLabel(const SportHubChannelMatch& match, const ui::AppStrings& strings);
// The programme on air, trimmed; without one, the match reason of the league ("<league> LIVE").
QString channelEpgTitle(const SportHubChannelMatch& match, const ui::AppStrings& strings,
                        const QString& leagueName);
// For an event match that shows its badge, a line per channel of the first four: "1. <name>",
// with " — <programme on air>" when there is one; lines of three characters or fewer dropped.
std::vector<std::string> channelPreviewLines(const SportHubEventMatch& match);
// Words split at white space and joined by one space, each with a capital first letter and the
// rest lower case; short words already in capitals ("UCL", "A") stay as they are.
std::string _titleCaseWords(const std::string& text);

}  // namespace tarvio::sports
