#pragma once

#include <QMetaType>
#include <QString>

namespace tarvio::vod {

// One title as the grid and the list draw it. `itemId` is the movie's or series' id, `year` the
// poster caption's year, `subtitle` the list row's second line. `progress` is the watched
// fraction the row shows, below 0 when the category gives none; `posterProgress` the poster's
// (the item's own where the category gives none). `continueWatching`: a row of the continue
// category, whose poster has no star.
struct VodBrowseTile {
  Q_GADGET
  Q_PROPERTY(qint64 itemId MEMBER itemId)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString poster MEMBER poster)
  Q_PROPERTY(QString year MEMBER year)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(QString rating MEMBER rating)
  Q_PROPERTY(double progress MEMBER progress)
  Q_PROPERTY(double posterProgress MEMBER posterProgress)
  Q_PROPERTY(bool favorite MEMBER favorite)
  Q_PROPERTY(bool continueWatching MEMBER continueWatching)

 public:
  qint64 itemId = 0;
  QString title;
  QString poster;
  QString year;
  QString subtitle;
  QString rating;
  double progress = -1;
  double posterProgress = 0;
  bool favorite = false;
  bool continueWatching = false;
  bool operator==(const VodBrowseTile&) const = default;
};

// One row of the category rail.
struct VodCategoryRow {
  Q_GADGET
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString iconUrl MEMBER iconUrl)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  QString title;
  QString iconUrl;
  bool selected = false;
  bool operator==(const VodCategoryRow&) const = default;
};

}  // namespace tarvio::vod
