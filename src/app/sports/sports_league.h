#pragma once

#include <optional>
#include <string>

#include "support/json/value.h"

namespace tarvio::sports {

// One competition, read from a map in the data source's field names; the built-in lists are
// constants of it.
struct SportsLeague {
  std::string id{};
  std::string name{};
  std::string sport{};
  std::optional<std::string> badge{};  // picture addresses
  std::optional<std::string> poster{};
  std::optional<std::string> banner{};
  std::optional<std::string> country{};
  std::optional<std::string> currentSeason{};

  // Throws JsonTypeError when a key read as text holds another kind.
  static SportsLeague fromJson(const support::json::Value& map);
  // `text` trimmed; none when absent or blank.
  static std::optional<std::string> _nonEmpty(const std::optional<std::string>& text);

  // The poster, else the banner; none when both are blank.
  std::optional<std::string> heroImage() const;

  bool operator==(const SportsLeague&) const = default;
};

}  // namespace tarvio::sports
