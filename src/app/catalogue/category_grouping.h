#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/local/category_item_lists.h"

namespace tarvio::catalogue {

// A whole-catalogue answer grouped by each item's category id, in order of first appearance.
// Given the answer to keep, the items are moved into the groups instead of copied.
template <class Item>
data::CategoryItemLists<Item> groupByCategory(std::vector<Item> items) {
  data::CategoryItemLists<Item> groups;
  std::unordered_map<std::string, std::size_t> at;
  for (auto& item : items) {
    const auto [it, added] = at.try_emplace(item.categoryId, groups.size());
    if (added) groups.emplace_back(item.categoryId, std::vector<Item>{});
    groups[it->second].second.push_back(std::move(item));
  }
  return groups;
}

// A repository's own category (movies, series) listed before the panel's.
template <class Category>
Category virtualPanelCategory(const char* id, const char* name, std::int64_t count) {
  Category category;
  category.categoryId = id;
  category.categoryName = name;
  category.itemCount = count;
  category.isVirtual = true;
  return category;
}

// The part of `items` from `offset`, at most `limit` long (to the end without one).
template <class Item>
std::vector<Item> sliceOf(const std::vector<Item>& items, std::optional<int> limit, int offset) {
  if (offset < 0 || static_cast<std::size_t>(offset) >= items.size()) return {};
  const std::size_t begin = static_cast<std::size_t>(offset);
  std::size_t end = items.size();
  if (limit) end = std::min(end, begin + static_cast<std::size_t>(std::max(0, *limit)));
  return std::vector<Item>(items.begin() + static_cast<std::ptrdiff_t>(begin),
                           items.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace tarvio::catalogue
