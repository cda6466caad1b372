#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::frame {

// Whether a QML file of another module is in this program (a module linked in or not), so a
// piece loaded by address shows nothing, without a warning, where its module is absent.
class OptionalQmlPiece : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // `path` under the resource root: "Tarvio/Offline/OfflineEpisodeSavedBadge.qml".
  Q_INVOKABLE static bool present(const QString& path);
};

}  // namespace tarvio::frame
