/*
 * Looks a path up in Qt's resources; one containing ".." counts as absent.
 */
#include "vod/optional_qml_piece.h"

#include <QFile>

namespace tarvio::vod {

bool OptionalQmlPiece::present(const QString& path) {
  return !path.contains(QStringLiteral("..")) && QFile::exists(QStringLiteral(":/") + path);
}

}  // namespace tarvio::vod
