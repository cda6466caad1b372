#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvio::data {

// What a player records of one playback attempt, for logs and the diagnostics screen. Every
// address and error text in it is redacted (credentials replaced by "***") when it enters the
// record: the raw address stays with the player.
struct PlaybackAttemptDiagnostics {
  std::string formatLabel{};  // "TS", "Catchup", or the container extension in capitals
  std::string entryUrl{};     // the built address ("file://" + path for an offline file)
  std::optional<std::string> resolvedUrl{};  // after redirect resolution (movies only)
  std::vector<std::string> redirectChain{};  // addresses passed while resolving (movies only)
  std::string resolverUserAgent{};
  std::string playerUserAgent{};
  std::optional<std::string> exoError{};   // the player's error text
  std::optional<std::string> exception{};  // the error that ended the attempt
  bool success = false;
  std::string kind{};                                 // "live", "catchup", "vod" or "vod_offline"
  std::optional<std::string> programTitle{};          // catch-up only
  std::optional<std::string> programTimeLabel{};      // catch-up only
  std::optional<std::string> programDurationLabel{};  // catch-up only
  std::optional<std::int64_t> playerInitDurationMs{};

  // A new attempt (success false) with the addresses redacted; `secrets` (the account's user
  // name and password) are masked wherever they appear as well.
  static PlaybackAttemptDiagnostics start(std::string formatLabel, std::string_view entryUrl,
                                          std::string kind, std::string resolverUserAgent,
                                          std::string playerUserAgent,
                                          const std::vector<std::string>& secrets = {});
  // The same attempt after redirect resolution; addresses redacted.
  PlaybackAttemptDiagnostics withResolution(std::string_view resolvedUrl,
                                            const std::vector<std::string>& redirectChain,
                                            const std::vector<std::string>& secrets = {}) const;
  // The programme of a catch-up attempt.
  PlaybackAttemptDiagnostics withProgram(std::optional<std::string> title,
                                         std::optional<std::string> timeLabel,
                                         std::optional<std::string> durationLabel) const;
  // Each given argument replaces its field; error texts are redacted.
  PlaybackAttemptDiagnostics copyWith(std::optional<std::string> exoError = {},
                                      std::optional<std::string> exception = {},
                                      std::optional<bool> success = {},
                                      std::optional<std::int64_t> playerInitDurationMs = {}) const;

  bool operator==(const PlaybackAttemptDiagnostics&) const = default;
};

}  // namespace tarvio::data
