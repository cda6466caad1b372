#pragma once

#include "vod/tv_series_studio_keys.h"

namespace tarvio::vod {

// The keys of the episode browser's header and of its list and carousel layouts, key-down only,
// given as Qt key codes. Back, Menu and the media keys are always passed on.
struct TvSeriesBrowseKeys {
  // The layout chip at `chipIndex` of `chipCount` (Carousel, Studio, List). Left and Right move
  // between the chips and are passed on at the ends.
  static StudioKeyMove layoutChip(int qtKey, int chipIndex, int chipCount, bool bannerShown);
  // The tab of the season at `seasonIndex` of `seasonCount` (list and carousel).
  static StudioKeyMove seasonTab(int qtKey, int seasonIndex, int seasonCount, bool bannerShown);
  // The row at `index` of `count`, the selected season at `seasonIndex` of `seasonCount` (-1
  // when it is not among them).
  static StudioKeyMove listRow(int qtKey, int index, int count, int seasonIndex, int seasonCount);
  // The card at `index` of `count`.
  static StudioKeyMove carouselCard(int qtKey, int index, int count);
  // "INFO serial" under the list or the carousel.
  static StudioKeyMove tabbedInfoButton(int qtKey);
};

}  // namespace tarvio::vod
