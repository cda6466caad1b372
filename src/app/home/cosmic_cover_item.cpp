/*
 * Gives the cover kinds one common set of answers, so callers need not look inside the variant.
 * Picture addresses pass through one trimming helper, which makes blank text count as none.
 * Identity uses only kind and id, so a renamed cover keeps it.
 */
#include "home/cosmic_cover_item.h"

#include <QString>

namespace tarvio::home {

namespace {

std::optional<std::string> trimmedOrNone(const std::string& text) {
  const QString trimmed = QString::fromStdString(text).trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed.toStdString();
}

}  // namespace

std::optional<std::string> coverImageUrl(const CosmicCoverItem& item) {
  if (const auto* movie = std::get_if<CosmicMovieCover>(&item)) {
    return trimmedOrNone(movie->movie.streamIcon);
  }
  if (const auto* live = std::get_if<CosmicLiveCover>(&item)) {
    return trimmedOrNone(live->stream.streamIcon);
  }
  const auto& series = std::get<CosmicSeriesCover>(item).series;
  // A blank cover falls through to the backdrops. Only the first one is tried: if it is blank the
  // result is none, whatever follows it.
  if (auto cover = trimmedOrNone(series.cover)) return cover;
  if (series.backdropPath.empty()) return std::nullopt;
  return trimmedOrNone(series.backdropPath.front());
}

std::string coverTitle(const CosmicCoverItem& item) {
  return std::visit(
      [](const auto& cover) -> std::string {
        using T = std::decay_t<decltype(cover)>;
        if constexpr (std::is_same_v<T, CosmicMovieCover>) return cover.movie.name;
        if constexpr (std::is_same_v<T, CosmicSeriesCover>) return cover.series.name;
        if constexpr (std::is_same_v<T, CosmicLiveCover>) return cover.stream.name;
      },
      item);
}

std::string coverIdentity(const CosmicCoverItem& item) {
  if (const auto* movie = std::get_if<CosmicMovieCover>(&item)) {
    // The prefix keeps equal ids of different kinds apart: "movie:7" and "series:7" are two
    // covers.
    return "movie:" + std::to_string(movie->movie.streamId);
  }
  if (const auto* series = std::get_if<CosmicSeriesCover>(&item)) {
    return "series:" + std::to_string(series->series.seriesId);
  }
  return "live:" + std::to_string(std::get<CosmicLiveCover>(item).stream.streamId);
}

std::optional<int> cardRankFromTrending(std::optional<int> zeroBasedRank) {
  // Ranks 0, 1 and 2 become 1, 2 and 3; 3, -1 or no rank gives none.
  if (!zeroBasedRank || *zeroBasedRank < 0 || *zeroBasedRank > 2) return std::nullopt;
  return *zeroBasedRank + 1;
}

}  // namespace tarvio::home
