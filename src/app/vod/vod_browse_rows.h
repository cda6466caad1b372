#pragma once

#include <QMetaType>
#include <QString>

namespace tarvio::vod {

// One title as the grid and the list draw it. `progress` is the watched fraction, below 0 when
// the list gives none.
struct VodBrowseTile {
  Q_GADGET
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString poster MEMBER poster)
  Q_PROPERTY(QString subtitle MEMBER subtitle)
  Q_PROPERTY(QString rating MEMBER rating)
  Q_PROPERTY(double progress MEMBER progress)
  Q_PROPERTY(bool favorite MEMBER favorite)

 public:
  QString title;
  QString poster;
  QString subtitle;
  QString rating;
  double progress = -1;
  bool favorite = false;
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
