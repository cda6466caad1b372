#pragma once

namespace tarvio::ui {

// Layout numbers of the movie and series grids.
class TvVodGridLayout {
 public:
  // 14 on every side in the TV layout, 12 otherwise.
  static double gridPaddingFor(bool tvLayout);
  // The cell aspect ratio (width / height) at which exactly two rows fill the height; 0.58 when
  // a size or the column count is not positive.
  static double childAspectRatioForViewport(int columns, bool tvLayout, double maxHeight,
                                            double maxWidth);
};

}  // namespace tarvio::ui
