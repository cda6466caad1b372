#pragma once

#include <cstdint>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::home {

// One poster or channel of a classic home lane.
struct HomeClassicLaneItem {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString image MEMBER image)
  Q_PROPERTY(double progress MEMBER progress)
  // The catalogue id for QML (whole: QML has no 64-bit integer), for the tile's star.
  Q_PROPERTY(double itemId READ itemId)
  Q_PROPERTY(bool continueWatching MEMBER continueWatching)

 public:
  std::int64_t id = 0;  // the catalogue id; not a role (QML reserves `id`)
  QString name;
  QString image;
  double progress = 0.0;          // episodes only
  bool continueWatching = false;  // an episode under way: its tile has no star
  double itemId() const { return static_cast<double>(id); }
  bool operator==(const HomeClassicLaneItem&) const = default;
};

}  // namespace tarvio::home
