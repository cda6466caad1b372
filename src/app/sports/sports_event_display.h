#pragma once

#include <optional>
#include <string>

#include "sports/sports_event.h"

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
// Words split at white space and joined by one space, each with a capital first letter and the
// rest lower case; short words already in capitals ("UCL", "A") stay as they are.
std::string _titleCaseWords(const std::string& text);

}  // namespace tarvio::sports
