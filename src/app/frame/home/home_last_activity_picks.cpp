/*
 * Turns the watch history into at most one series card and one movie card. seriesPick() and
 * moviePick() are the entry points: each fetches a list, walks it in order to the first entry that
 * passes the adult check, then builds the card from that entry. Series have a second source, the
 * recently watched list, while movies have one. Exceptions from the repositories are caught and
 * logged here, so a failed backdrop or progress read costs the card that detail and not the whole
 * pick.
 */
#include "frame/home/home_last_activity_picks.h"

#include <exception>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>

#include "data/parental/adult_content_detector.h"
#include "data/parental/home_activity_adult_filter.h"
#include "frame/common/frame_log.h"
#include "support/log/redact.h"
#include "support/text/text_functions.h"

namespace tarvio::frame {

namespace {

// Call it only from inside a catch block: the bare throw raises the current exception again to
// reach its text, and without one the program would terminate. The text is redacted before it is
// logged.
void logFailure(const char* step) {
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& error) {
    what = error.what();
  } catch (...) {
  }
  qCWarning(lcHomeLastActivity, "%s failed: %s", step, support::log::redact(what).c_str());
}

// Text of blanks alone counts as none, so a card never carries an empty backdrop address.
std::optional<std::string> nonBlank(std::optional<std::string> text) {
  if (!text) return std::nullopt;
  auto value = support::text::trimmed(*text);
  if (value.empty()) return std::nullopt;
  return value;
}

// The first entry whose series is not adult; a series not in the cache is not.
template <class Entry>
QCoro::Task<std::optional<Entry>> firstOfNonAdultSeries(
    std::shared_ptr<catalogue::SeriesRepository> repository, std::vector<Entry> entries) {
  for (const auto& entry : entries) {
    // Starts as true so that a check that throws leaves the entry marked as adult and the loop
    // moves on to the next one.
    bool adult = true;
    try {
      adult = co_await repository->isAdultSeriesForHome(entry.seriesId);
    } catch (...) {
      logFailure("isAdultSeriesForHome");
    }
    if (!adult) co_return entry;
  }
  co_return std::nullopt;
}

}  // namespace

QCoro::Task<std::optional<data::EpisodeContinueEntry>> HomeLastActivityPicks::firstNonAdultEpisode(
    Series repository, std::vector<data::EpisodeContinueEntry> entries) {
  // The arguments are moved into the coroutine's own parameters, which keep the repository and the
  // list alive while it is suspended.
  return firstOfNonAdultSeries(std::move(repository), std::move(entries));
}

QCoro::Task<std::optional<data::RecentSeriesEntry>>
HomeLastActivityPicks::firstNonAdultRecentSeries(Series repository,
                                                 std::vector<data::RecentSeriesEntry> entries) {
  return firstOfNonAdultSeries(std::move(repository), std::move(entries));
}

QCoro::Task<std::optional<data::ContinueWatchingEntry>>
HomeLastActivityPicks::firstNonAdultMovieEntry(Movies repository,
                                               std::vector<data::ContinueWatchingEntry> entries) {
  for (const auto& entry : entries) {
    const auto title = support::text::trimmed(entry.title);
    // The title check needs no repository call, so it goes first; an entry without a title is
    // judged by the repository alone.
    if (!title.empty() && data::AdultContentDetector::isAdultText(title)) continue;
    bool adult = true;
    try {
      adult = co_await repository->isAdultMovieForHome(entry.contentId);
    } catch (...) {
      logFailure("isAdultMovieForHome");
    }
    if (!adult) co_return entry;
  }
  co_return std::nullopt;
}

QCoro::Task<HomeHeroContinueModel> HomeLastActivityPicks::seriesHeroFromEntry(
    Series repository, data::EpisodeContinueEntry entry) {
  std::optional<std::string> backdrop;
  try {
    backdrop = nonBlank(co_await repository->getSeriesBackdrop(entry.seriesId));
  } catch (...) {
    logFailure("getSeriesBackdrop");
  }
  HomeHeroContinueModel hero;
  hero.kind = HomeHeroKind::series;
  // Copied before the entry is moved into the hero on the next line.
  hero.posterUrl = entry.posterUrl;
  hero.episode = std::move(entry);
  hero.backdropUrl = std::move(backdrop);
  co_return hero;
}

QCoro::Task<std::optional<HomeHeroContinueModel>> HomeLastActivityPicks::movieHeroFromEntry(
    Movies repository, data::ContinueWatchingEntry entry) {
  std::optional<data::VodStream> cached;
  try {
    cached = co_await repository->resolveCachedMovie(entry.contentId);
  } catch (...) {
    logFailure("resolveCachedMovie");
  }
  // The cached record wins; both a miss and a failed lookup fall back to what the history entry
  // itself holds.
  data::VodStream movie = cached ? *cached : entry.toVodStream();
  // The record that will be shown is checked once more, since it may differ from the entry that
  // passed before. A hit here ends moviePick() with none; later entries are not tried.
  if (data::HomeActivityAdultFilter::isAdultVod(movie)) co_return std::nullopt;

  double progress = 0.0;
  try {
    // Progress stays at 0.0 when nothing is saved or the read fails.
    const auto saved = co_await repository->getContinueProgress(movie.streamId);
    if (saved) progress = saved->progressPct;
  } catch (...) {
    logFailure("getContinueProgress");
  }
  std::optional<std::string> backdrop;
  try {
    backdrop = nonBlank(co_await repository->getMovieBackdrop(movie.streamId));
  } catch (...) {
    logFailure("getMovieBackdrop");
  }
  HomeHeroContinueModel hero;
  hero.kind = HomeHeroKind::movie;
  // The poster has to be taken before the movie is moved away below; the entry's poster stands in
  // when the movie has no icon.
  hero.posterUrl = movie.streamIcon.empty() ? entry.posterUrl : movie.streamIcon;
  hero.movie = std::move(movie);
  hero.backdropUrl = std::move(backdrop);
  hero.movieProgress = progress;
  co_return hero;
}

data::EpisodeContinueEntry HomeLastActivityPicks::entryFromRecent(
    const data::RecentSeriesEntry& recent,
    const std::optional<data::EpisodeContinueEntry>& progress) {
  // Saved progress replaces the recent entry as a whole; no fields of the two are mixed.
  if (progress) return *progress;
  data::EpisodeContinueEntry entry;
  entry.contentId = recent.contentId;
  entry.seriesId = recent.seriesId;
  entry.seasonNumber = recent.seasonNumber;
  entry.episodeNumber = recent.episodeNumber;
  entry.title = recent.title;
  entry.posterUrl = recent.posterUrl;
  entry.containerExtension = recent.containerExtension;
  return entry;
}

QCoro::Task<std::optional<HomeHeroContinueModel>> HomeLastActivityPicks::seriesPick(
    Series repository) {
  if (!repository) co_return std::nullopt;
  // An empty list, a list with adult entries alone and an exception all lead on to the recent
  // series below.
  try {
    auto episodes = co_await repository->getContinueWatchingEpisodes();
    auto entry = co_await firstNonAdultEpisode(repository, std::move(episodes));
    if (entry) co_return co_await seriesHeroFromEntry(repository, std::move(*entry));
  } catch (...) {
    logFailure("getContinueWatchingEpisodes");
  }
  try {
    auto recents = co_await repository->getRecentSeries();
    const auto recent = co_await firstNonAdultRecentSeries(repository, std::move(recents));
    if (!recent) co_return std::nullopt;
    // Looked up by the content id of the recent episode; an exception here is caught below and
    // ends in no pick.
    const auto progress = co_await repository->getEpisodeProgress(recent->contentId);
    auto entry = entryFromRecent(*recent, progress);
    co_return co_await seriesHeroFromEntry(repository, std::move(entry));
  } catch (...) {
    logFailure("getRecentSeries");
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<HomeHeroContinueModel>> HomeLastActivityPicks::moviePick(
    Movies repository) {
  if (!repository) co_return std::nullopt;
  try {
    auto entries = co_await repository->getContinueWatching();
    auto entry = co_await firstNonAdultMovieEntry(repository, std::move(entries));
    // None here covers both an empty history and one in which no entry passed the adult check.
    if (!entry) co_return std::nullopt;
    co_return co_await movieHeroFromEntry(repository, std::move(*entry));
  } catch (...) {
    logFailure("getContinueWatching");
  }
  co_return std::nullopt;
}

}  // namespace tarvio::frame
