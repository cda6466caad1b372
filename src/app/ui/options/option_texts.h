#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tarvio::ui {

// One member of an enum with the fixed text it is stored as.
template <typename E>
struct StoredText {
  E member;
  std::string_view text;
};

// The stored text of a member; tables list every member, so the fallback is never reached.
template <typename E, std::size_t N>
constexpr std::string_view storedTextOf(const std::array<StoredText<E>, N>& table, E member) {
  for (const auto& entry : table) {
    if (entry.member == member) return entry.text;
  }
  return table.front().text;
}

// The member whose stored text equals the text exactly (case-sensitive, untrimmed); none for
// any other text or no text.
template <typename E, std::size_t N>
constexpr std::optional<E> memberOfText(const std::array<StoredText<E>, N>& table,
                                        std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  for (const auto& entry : table) {
    if (entry.text == *text) return entry.member;
  }
  return std::nullopt;
}

}  // namespace tarvio::ui
