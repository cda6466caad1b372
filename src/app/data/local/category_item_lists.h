#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarvio::data {

// Items grouped by category id, in the order the caller wants them written (an item listed under
// two categories ends under the later one). Built from a map with `{map.begin(), map.end()}`.
template <class Item>
using CategoryItemLists = std::vector<std::pair<std::string, std::vector<Item>>>;

}  // namespace tarvio::data
