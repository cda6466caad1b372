#pragma once

#include <vector>

#include <QString>

namespace tarvio::home {

// What the cinematic home's lanes are built from, read from its providers on each change; a
// provider that is loading or failed gives its empty value.
struct CosmicHomeContent {
  struct GenreRow {
    QString title;
    int itemCount = 0;
    bool operator==(const GenreRow&) const = default;
  };

  int liveChannelCount = 0;
  // The last-activity model: its two heroes, and whether it is still loading or failed.
  bool hasSeriesHero = false;
  bool hasMovieHero = false;
  bool lastActivityLoading = false;
  bool lastActivityFailed = false;
  // The genre data: the recommendations row's items (-1 without the row), then the genre rows.
  int recommendationCount = -1;
  std::vector<GenreRow> genreRows;
  int recentlyAddedMovieCount = 0;
  int recentlyAddedSeriesCount = 0;
  // The top content; absent until its provider first answers.
  bool topContentKnown = false;
  int topMovieCount = 0;
  int topSeriesCount = 0;

  bool operator==(const CosmicHomeContent&) const = default;
};

}  // namespace tarvio::home
