#include "shell/home_nav_card_kind.h"

namespace tarvio::shell {

QColor homeNavAccent(const HomeNavCardKind* kind) {
  if (!kind) return QColor(0xFF5EC8FFu);
  switch (*kind) {
    case HomeNavCardKind::liveTv:
      return QColor(0xFF60A5FAu);
    case HomeNavCardKind::movies:
      return QColor(0xFFC4B5FDu);
    case HomeNavCardKind::series:
      return QColor(0xFF93C5FDu);
    case HomeNavCardKind::sport:
      return QColor(0xFF86EFACu);
    case HomeNavCardKind::radio:
      return QColor(0xFF6EE7B7u);
    case HomeNavCardKind::replayTv:
      return QColor(0xFFFDBA74u);
  }
  return QColor(0xFF5EC8FFu);
}

}  // namespace tarvio::shell
