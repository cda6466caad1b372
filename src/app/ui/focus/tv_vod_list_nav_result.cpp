/*
 * Maps a key in a vertical list to a result for the caller to act on, without wrapping at either
 * end.
 */
#include "ui/focus/tv_vod_list_nav_result.h"

namespace tarvio::ui {

TvVodListNavResult tvVodListNavigate(int index, int count, TvKey key) {
  switch (key) {
    case TvKey::arrowUp:
      return index < 1 ? TvVodListNavResult::stay() : TvVodListNavResult::move(index - 1);
    case TvKey::arrowDown:
      // For an empty list count - 1 is -1, so index 0 stays.
      return index >= count - 1 ? TvVodListNavResult::stay() : TvVodListNavResult::move(index + 1);
    case TvKey::arrowLeft:
      return TvVodListNavResult::toCategories();
    default:
      return TvVodListNavResult::stay();
  }
}

}  // namespace tarvio::ui
