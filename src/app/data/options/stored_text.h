#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvio::data {

// One member of an enum with the fixed text it is stored as.
template <typename E>
struct StoredEntry {
  E member;
  std::string_view text;
};

// How a stored text is compared with the table: exactly (case-sensitive, untrimmed), or trimmed
// and with A-Z lower-cased first.
enum class StoredTextMatch { exact, trimmedLowerCase };

// Specialised once per enum stored as text, beside the enum:
//   written   every member's stored text, in declaration order (the order pickers list them);
//   alsoRead  older texts that still read as a member (may be empty);
//   fallback  what any other text, or none, reads as (left out where a caller must see "none");
//   match     optional, StoredTextMatch::exact unless given.
// The texts are the file format: never change one.
template <typename E>
struct StoredTexts;

template <typename E>
concept HasStoredFallback = requires {
  StoredTexts<E>::fallback;
};

namespace detail {

std::string foldStoredText(std::string_view text);

template <typename E>
constexpr StoredTextMatch storedTextMatch() {
  if constexpr (requires { StoredTexts<E>::match; }) {
    return StoredTexts<E>::match;
  } else {
    return StoredTextMatch::exact;
  }
}

template <typename E>
constexpr bool writtenInDeclarationOrder() {
  const auto& written = StoredTexts<E>::written;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (static_cast<std::size_t>(written[i].member) != i) return false;
  }
  return true;
}

}  // namespace detail

// The text a member is stored as.
template <typename E>
constexpr std::string_view toStored(E member) {
  static_assert(detail::writtenInDeclarationOrder<E>(), "list every member once, in order");
  return StoredTexts<E>::written[static_cast<std::size_t>(member)].text;
}

// The member a stored text names, or none for any other text (and for no text).
template <typename E>
std::optional<E> parseStored(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string folded;
  std::string_view wanted = *text;
  if constexpr (detail::storedTextMatch<E>() == StoredTextMatch::trimmedLowerCase) {
    folded = detail::foldStoredText(*text);
    wanted = folded;
  }
  for (const auto& entry : StoredTexts<E>::written) {
    if (entry.text == wanted) return entry.member;
  }
  for (const auto& entry : StoredTexts<E>::alsoRead) {
    if (entry.text == wanted) return entry.member;
  }
  return std::nullopt;
}

// The member a stored text reads as; the enum's fallback for any other text or none. Never fails.
template <typename E>
requires HasStoredFallback<E> E fromStored(std::optional<std::string_view> text) {
  return parseStored<E>(text).value_or(StoredTexts<E>::fallback);
}

// Every member in declaration order.
template <typename E>
constexpr auto storedMembers() {
  constexpr auto& written = StoredTexts<E>::written;
  std::array<E, written.size()> members{};
  for (std::size_t i = 0; i < written.size(); ++i) members[i] = written[i].member;
  return members;
}

}  // namespace tarvio::data
