/*
 * Turns a playback kind into its fixed word; the switch has no default, so a compiler that warns
 * about unhandled enumerators points here when a kind is added.
 */
#include "playback/active_player_kind.h"

namespace tarvio::playback {

QString kindName(ActivePlayerKind kind) {
  switch (kind) {
    case ActivePlayerKind::none:
      return QStringLiteral("none");
    case ActivePlayerKind::live:
      return QStringLiteral("live");
    case ActivePlayerKind::livePreview:
      return QStringLiteral("livePreview");
    case ActivePlayerKind::trailerPreview:
      return QStringLiteral("trailerPreview");
    case ActivePlayerKind::vod:
      return QStringLiteral("vod");
    case ActivePlayerKind::vodPrefetch:
      return QStringLiteral("vodPrefetch");
    case ActivePlayerKind::radio:
      return QStringLiteral("radio");
  }
  // Reached only by a value outside the enumerators.
  return QStringLiteral("none");
}

}  // namespace tarvio::playback
