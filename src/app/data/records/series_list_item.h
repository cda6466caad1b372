#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/json/value.h"
#include "support/json/writer.h"

namespace tarvio::data {

// One series as the panel lists it (get_series), also the series block of its information.
// The category name is given by repositories; the resume fields only by the continue-watching
// rows that show a series card (episode id, position in seconds, progress in percent, label).
struct SeriesListItem {
  std::int64_t num = 0;
  std::string name{};
  std::int64_t seriesId = 0;
  std::string cover{};  // poster address
  std::string plot{};
  std::string genre{};
  std::string rating{};
  std::string rating5based{};  // stays text, unlike VodStream's
  std::string categoryId{};
  std::vector<std::int64_t> categoryIds{};
  std::vector<std::string> backdropPath{};
  std::string youtubeTrailer{};
  std::string tmdb{};
  std::string cast{};
  std::string director{};
  std::string releaseDate{};      // releaseDate, else release_date
  std::int64_t lastModified = 0;  // last_modified, else added; the panel's time, unconverted
  std::optional<std::string> categoryName{};
  std::optional<std::int64_t> resumeEpisodeId{};
  std::optional<std::int64_t> resumePositionSecs{};
  std::optional<double> resumeProgressPct{};
  std::optional<std::string> resumeEpisodeLabel{};
  bool isAdult = false;

  static SeriesListItem fromJson(const support::json::Value& object);
  // Neither lastModified nor the resume fields are written: read back they are 0 and none.
  void toJson(support::json::Writer& writer) const;
  std::string toJson() const;
  // Each given argument replaces its field; everything else, lastModified included, is kept.
  SeriesListItem copyWith(std::optional<std::string> categoryName = {},
                          std::optional<std::int64_t> resumeEpisodeId = {},
                          std::optional<std::int64_t> resumePositionSecs = {},
                          std::optional<double> resumeProgressPct = {},
                          std::optional<std::string> resumeEpisodeLabel = {}) const;

  bool hasCover() const;
  // The first four characters of the release date.
  std::string yearLabel() const;

  bool operator==(const SeriesListItem&) const = default;
};

std::vector<SeriesListItem> seriesListFromJson(const support::json::Value& list);

}  // namespace tarvio::data
