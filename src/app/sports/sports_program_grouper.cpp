/*
 * Arranges a list of events into hours, and each hour into competitions. It sorts a copy, then
 * drops each event into the bucket for its hour label and league, creating buckets as they first
 * appear. Hours therefore keep the order of the sorted list, while the competitions in each hour
 * are sorted again afterwards. The labels and names serve only to find buckets; the result carries
 * just the events.
 */
#include "sports/sports_program_grouper.h"

#include <algorithm>
#include <utility>

#include <QDateTime>
#include <QString>

#include "sports/sports_sorting.h"
#include "sports/sports_world_cup.h"
#include "support/text/text_functions.h"

namespace tarvio::sports {

namespace {

// Events without a league share the "—" key, so they form one group per hour.
std::string leagueKey(const SportsEvent& event) {
  return event.league.empty() ? std::string("—") : event.league;
}

// One event of the World Cup is enough to set `hasWorldCup`, which moves the whole competition
// forward within its hour.
struct LeagueBucket {
  std::string name;
  std::vector<SportsEvent> events;
  bool hasWorldCup = false;
};

struct HourBucket {
  std::string label;
  std::vector<LeagueBucket> leagues;
};

}  // namespace

QDateTime SportsProgramGrouper::localClock(std::int64_t timestampMs) {
  return QDateTime::fromMSecsSinceEpoch(timestampMs, Qt::LocalTime);
}

// The early return for two or more characters also keeps the unsigned `2 - text.size()` from
// wrapping round. "7" becomes "07".
std::string SportsProgramGrouper::_padTwo(const std::string& text) {
  return text.size() >= 2 ? text : std::string(2 - text.size(), '0') + text;
}

// Time text and league are compared only when neither event has a timestamp. Two events with equal
// keys and equal timestamps rank as equal, as a strict ordering requires.
bool SportsProgramGrouper::_compareEvents(const SportsEvent& a, const SportsEvent& b) {
  const int keyA = SportsWorldCup::sortKey(a);
  const int keyB = SportsWorldCup::sortKey(b);
  if (keyA != keyB) return keyA < keyB;
  if (a.timestamp && b.timestamp) return *a.timestamp < *b.timestamp;
  if (a.timestamp) return true;
  if (b.timestamp) return false;
  const std::string timeA = a.time.value_or(std::string());
  const std::string timeB = b.time.value_or(std::string());
  if (timeA != timeB) return timeA < timeB;
  return a.league < b.league;
}

// The label holds no date, so the same hour on two days falls into one bucket.
std::string SportsProgramGrouper::_hourLabel(const SportsEvent& event) {
  if (event.timestamp) {
    // The viewer's own clock, also for a kick-off written in another zone.
    const int hour = localClock(*event.timestamp).time().hour();
    return _padTwo(std::to_string(hour)) + ":00";
  }
  const std::string time = support::text::trimmed(event.time.value_or(std::string()));
  if (time.empty()) return "—";
  // "9:30" gives "9", then "09:00". Without a colon `find` returns npos and the whole text is
  // used, so "21" gives "21:00".
  return _padTwo(time.substr(0, time.find(':'))) + ":00";
}

std::vector<SportsProgramHourGroup> SportsProgramGrouper::group(
    const std::vector<SportsEvent>& events, const support::Clock& clock) {
  if (events.empty()) return {};
  // The copy leaves the caller's list untouched and lets the loop below move events out of it.
  std::vector<SportsEvent> sorted = events;
  stableSortByPosition(sorted, _compareEvents);

  std::vector<HourBucket> hours;
  for (auto& event : sorted) {
    const std::string label = _hourLabel(event);
    auto hour = std::find_if(hours.begin(), hours.end(),
                             [&](const HourBucket& h) { return h.label == label; });
    // `insert` returns an iterator to the new bucket that is valid even if the vector had to
    // reallocate; the old end iterator would not be.
    if (hour == hours.end()) hour = hours.insert(hours.end(), HourBucket{label, {}});
    const std::string name = leagueKey(event);
    auto league = std::find_if(hour->leagues.begin(), hour->leagues.end(),
                               [&](const LeagueBucket& l) { return l.name == name; });
    if (league == hour->leagues.end()) {
      league = hour->leagues.insert(hour->leagues.end(), LeagueBucket{name, {}, false});
    }
    league->hasWorldCup = league->hasWorldCup || SportsWorldCup::isWorldCupEvent(event);
    // The move comes last, since the label, the league name and the World Cup test all read the
    // event before it.
    league->events.push_back(std::move(event));
  }

  // Asked once, so every group follows the same answer even if the period ends meanwhile.
  const bool window = SportsWorldCup::isHighlightPeriod(clock);
  std::vector<SportsProgramHourGroup> out;
  out.reserve(hours.size());
  for (auto& hour : hours) {
    // World Cup competitions lead, then names in byte order.
    std::stable_sort(hour.leagues.begin(), hour.leagues.end(),
                     [](const LeagueBucket& a, const LeagueBucket& b) {
                       if (a.hasWorldCup != b.hasWorldCup) return a.hasWorldCup;
                       return a.name < b.name;
                     });
    SportsProgramHourGroup group;
    group.leagueGroups.reserve(hour.leagues.size());
    for (auto& league : hour.leagues) {
      // Outside the highlight period the events keep the order of the first sort.
      if (window) {
        stableSortByPosition(league.events, SportsWorldCup::eventsFirstBefore);
      }
      group.leagueGroups.push_back(SportsProgramLeagueGroup{std::move(league.events)});
    }
    out.push_back(std::move(group));
  }
  return out;
}

}  // namespace tarvio::sports
