#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/json/value.h"

namespace tarvio::sports {

// One line of a league table, read from a map in the data source's field names.
struct SportsStandingRow {
  std::int64_t rank = 0;  // 0 when absent or not an integer
  std::string team{};
  std::optional<std::string> teamId{};
  std::optional<std::string> badge{};
  std::optional<std::string> group{};
  std::optional<std::int64_t> played{};
  std::optional<std::int64_t> win{};
  std::optional<std::int64_t> draw{};
  std::optional<std::int64_t> loss{};
  std::optional<std::int64_t> goalsFor{};
  std::optional<std::int64_t> goalsAgainst{};
  std::optional<std::int64_t> points{};
  std::optional<std::string> form{};  // recent results as the source writes them

  // Throws JsonTypeError when a key read as text holds another kind; the number keys accept any.
  static SportsStandingRow fromJson(const support::json::Value& map);
  // The value's text form as a decimal integer; none for absent, 3.0 or a word.
  static std::optional<std::int64_t> _int(const support::json::Value& value);

  // The goal difference with its sign ("+0", "+3", "-2"); "—" when either count is absent.
  std::string goalDifferenceLabel() const;

  bool operator==(const SportsStandingRow&) const = default;
};

}  // namespace tarvio::sports
