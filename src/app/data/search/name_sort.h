#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace tarvio::data {

// `name` (UTF-8) as UTF-16 code units: the key of the catalogue's name order.
std::u16string nameSortKey(std::string_view name);

// A new list: `items` as given when `enabled` is false; otherwise sorted by the name `nameOf`
// gives (a member pointer or a callable returning text), compared UTF-16 code unit by code unit
// with no folding and no locale, so "Zeta" comes before "alpha" and "Ă" after "z". Equal names
// keep their given order. `items` is never changed.
template <class T, class NameOf>
std::vector<T> sortByNameIfEnabled(const std::vector<T>& items, NameOf nameOf, bool enabled) {
  if (!enabled) return items;
  std::vector<std::u16string> keys;
  keys.reserve(items.size());
  for (const T& item : items) {
    keys.push_back(nameSortKey(std::string_view(std::invoke(nameOf, item))));
  }
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const std::size_t index : order) sorted.push_back(items[index]);
  return sorted;
}

}  // namespace tarvio::data
