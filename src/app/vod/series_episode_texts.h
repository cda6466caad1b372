#pragma once

#include <cstdint>

#include <QString>

#include "data/records/episode_continue_entry.h"
#include "data/records/series_episode.h"
#include "ui/strings/app_strings.h"
#include "vod/tv_episode_watch_status.h"

namespace tarvio::vod {

// The texts the series page's tiles and previews write about one episode.
struct SeriesEpisodeTexts {
  // The minutes left, rounded up, and "min rămase"; empty without a duration or with nothing
  // left. The position is clamped to the duration.
  static QString remainingMinutes(const ui::AppStrings& strings, std::int64_t durationSecs,
                                  std::int64_t positionSecs);
  // The title, or "Episod <n>" when it has none.
  static QString title(const ui::AppStrings& strings, const data::SeriesEpisode& episode);
  // "E" and the number padded to two digits: E01, E120.
  static QString shortLabel(const data::SeriesEpisode& episode);
  // The duration text, else the seconds as whole minutes ("42 min") from 1 s on, else empty.
  static QString duration(const ui::AppStrings& strings, const data::SeriesEpisode& episode);
  static QString status(const ui::AppStrings& strings, TvEpisodeWatchStatus status);
  // The continue banner's line: the episode label, the rounded percentage and, when there is
  // one, the time left, joined with " · " ("S02E05 · 60% · 20 min rămase").
  static QString continueLine(const ui::AppStrings& strings,
                              const data::EpisodeContinueEntry& entry);
  // The share as a rounded percentage, for a fraction in progress.
  static int percent(double fraction);
  // Whole minutes and seconds, each of at least two digits, no hours: 3725 s reads "62:05".
  static QString minutesSeconds(std::int64_t seconds);
  // The narrow page's row title: "S01E07 — Pilot" (the episode label alone without a title).
  static QString rowTitle(const data::SeriesEpisode& episode);
  // The list row's picture: the first non-empty of the still (trimmed), the season cover and
  // the series cover; empty for the placeholder.
  static QString listPicture(const data::SeriesEpisode& episode, const QString& seasonCover,
                             const QString& seriesCover);
};

}  // namespace tarvio::vod
