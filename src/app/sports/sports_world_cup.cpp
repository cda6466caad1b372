/*
 * Recognises World Cup leagues and events and puts them first in lists while the clock is inside
 * the highlight window. isWorldCupEvent feeds sortKey, which leads the order in eventsFirstBefore,
 * while the league lists go by id alone. The list functions check the window on each call and
 * leave the order as it was outside it; the recognition and comparison functions ignore the
 * window.
 */
#include "sports/sports_world_cup.h"

#include <algorithm>

#include <QDate>
#include <QTime>

#include "sports/sports_featured_competitions.h"
#include "sports/sports_sorting.h"

namespace tarvio::sports {

namespace {

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` holds `lowerPart` in any ASCII letter case. Without a lower-cased copy: sorts call this
// for every comparison.
bool contains(std::string_view text, std::string_view lowerPart) {
  if (lowerPart.size() > text.size()) return false;
  for (std::size_t at = 0; at + lowerPart.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < lowerPart.size() && foldAscii(text[at + i]) == lowerPart[i]) ++i;
    if (i == lowerPart.size()) return true;
  }
  return false;
}

}  // namespace

const SportsLeague& SportsWorldCup::league() {
  // Built once on first use and shared, so the returned reference stays valid between calls.
  static const SportsLeague worldCup{
      .id = kLeagueId, .name = "FIFA World Cup 2026", .sport = "Soccer", .country = "World"};
  return worldCup;
}

// Made on each call, so that they follow the process's time zone as it is now.
QDateTime SportsWorldCup::highlightStart() {
  return QDateTime(QDate(2026, 3, 1), QTime(0, 0, 0), Qt::LocalTime);
}

QDateTime SportsWorldCup::highlightEnd() {
  return QDateTime(QDate(2026, 7, 31), QTime(23, 59, 59), Qt::LocalTime);
}

bool SportsWorldCup::isHighlightPeriod(const support::Clock& clock) {
  // The division rounds down for times before 1970 too: -1 ms gives second -1, where plain
  // division would give 0.
  const std::int64_t now = clock.nowMs();
  // Whole seconds of local time: 23:59:59.500 is still the last second of the window.
  const std::int64_t nowSecond = now >= 0 ? now / 1000 : (now - 999) / 1000;
  return nowSecond >= highlightStart().toSecsSinceEpoch() &&
         nowSecond <= highlightEnd().toSecsSinceEpoch();
}

bool SportsWorldCup::isWorldCupLeague(const std::optional<std::string>& leagueId,
                                      std::string_view leagueName) {
  // Another id does not rule the league out; its name is still tested.
  if (leagueId && *leagueId == kLeagueId) return true;
  return contains(leagueName, "world cup") &&
         (contains(leagueName, "2026") || contains(leagueName, "fifa"));
}

bool SportsWorldCup::isWorldCupEvent(const SportsEvent& event) {
  if (isWorldCupLeague(event.leagueId, event.league)) return true;
  const std::string_view league = event.league;
  const std::string_view sport = event.sport;
  if (contains(league, "world cup") && contains(league, "2026")) return true;
  // Catches names without "cup": "FIFA World Championship" counts when the sport is soccer or
  // football.
  return (contains(sport, "soccer") || contains(sport, "football")) && contains(league, "fifa") &&
         contains(league, "world");
}

std::vector<SportsLeague> SportsWorldCup::competitionsFirst(std::vector<SportsLeague> list,
                                                            const support::Clock& clock) {
  if (!isHighlightPeriod(clock)) return list;
  std::vector<SportsLeague> out;
  // One more place for the league that is added when the list has none.
  out.reserve(list.size() + 1);
  for (const auto& entry : list) {
    if (entry.id == kLeagueId) out.push_back(entry);
  }
  if (out.empty()) out.push_back(league());
  // The first pass copies, so the list is still whole here; this pass moves, and reads each id
  // before its entry is moved from.
  for (auto& entry : list) {
    if (entry.id != kLeagueId) out.push_back(std::move(entry));
  }
  return out;
}

std::vector<SportsLeague> SportsWorldCup::standingsLeagues(const support::Clock& clock) {
  std::vector<SportsLeague> list = SportsFeaturedCompetitions::standings();
  if (!isHighlightPeriod(clock)) return list;
  const bool held = std::any_of(list.begin(), list.end(),
                                [](const SportsLeague& l) { return l.id == kLeagueId; });
  if (held) return competitionsFirst(std::move(list), clock);
  // With no World Cup entry the league goes in front and the rest keep their order.
  list.insert(list.begin(), league());
  return list;
}

int SportsWorldCup::sortKey(const SportsEvent& event) { return isWorldCupEvent(event) ? 0 : 1; }

// Does not look at the window itself; sortEventsFirst does so before using it. Two events of the
// same kind with the same time count as equal, so neither goes before the other.
bool SportsWorldCup::eventsFirstBefore(const SportsEvent& a, const SportsEvent& b) {
  const int keyA = sortKey(a);
  const int keyB = sortKey(b);
  if (keyA != keyB) return keyA < keyB;
  if (a.timestamp && b.timestamp) return *a.timestamp < *b.timestamp;
  return a.league < b.league;
}

std::vector<SportsEvent> SportsWorldCup::sortEventsFirst(std::vector<SportsEvent> events,
                                                         const support::Clock& clock) {
  if (events.empty() || !isHighlightPeriod(clock)) return events;
  stableSortByPosition(events, eventsFirstBefore);
  return events;
}

}  // namespace tarvio::sports
