#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::vod {

// One episode as the tiles, rows, cards and previews draw it. `progress` is the watched
// fraction while the episode is under way, else -1. The record fields (id, title, still, series
// and numbers) are those the save-offline control reads.
struct EpisodeTileRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(double id MEMBER id)
  Q_PROPERTY(double episodeId READ episodeId)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString displayTitle MEMBER displayTitle)
  Q_PROPERTY(QString shortLabel MEMBER shortLabel)
  Q_PROPERTY(QString episodeLabel MEMBER episodeLabel)
  Q_PROPERTY(QString statusText MEMBER statusText)
  Q_PROPERTY(int statusKind MEMBER statusKind)
  Q_PROPERTY(double progress MEMBER progress)
  Q_PROPERTY(int percent MEMBER percent)
  Q_PROPERTY(QString percentLine MEMBER percentLine)
  Q_PROPERTY(QString progressLine MEMBER progressLine)
  Q_PROPERTY(QString movieImage MEMBER movieImage)
  Q_PROPERTY(QString listPicture MEMBER listPicture)
  Q_PROPERTY(QString focusLabel MEMBER focusLabel)
  Q_PROPERTY(QString numberText MEMBER numberText)
  Q_PROPERTY(QString durationText MEMBER durationText)
  Q_PROPERTY(QString containerExtension MEMBER containerExtension)
  Q_PROPERTY(double seriesId MEMBER seriesId)
  Q_PROPERTY(QString seriesName MEMBER seriesName)
  Q_PROPERTY(int seasonNumber MEMBER seasonNumber)
  Q_PROPERTY(int episodeNumber MEMBER episodeNumber)
  Q_PROPERTY(QString rowTitle MEMBER rowTitle)
  Q_PROPERTY(double barFraction MEMBER barFraction)
  Q_PROPERTY(double resumeSecs MEMBER resumeSecs)
  Q_PROPERTY(QString resumeText MEMBER resumeText)

 public:
  double id = 0;
  QString title;         // as the panel gives it, maybe empty
  QString displayTitle;  // the title or "Episod <n>"
  QString shortLabel;    // E01
  QString episodeLabel;  // S01E02
  QString statusText;
  int statusKind = 0;  // TvEpisodeWatchStatus in its order
  double progress = -1;
  int percent = 0;
  QString percentLine;   // "<p>% vizionat"
  QString progressLine;  // the same, then " · 12 min rămase"
  QString movieImage;    // the still, trimmed
  QString listPicture;   // the still, else the season's or the series' cover
  QString focusLabel;    // episode_<id>
  QString numberText;    // "E" and the number, not padded
  QString durationText;
  QString containerExtension;
  double seriesId = 0;
  QString seriesName;
  int seasonNumber = 0;
  int episodeNumber = 0;
  // The narrow page's row: "S01E07 — Pilot", the bar (any saved fraction above 0, else -1),
  // and from a saved place of at least a second "Continuă (62:05)" at that place (else 0).
  QString rowTitle;
  double barFraction = -1;
  double resumeSecs = 0;
  QString resumeText;
  // The id under a name a QML item may carry.
  double episodeId() const { return id; }
  bool operator==(const EpisodeTileRow&) const = default;
};

// One season of the studio layout's column.
struct SeriesSeasonRow {
  Q_GADGET
  Q_PROPERTY(int seasonNumber MEMBER seasonNumber)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString tabTitle MEMBER tabTitle)
  Q_PROPERTY(QString focusLabel MEMBER focusLabel)
  Q_PROPERTY(bool selected MEMBER selected)
  Q_PROPERTY(int episodeCount MEMBER episodeCount)
  Q_PROPERTY(QString countText MEMBER countText)
  Q_PROPERTY(double watchedFraction MEMBER watchedFraction)
  Q_PROPERTY(QString watchedText MEMBER watchedText)

 public:
  int seasonNumber = 0;
  QString title;     // the name, else "Sezon <n>"
  QString tabTitle;  // the name, else "S<n>"
  QString focusLabel;
  bool selected = false;
  // "12 episoade"; with episodes, the watched share and "3/12 văzute".
  int episodeCount = 0;
  QString countText;
  double watchedFraction = 0;
  QString watchedText;
  bool operator==(const SeriesSeasonRow&) const = default;
};

}  // namespace tarvio::vod
