/*
 * Derives grid cell proportions from the viewport, the padding and the gaps.
 */
#include "ui/focus/tv_vod_grid_layout.h"

namespace tarvio::ui {

double TvVodGridLayout::gridPaddingFor(bool tvLayout) { return tvLayout ? 14 : 12; }

double TvVodGridLayout::childAspectRatioForViewport(int columns, bool tvLayout, double maxHeight,
                                                    double maxWidth) {
  constexpr double kFallback = 0.58;
  if (columns <= 0 || maxHeight <= 0 || maxWidth <= 0) return kFallback;
  const double padding = gridPaddingFor(tvLayout);
  const double gap = tvLayout ? 14 : 6;
  // Outside the TV layout, 4 columns in 442 x 430 give (442 - 24 - 18) / 4 = 100 wide and (430 -
  // 24 - 6) / 2 = 200 high, a ratio of 0.5.
  const double width = (maxWidth - 2 * padding - (columns - 1) * gap) / columns;
  const double height = (maxHeight - 2 * padding - gap) / 2;
  if (width <= 0 || height <= 0) return kFallback;
  return width / height;
}

}  // namespace tarvio::ui
