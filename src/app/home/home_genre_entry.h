#pragma once

#include <cstdint>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::home {

// One title of a genre row: a movie or a series.
struct HomeGenreEntry {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(bool isMovie MEMBER isMovie)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString poster MEMBER poster)
  // The catalogue id for QML (whole: QML has no 64-bit integer), for the tile's star.
  Q_PROPERTY(double itemId READ itemId)

 public:
  bool isMovie = false;
  std::int64_t id = 0;  // the catalogue id; not a role (QML reserves `id`)
  QString name;
  QString poster;
  double itemId() const { return static_cast<double>(id); }
  bool operator==(const HomeGenreEntry&) const = default;
};

}  // namespace tarvio::home
