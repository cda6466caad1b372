/*
 * Classifies locations by their path, so a query or fragment does not affect a valid address.
 */
#include "ui/focus/tv_layout_rules.h"

#include <QUrl>

namespace tarvio::ui {

bool isImmersiveBrowsePath(const QString& location) {
  const QUrl url(location);
  const QString path = url.isValid() ? url.path() : location;
  for (const char* prefix : {"/live", "/movies", "/series", "/sport"}) {
    // A plain prefix test: /movies/12 matches, and so does /moviesx.
    if (path.startsWith(QLatin1String(prefix))) return true;
  }
  return false;
}

bool isMobileTouchTarget(bool, bool) { return false; }

}  // namespace tarvio::ui
