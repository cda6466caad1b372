/*
 * Translates a key press in the episode browser into a move for the caller to carry out. Nothing
 * is remembered between calls: the caller passes the current index, the counts and whether the
 * banner shows. Activation is tested before the arrows, and a key without a meaning in that place
 * gives an empty move, which differs from `stay`, where the key is used without moving.
 */
#include "vod/tv_series_browse_keys.h"

#include <Qt>

namespace tarvio::vod {

using Target = StudioKeyMove::Target;

namespace {

// Left and Right step through the seasons and stop at the ends; the key is used either way.
StudioKeyMove seasonStep(int qtKey, int seasonIndex, int seasonCount) {
  // An index of -1 or one past the end gives `stay` in both directions, so no neighbour is worked
  // out from an unknown season. With 3 seasons, Right from 0 gives 1 and Right from 2 stays.
  const bool known = seasonIndex >= 0 && seasonIndex < seasonCount;
  if (qtKey == Qt::Key_Left) {
    return known && seasonIndex > 0 ? StudioKeyMove{Target::seasonAt, seasonIndex - 1}
                                    : StudioKeyMove{Target::stay};
  }
  return known && seasonIndex + 1 < seasonCount ? StudioKeyMove{Target::seasonAt, seasonIndex + 1}
                                                : StudioKeyMove{Target::stay};
}

}  // namespace

StudioKeyMove TvSeriesBrowseKeys::layoutChip(int qtKey, int chipIndex, int chipCount,
                                             bool bannerShown) {
  if (TvSeriesStudioKeys::isActivate(qtKey)) return {Target::setLayout, chipIndex};
  switch (qtKey) {
    case Qt::Key_Down:
      // The banner lies between the chips and the seasons when shown; Up in `seasonTab` makes the
      // same choice in reverse.
      return {bannerShown ? Target::banner : Target::seasons};
    case Qt::Key_Left:
      if (chipIndex > 0) return {Target::chip, chipIndex - 1};
      return {};
    case Qt::Key_Right:
      if (chipIndex + 1 < chipCount) return {Target::chip, chipIndex + 1};
      return {};
    default:
      return {};
  }
}

StudioKeyMove TvSeriesBrowseKeys::seasonTab(int qtKey, int seasonIndex, int seasonCount,
                                            bool bannerShown) {
  // Activating a tab uses up the key but changes nothing; Left and Right are what switch the
  // season.
  if (TvSeriesStudioKeys::isActivate(qtKey)) return {Target::stay};
  switch (qtKey) {
    case Qt::Key_Up:
      return {bannerShown ? Target::banner : Target::displayMode};
    case Qt::Key_Down:
      return {Target::seasonEpisode};
    case Qt::Key_Left:
    case Qt::Key_Right:
      return seasonStep(qtKey, seasonIndex, seasonCount);
    default:
      return {};
  }
}

StudioKeyMove TvSeriesBrowseKeys::listRow(int qtKey, int index, int count, int seasonIndex,
                                          int seasonCount) {
  // Checked before activation so that `play` never carries an index outside the list; with no
  // rows, every key gives an empty move.
  if (count <= 0 || index < 0 || index >= count) return {};
  if (TvSeriesStudioKeys::isActivate(qtKey)) return {Target::play, index};
  switch (qtKey) {
    case Qt::Key_Down:
      return index + 1 < count ? StudioKeyMove{Target::episode, index + 1}
                               : StudioKeyMove{Target::stay};
    case Qt::Key_Up:
      // The two ends differ: Up from the first row leaves for the seasons, while Down on the last
      // row stays.
      return index > 0 ? StudioKeyMove{Target::episode, index - 1} : StudioKeyMove{Target::seasons};
    case Qt::Key_Left:
    case Qt::Key_Right:
      return seasonStep(qtKey, seasonIndex, seasonCount);
    default:
      return {};
  }
}

StudioKeyMove TvSeriesBrowseKeys::carouselCard(int qtKey, int index, int count) {
  // The same guard as in `listRow`. Here Left and Right walk the cards and stop at both ends, so
  // changing the season means going Up to the tabs first.
  if (count <= 0 || index < 0 || index >= count) return {};
  if (TvSeriesStudioKeys::isActivate(qtKey)) return {Target::play, index};
  switch (qtKey) {
    case Qt::Key_Left:
      return index > 0 ? StudioKeyMove{Target::episode, index - 1} : StudioKeyMove{Target::stay};
    case Qt::Key_Right:
      return index + 1 < count ? StudioKeyMove{Target::episode, index + 1}
                               : StudioKeyMove{Target::stay};
    case Qt::Key_Up:
      return {Target::seasons};
    case Qt::Key_Down:
      return {Target::infoButton};
    default:
      return {};
  }
}

StudioKeyMove TvSeriesBrowseKeys::tabbedInfoButton(int qtKey) {
  if (TvSeriesStudioKeys::isActivate(qtKey)) return {Target::openInfo};
  // This move carries no index, so it does not say which episode gets the focus.
  if (qtKey == Qt::Key_Up) return {Target::seasonEpisode};
  return {};
}

}  // namespace tarvio::vod
