#pragma once

#include <cstdint>
#include <string>

namespace tarvio::data {

// One recently watched series episode (a "series" row of recent_content).
struct RecentSeriesEntry {
  std::int64_t seriesId = 0;
  std::int64_t contentId = 0;  // the episode id
  std::string title{};         // series name, a blank and the episode label
  std::string posterUrl{};
  std::int64_t seasonNumber = 0;
  std::int64_t episodeNumber = 0;
  std::string containerExtension = "mkv";

  bool operator==(const RecentSeriesEntry&) const = default;
};

}  // namespace tarvio::data
