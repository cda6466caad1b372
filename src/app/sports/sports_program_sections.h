#pragma once

#include <string>
#include <vector>

#include "sports/sports_event.h"
#include "sports/sports_program_grouper.h"
#include "support/time/clock.h"

namespace tarvio::sports {

enum class SportsProgramSection { soon, later };

struct SportsProgramSectionGroup {
  SportsProgramSection section = SportsProgramSection::soon;
  std::vector<SportsEvent> events{};
};

// Today's programme split into what starts within three hours and everything else.
class SportsProgramSections {
 public:
  // How far ahead "soon" reaches, in seconds.
  static constexpr std::int64_t kSoonWindowSeconds = 10800;

  // The kick-off clock "HH:MM": from the time text (seconds dropped), else the timestamp in
  // local time; "—" without either.
  static std::string formatClock(const SportsEvent& event);
  // The events of the hour groups in order, through fromEvents.
  static std::vector<SportsProgramSectionGroup> fromHourGroups(
      const std::vector<SportsProgramHourGroup>& hours,
      const support::Clock& clock = support::Clock::system());
  // "soon": a timestamp after now and at most three hours ahead; "later": every other event.
  // Each non-empty group in that order, World Cup first within its window.
  static std::vector<SportsProgramSectionGroup> fromEvents(
      const std::vector<SportsEvent>& events,
      const support::Clock& clock = support::Clock::system());
};

}  // namespace tarvio::sports
