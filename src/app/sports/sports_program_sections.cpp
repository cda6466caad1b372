/*
 * Writes an event's kick-off clock and splits a day's events into those starting soon and the
 * rest. Nested hour and league groups are first unpacked into one flat list, so both entry points
 * share the same split. That split reads the clock once, so all events in a call are measured
 * against the same moment.
 */
#include "sports/sports_program_sections.h"

#include <QDateTime>

#include "sports/sports_world_cup.h"
#include "support/text/text_functions.h"

namespace tarvio::sports {

std::string SportsProgramSections::formatClock(const SportsEvent& event) {
  const std::string time = support::text::trimmed(event.time.value_or(std::string()));
  if (!time.empty()) {
    const auto first = time.find(':');
    // Text without a colon comes back trimmed but otherwise as written.
    if (first == std::string::npos) return time;
    const auto second = time.find(':', first + 1);
    const std::string hours = time.substr(0, first);
    // In "20:45:00" the colons stand at 2 and 5, so two characters from position 3 give "45"; in
    // "20:45" the rest of the text is taken.
    const std::string minutes = time.substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    return SportsProgramGrouper::_padTwo(hours) + ":" + SportsProgramGrouper::_padTwo(minutes);
  }
  if (event.timestamp) {
    // The viewer's own clock, also for a kick-off written in another zone.
    return SportsProgramGrouper::localClock(*event.timestamp)
        .toString(QStringLiteral("HH:mm"))
        .toStdString();
  }
  return "—";
}

std::vector<SportsProgramSectionGroup> SportsProgramSections::fromHourGroups(
    const std::vector<SportsProgramHourGroup>& hours, const support::Clock& clock) {
  std::vector<SportsEvent> flat;
  for (const auto& hour : hours) {
    for (const auto& league : hour.leagueGroups) {
      flat.insert(flat.end(), league.events.begin(), league.events.end());
    }
  }
  return fromEvents(flat, clock);
}

std::vector<SportsProgramSectionGroup> SportsProgramSections::fromEvents(
    const std::vector<SportsEvent>& events, const support::Clock& clock) {
  if (events.empty()) return {};
  const std::int64_t now = clock.nowMs();
  const std::int64_t soonEnd = now + kSoonWindowSeconds * 1000;
  std::vector<SportsEvent> soon;
  std::vector<SportsEvent> later;
  for (const auto& event : events) {
    // With now at 0, an event at 10,800,000 ms is soon, while one at 0, at 10,800,001 or without a
    // timestamp is later.
    const bool isSoon = event.timestamp && *event.timestamp > now && *event.timestamp <= soonEnd;
    (isSoon ? soon : later).push_back(event);
  }
  std::vector<SportsProgramSectionGroup> out;
  if (!soon.empty()) {
    out.push_back(
        {SportsProgramSection::soon, SportsWorldCup::sortEventsFirst(std::move(soon), clock)});
  }
  if (!later.empty()) {
    out.push_back(
        {SportsProgramSection::later, SportsWorldCup::sortEventsFirst(std::move(later), clock)});
  }
  return out;
}

}  // namespace tarvio::sports
