/*
 * Decides from the app's version text which home screen and backdrops are switched on, combining
 * the UpdateConfig check with a numeric version comparison.
 */
#include "data/config/cinema_shell_config.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/config/update_config.h"
#include "support/json/number_text.h"

namespace tarvio::data {

// Compares part by part as numbers, ignoring "+" and what follows. "2.9.633+12" meets {2, 9, 633};
// "2.9" is padded to 2.9.0 and does not.
bool versionAtLeast(std::string_view version, std::initializer_list<int> minimum) {
  const std::string_view name = support::json::trimWhitespace(version.substr(0, version.find('+')));
  std::vector<std::int64_t> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = name.find('.', start);
    const std::string_view piece =
        name.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // A piece that is not a number counts as 0.
    parts.push_back(support::json::parseInteger(piece).value_or(0));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  while (parts.size() < minimum.size()) parts.push_back(0);
  std::size_t i = 0;
  for (const int wanted : minimum) {
    if (parts[i] > wanted) return true;
    if (parts[i] < wanted) return false;
    ++i;
  }
  return true;
}

bool isAndroidCosmicLine(std::string_view version) {
  // The prefix is needed because 3.0.0 also passes the minimum.
  return version.starts_with("2.9.") && versionAtLeast(version, {2, 9, 633});
}

bool cosmicHomeEnabled(std::string_view version) { return UpdateConfig::isUi300Version(version); }

bool cinemaBackdropEnabled(std::string_view version) {
  return UpdateConfig::isUi300Version(version);
}

bool cosmicShellBackdropEnabled(std::string_view version) {
  return UpdateConfig::isUi300Version(version) || isAndroidCosmicLine(version);
}

}  // namespace tarvio::data
