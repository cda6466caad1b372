#pragma once

#include <QColor>
#include <QString>

namespace tarvio::shell {

// One destination of the side rail or the bottom tabs.
struct TvSideRailTab {
  QString path;  // empty for the reload action and the exit entry
  QString label;
  QString icon;   // a TvLineIcon kind; its filled form marks the selected or focused entry
  QColor accent;  // invalid: the palette's primary colour
  bool utility = false;
  bool action = false;
  bool exit = false;
  bool dividerBefore = false;
  QString imageAsset;  // a picture shown instead of the icon ("assets/…", served from qrc:/)
  bool spinImage = false;
  bool pulseImage = false;
};

}  // namespace tarvio::shell
