#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "data/local/category_item_lists.h"

namespace tarvio::catalogue {

// A whole-catalogue answer grouped by each item's category id, in order of first appearance.
template <class Item>
data::CategoryItemLists<Item> groupByCategory(const std::vector<Item>& items) {
  data::CategoryItemLists<Item> groups;
  std::unordered_map<std::string, std::size_t> at;
  for (const auto& item : items) {
    const auto [it, added] = at.try_emplace(item.categoryId, groups.size());
    if (added) groups.emplace_back(item.categoryId, std::vector<Item>{});
    groups[it->second].second.push_back(item);
  }
  return groups;
}

}  // namespace tarvio::catalogue
