/*
 * Maps one key press on a part of the studio layout to a StudioKeyMove and keeps no state: the
 * caller passes in positions and counts and carries out the result. At an edge the answer is
 * either stay, which consumes the key, or pass, which lets it travel on.
 */
#include "vod/tv_series_studio_keys.h"

#include <Qt>

namespace tarvio::vod {

using Target = StudioKeyMove::Target;

bool TvSeriesStudioKeys::isActivate(int qtKey) {
  return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter || qtKey == Qt::Key_Select ||
         qtKey == Qt::Key_Space;
}

StudioKeyMove TvSeriesStudioKeys::grid(int qtKey, int index, int count, int columns,
                                       bool bannerShown) {
  // Rejecting these first keeps the remainder below from dividing by zero and an invalid tile from
  // playing. Left still leads out to the seasons, so an empty grid does not trap the focus.
  if (count <= 0 || index < 0 || index >= count || columns <= 0) {
    return qtKey == Qt::Key_Left ? StudioKeyMove{Target::seasons} : StudioKeyMove{};
  }
  if (isActivate(qtKey)) return {Target::play, index};
  const int column = index % columns;
  switch (qtKey) {
    case Qt::Key_Right:
      if (column == columns - 1 || index == count - 1) return {Target::stay};
      return {Target::episode, index + 1};
    case Qt::Key_Left:
      if (column == 0) return {Target::seasons};
      return {Target::episode, index - 1};
    case Qt::Key_Down:
      // With 7 episodes in 3 columns, Down from 3 reaches 6, but from 4 it would need 7 and stays.
      if (index + columns >= count) return {Target::stay};
      return {Target::episode, index + columns};
    case Qt::Key_Up:
      if (index < columns) return {bannerShown ? Target::banner : Target::stay};
      return {Target::episode, index - columns};
    default:
      return {};
  }
}

StudioKeyMove TvSeriesStudioKeys::season(int qtKey, int seasonIndex, int seasonCount,
                                         bool seasonHasEpisodes, bool bannerShown) {
  if (isActivate(qtKey)) return {Target::stay};
  switch (qtKey) {
    case Qt::Key_Right:
      return {seasonHasEpisodes ? Target::seasonEpisode : Target::stay};
    // The info button follows the last entry, and with a count of 0 it is the target at once.
    case Qt::Key_Down:
      return {seasonIndex + 1 >= seasonCount ? Target::infoButton : Target::nextSeason};
    case Qt::Key_Up:
      // Above the first entry lies the header.
      if (seasonIndex > 0) return {Target::previousSeason};
      return bannerShown ? StudioKeyMove{Target::banner} : StudioKeyMove{};
    default:
      return {};
  }
}

StudioKeyMove TvSeriesStudioKeys::infoButton(int qtKey, int seasonCount) {
  if (isActivate(qtKey)) return {Target::openInfo};
  if (qtKey == Qt::Key_Up && seasonCount > 0) return {Target::lastSeason};
  return {};
}

StudioKeyMove TvSeriesStudioKeys::banner(int qtKey) {
  if (isActivate(qtKey)) return {Target::playContinue};
  if (qtKey == Qt::Key_Down) return {Target::seasons};
  if (qtKey == Qt::Key_Up) return {Target::displayMode};
  return {};
}

}  // namespace tarvio::vod
