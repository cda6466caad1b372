/*
 * Keeps episode lists in a flat vector of season and list pairs and finds a season by linear
 * search. Both set and append look the season up first and add a pair only when there is none, so
 * they never create a second pair for a season.
 */
#include "data/records/episodes_by_season.h"

#include <algorithm>

namespace tarvio::data {

namespace {

// The list under `season` in `entries` (const or not), or null.
template <class Entries>
auto* listIn(Entries& entries, std::int64_t season) {
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const auto& e) { return e.first == season; });
  return it == entries.end() ? nullptr : &it->second;
}

}  // namespace

// A season given twice keeps its first place but ends up with the last list, since set replaces.
EpisodesBySeason::EpisodesBySeason(std::initializer_list<Entry> entries) {
  for (const auto& [season, episodes] : entries) set(season, episodes);
}

// The pointer leads into m_entries, so adding a season may invalidate it.
const std::vector<SeriesEpisode>* EpisodesBySeason::find(std::int64_t season) const {
  return listIn(m_entries, season);
}

void EpisodesBySeason::set(std::int64_t season, std::vector<SeriesEpisode> episodes) {
  if (auto* list = listIn(m_entries, season)) {
    *list = std::move(episodes);
  } else {
    m_entries.emplace_back(season, std::move(episodes));
  }
}

void EpisodesBySeason::append(std::int64_t season, SeriesEpisode episode) {
  if (auto* list = listIn(m_entries, season)) {
    list->push_back(std::move(episode));
  } else {
    m_entries.emplace_back(season, std::vector<SeriesEpisode>{std::move(episode)});
  }
}

// The static empty list lets a missing season return a reference that outlives the call.
const std::vector<SeriesEpisode>& EpisodesBySeason::episodes(std::int64_t season) const {
  static const std::vector<SeriesEpisode> kNone;
  const auto* list = find(season);
  return list ? *list : kNone;
}

}  // namespace tarvio::data
