#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvio::settings {

// A version text split into its release name and build number ("1.4.2+57": "1.4.2" and 57).
struct ParsedVersion {
  std::string name{};
  std::int64_t build = 0;  // 0 without a "+" piece or when it is no decimal integer

  // Never fails: the name is the text before the first "+", trimmed; the build the second piece.
  static ParsedVersion parse(std::string_view text);

  // Newer by product line (a "300." name wins over any other), then by build when the names are
  // equal, then by the first three dotted numbers, then by build.
  bool isNewerThan(const ParsedVersion& other) const;
  // As isNewerThan, except that a numbered build always beats an unnumbered current one and the
  // "300." line always beats another line.
  bool isUpgradeFromLegacyOrUnknown(const ParsedVersion& current) const;

  bool operator==(const ParsedVersion&) const = default;
};

}  // namespace tarvio::settings
