#pragma once

#include <QObject>
#include <QString>

namespace tarvio::settings {

// One backend of the backend selection block: the endpoint id it chooses, its title and the
// subtitle of its score and probe.
struct BackendTile {
  Q_GADGET
  Q_PROPERTY(QString endpointId MEMBER endpointId)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString subtitle MEMBER subtitle)

 public:
  QString endpointId;
  QString title;
  QString subtitle;

  friend bool operator==(const BackendTile&, const BackendTile&) = default;
};

}  // namespace tarvio::settings
