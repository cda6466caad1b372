#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::vod {

// What the movie page hands its save-offline control: the playable stream's fields that the
// control reads by name (an id, whole: QML has no 64-bit integer).
struct MovieOfflineTitle {
  Q_GADGET
  QML_ANONYMOUS
  Q_PROPERTY(double streamId MEMBER streamId)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString containerExtension MEMBER containerExtension)
  Q_PROPERTY(QString streamIcon MEMBER streamIcon)
  Q_PROPERTY(bool isAdult MEMBER isAdult)
  Q_PROPERTY(QString categoryName MEMBER categoryName)

 public:
  double streamId = 0;
  QString name;
  QString containerExtension;
  QString streamIcon;
  bool isAdult = false;
  QString categoryName;
  bool operator==(const MovieOfflineTitle&) const = default;
};

}  // namespace tarvio::vod
