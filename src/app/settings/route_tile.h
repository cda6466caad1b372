#pragma once

#include <QObject>
#include <QString>

namespace tarvio::settings {

// One route of the route selector: the endpoint id it chooses and its title.
struct RouteTile {
  Q_GADGET
  Q_PROPERTY(QString endpointId MEMBER endpointId)
  Q_PROPERTY(QString title MEMBER title)

 public:
  QString endpointId;
  QString title;

  friend bool operator==(const RouteTile&, const RouteTile&) = default;
};

}  // namespace tarvio::settings
