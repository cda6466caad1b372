#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarvio::data {

// Lists of ids are bound one parameter each, at most this many per statement (well inside
// SQLite's variable limit).
inline constexpr std::size_t kMaxIdsPerStatement = 500;

// "?,?,?" for `count` parameters.
inline std::string sqlPlaceholders(std::size_t count) {
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "?" : ",?";
  return text;
}

// Calls `fn` with consecutive slices of `ids` of at most kMaxIdsPerStatement.
template <class Fn>
void forEachIdSlice(const std::vector<std::int64_t>& ids, Fn&& fn) {
  for (std::size_t begin = 0; begin < ids.size(); begin += kMaxIdsPerStatement) {
    const std::size_t size = std::min(kMaxIdsPerStatement, ids.size() - begin);
    fn(std::span<const std::int64_t>(ids.data() + begin, size));
  }
}

}  // namespace tarvio::data
