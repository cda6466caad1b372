#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/intro_catalog_marker.h"
#include "data/records/intro_window.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The episode whose intro window is asked for; built with named fields so that none of the four
// numbers can take another's place.
struct IntroLookup {
  std::int64_t tmdbId = 0;
  std::int64_t season = 0;
  std::int64_t episodeNum = 0;    // 0 or less: the season-wide window only
  std::int64_t durationSecs = 0;  // the episode's length; 0 or less when unknown
};

// The local copy of the skip-intro catalogue: cache_intro_markers and the version in row 1 of
// intro_catalog_meta. Database errors reach the caller.
class IntroCatalogDao {
 public:
  explicit IntroCatalogDao(DatabaseHelper& helper,
                           const support::Clock& clock = support::Clock::system());

  // The catalogue version of the stored markers; 0 before the first replacement.
  QCoro::Task<std::int64_t> localVersion();
  // Replaces every marker by the enabled ones given, and the version, in one transaction: on
  // any failure (two enabled markers of one tmdb id, season and episode) the old markers and
  // version stay and the error reaches the caller.
  QCoro::Task<void> replaceAll(std::int64_t catalogVersion,
                               std::vector<IntroCatalogMarker> markers);
  // The window of an episode: its own enabled row first, else its season's. The end is kept
  // within [start + 1, durationSecs - 3] when the duration is known (above 0); an episode too
  // short for any window gets none. No database for a tmdb id or season below 1.
  QCoro::Task<std::optional<IntroWindow>> lookup(IntroLookup episode);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data
