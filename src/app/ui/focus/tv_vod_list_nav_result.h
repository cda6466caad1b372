#pragma once

#include "ui/keys/tv_key.h"

namespace tarvio::ui {

// What a key does in a vertical movie or series list: move to `index`, stay, or leave for the
// category column.
struct TvVodListNavResult {
  enum class Kind { move, stay, toCategories };
  Kind kind = Kind::stay;
  int index = 0;

  static TvVodListNavResult move(int index) { return {Kind::move, index}; }
  static TvVodListNavResult stay() { return {}; }
  static TvVodListNavResult toCategories() { return {Kind::toCategories, 0}; }
  bool operator==(const TvVodListNavResult&) const = default;
};

// Up and down move without wrapping; left leaves for the categories; any other key stays.
TvVodListNavResult tvVodListNavigate(int index, int count, TvKey key);

}  // namespace tarvio::ui
