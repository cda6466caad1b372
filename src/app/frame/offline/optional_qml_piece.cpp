/*
 * Looks a path up among the compiled-in Qt resources, refusing any containing "..".
 */
#include "frame/offline/optional_qml_piece.h"

#include <QFile>

namespace tarvio::frame {

bool OptionalQmlPiece::present(const QString& path) {
  return !path.contains(QStringLiteral("..")) && QFile::exists(QStringLiteral(":/") + path);
}

}  // namespace tarvio::frame
