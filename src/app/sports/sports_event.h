#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/json/value.h"

namespace tarvio::sports {

// One fixture or match, read from a map in the data source's field names. Immutable once read.
struct SportsEvent {
  std::string id{};
  std::string name{};
  std::string sport{};
  std::string league{};  // the competition's name
  std::optional<std::string> leagueId{};
  std::string homeTeam{};
  std::string awayTeam{};
  std::optional<std::string> leagueBadge{};  // picture addresses
  std::optional<std::string> homeBadge{};
  std::optional<std::string> awayBadge{};
  std::optional<std::string> homeScore{};
  std::optional<std::string> awayScore{};
  std::optional<std::string> status{};      // short codes ("FT", "HT") or a running minute
  std::optional<std::int64_t> timestamp{};  // epoch milliseconds (a text without zone: local)
  std::optional<std::string> date{};
  std::optional<std::string> time{};
  std::optional<std::string> venue{};
  std::optional<std::string> country{};
  std::optional<std::string> thumb{};
  std::optional<std::string> poster{};
  std::optional<std::string> progress{};  // the running minute as the source writes it
  std::optional<std::string> roundLabel{};

  // Throws JsonTypeError when a key read as text holds another kind (a number under "strEvent").
  static SportsEvent fromJson(const support::json::Value& map);
  // "strRound" trimmed, else "intRound" as text trimmed; none when both give nothing.
  static std::optional<std::string> _roundFromJson(const support::json::Object& map);

  bool isLive() const;
  bool isFinished() const;
  bool isPostponed() const;
  bool hasScore() const;
  // The running minute with an apostrophe: the progress text, else the first run of digits of a
  // minute status ("45+2'" gives "45'").
  std::optional<std::string> minuteLabel() const;

  bool operator==(const SportsEvent&) const = default;
};

}  // namespace tarvio::sports
