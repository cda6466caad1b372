/*
 * Splits version texts into a name and a build number and orders them. Parsing never fails, as
 * unreadable numbers become 0, and both comparisons work on the parsed parts.
 */
#include "settings/parsed_version.h"

#include <array>
#include <charconv>

#include "data/config/update_config.h"
#include "support/text/text_functions.h"

namespace tarvio::settings {

namespace {

// The whole text as a decimal integer, else 0.
std::int64_t decimalOr0(std::string_view text) {
  std::int64_t value = 0;
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // All the text must be consumed: "57" gives 57, while "57a", an empty text and a number too
  // large for 64 bits give 0.
  return error == std::errc() && stop == end ? value : 0;
}

std::array<std::int64_t, 3> firstThreeNumbers(std::string_view name) {
  std::array<std::int64_t, 3> numbers{0, 0, 0};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const auto dot = name.find('.');
    numbers[i] = decimalOr0(name.substr(0, dot));
    if (dot == std::string_view::npos) break;
    name.remove_prefix(dot + 1);
  }
  return numbers;
}

}  // namespace

ParsedVersion ParsedVersion::parse(std::string_view text) {
  const auto plus = text.find('+');
  ParsedVersion v{.name = support::text::trimmed(text.substr(0, plus))};
  if (plus != std::string_view::npos) {
    std::string_view rest = text.substr(plus + 1);
    // A second "+" ends the build: "1.4.2+57+x" gives 57.
    v.build = decimalOr0(support::text::trimmed(rest.substr(0, rest.find('+'))));
  }
  return v;
}

bool ParsedVersion::isNewerThan(const ParsedVersion& other) const {
  const bool mine = data::UpdateConfig::isUi300Version(name);
  const bool theirs = data::UpdateConfig::isUi300Version(other.name);
  if (mine != theirs) return mine;
  if (name == other.name && build != other.build) return build > other.build;
  const auto a = firstThreeNumbers(name);
  const auto b = firstThreeNumbers(other.name);
  // Arrays compare from the left as numbers, so 1.10.0 is above 1.9.9. "1.4" and "1.4.0" tie here
  // and the build decides.
  if (a != b) return a > b;
  return build > other.build;
}

bool ParsedVersion::isUpgradeFromLegacyOrUnknown(const ParsedVersion& current) const {
  // Comes before any name check: "1.0.0+57" is an upgrade from an unnumbered "1.4.2".
  if (current.build < 1 && build > 0) return true;
  if (!data::UpdateConfig::isUi300Version(current.name) && data::UpdateConfig::isUi300Version(name))
    return true;
  return isNewerThan(current);
}

}  // namespace tarvio::settings
