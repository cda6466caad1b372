/*
 * Turns episode records, saved progress and second counts into the short strings shown for an
 * episode. The functions are static and share no state; where wording is localised it comes from
 * `strings`, and number templates have their "%1" replaced. `continueLine` is built from `percent`
 * and `remainingMinutes`, while the others work alone. An empty result means there is nothing to
 * show, so callers must expect one from the time, duration and picture functions.
 */
#include "vod/series_episode_texts.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

namespace tarvio::vod {

QString SeriesEpisodeTexts::remainingMinutes(const ui::AppStrings& strings,
                                             std::int64_t durationSecs, std::int64_t positionSecs) {
  if (durationSecs <= 0) return {};
  // A position past the end leaves 0 seconds, and a negative one leaves the full duration rather
  // than more than it.
  const std::int64_t remaining =
      std::clamp<std::int64_t>(durationSecs - positionSecs, 0, durationSecs);
  // Adding 59 before the integer division rounds up: 61 s gives 120 / 60 = 2 and 1 s gives 1, so
  // only 0 s reaches the empty result below.
  const std::int64_t minutes = (remaining + 59) / 60;
  if (minutes == 0) return {};
  return strings.seriesMinutesLeft().replace(QStringLiteral("%1"), QString::number(minutes));
}

QString SeriesEpisodeTexts::title(const ui::AppStrings& strings,
                                  const data::SeriesEpisode& episode) {
  if (!episode.title.empty()) return QString::fromStdString(episode.title);
  return strings.seriesEpisodeNumbered().replace(QStringLiteral("%1"),
                                                 QString::number(episode.episodeNumber));
}

QString SeriesEpisodeTexts::shortLabel(const data::SeriesEpisode& episode) {
  return QStringLiteral("E") + QStringLiteral("%1").arg(episode.episodeNumber, 2, 10, QChar(u'0'));
}

QString SeriesEpisodeTexts::duration(const ui::AppStrings& strings,
                                     const data::SeriesEpisode& episode) {
  if (!episode.duration.empty()) return QString::fromStdString(episode.duration);
  if (episode.durationSecs < 1) return {};
  // Rounds to the nearest minute, unlike `remainingMinutes`: 80 s gives 1 here but 2 there.
  // Dividing by 60.0 keeps the fraction that the rounding needs.
  const auto minutes = static_cast<long long>(std::llround(episode.durationSecs / 60.0));
  return strings.seriesMinutes().replace(QStringLiteral("%1"), QString::number(minutes));
}

QString SeriesEpisodeTexts::status(const ui::AppStrings& strings, TvEpisodeWatchStatus status) {
  switch (status) {
    case TvEpisodeWatchStatus::inCurs:
      return strings.seriesStatusInProgress();
    case TvEpisodeWatchStatus::vazut:
      return strings.seriesStatusWatched();
    case TvEpisodeWatchStatus::nou:
      // Leaves the switch instead of returning, so the last line also answers for a value outside
      // the enumerators.
      break;
  }
  return strings.seriesStatusNew();
}

QString SeriesEpisodeTexts::continueLine(const ui::AppStrings& strings,
                                         const data::EpisodeContinueEntry& entry) {
  QStringList parts{QString::fromStdString(entry.episodeLabel()),
                    QString::number(percent(entry.progressPct)) + QLatin1Char('%')};
  const QString left = remainingMinutes(strings, entry.durationSecs, entry.positionSecs);
  // An empty part would still be joined and leave a trailing separator.
  if (!left.isEmpty()) parts << left;
  return parts.join(QStringLiteral(" · "));
}

int SeriesEpisodeTexts::percent(double fraction) {
  // Clamping comes first, so 1.2 gives 100 and -0.1 gives 0; 0.596 gives 60.
  return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100));
}

QString SeriesEpisodeTexts::listPicture(const data::SeriesEpisode& episode,
                                        const QString& seasonCover, const QString& seriesCover) {
  // The order of the list is the order of preference. Only the still is trimmed, so a cover made
  // of spaces would count as present.
  for (const QString& candidate :
       {QString::fromStdString(episode.movieImage).trimmed(), seasonCover, seriesCover}) {
    if (!candidate.isEmpty()) return candidate;
  }
  return {};
}

QString SeriesEpisodeTexts::minutesSeconds(std::int64_t seconds) {
  // Negative input reads "00:00".
  const std::int64_t s = std::max<std::int64_t>(0, seconds);
  return QStringLiteral("%1:%2")
      .arg(s / 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString SeriesEpisodeTexts::rowTitle(const data::SeriesEpisode& episode) {
  const QString label = QString::fromStdString(episode.episodeLabel());
  // Trimmed before the test, so a title of spaces counts as missing here, whereas `title` returns
  // it as it is.
  const QString title = QString::fromStdString(episode.title).trimmed();
  return title.isEmpty() ? label : label + QStringLiteral(" — ") + title;
}

}  // namespace tarvio::vod
