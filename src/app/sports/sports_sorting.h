#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace tarvio::sports {

// A stable sort that moves each element once: the positions are sorted, not the elements. An
// event is two dozen texts, and a sort that moves whole events costs a long list several frames.
template <class T, class Less>
void stableSortByPosition(std::vector<T>& items, Less less) {
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&items, &less](std::size_t a, std::size_t b) {
    return less(items[a], items[b]);
  });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const std::size_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

}  // namespace tarvio::sports
