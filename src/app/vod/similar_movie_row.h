#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::vod {

// One tile of the movie page's "similar movies" strip.
struct SimilarMovieRow {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(double movieId MEMBER movieId)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString poster MEMBER poster)
  Q_PROPERTY(QString year MEMBER year)
  Q_PROPERTY(QString rating MEMBER rating)

 public:
  double movieId = 0;
  QString title;
  QString poster;
  QString year;
  QString rating;
  bool operator==(const SimilarMovieRow&) const = default;
};

}  // namespace tarvio::vod
