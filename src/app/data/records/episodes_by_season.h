#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "data/records/series_episode.h"

namespace tarvio::data {

// Episode lists by season number, in the order the seasons were first added; replacing a
// season's list keeps its place.
class EpisodesBySeason {
 public:
  using Entry = std::pair<std::int64_t, std::vector<SeriesEpisode>>;

  EpisodesBySeason() = default;
  EpisodesBySeason(std::initializer_list<Entry> entries);

  // The season's list, or null when the season has no entry.
  const std::vector<SeriesEpisode>* find(std::int64_t season) const;
  // Replaces the season's list in its place, or adds the season at the end.
  void set(std::int64_t season, std::vector<SeriesEpisode> episodes);
  // Appends to the season's list, adding the season at the end when it has no entry.
  void append(std::int64_t season, SeriesEpisode episode);
  // The list under `season`, or an empty list.
  const std::vector<SeriesEpisode>& episodes(std::int64_t season) const;

  bool empty() const { return m_entries.empty(); }
  std::size_t size() const { return m_entries.size(); }
  std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return m_entries.end(); }
  std::vector<Entry>& entries() { return m_entries; }

  bool operator==(const EpisodesBySeason&) const = default;

 private:
  std::vector<Entry> m_entries;
};

}  // namespace tarvio::data
