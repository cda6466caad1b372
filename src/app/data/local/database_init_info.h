#pragma once

#include <optional>
#include <string>

namespace tarvio::data {

// What the connection set-up found; logged by the start-up diagnostics.
struct DatabaseInitInfo {
  std::string sqliteVersion = "unknown";
  std::string journalMode = "unknown";
  bool walApplied = false;
  std::optional<std::string> fallbackNote;

  bool operator==(const DatabaseInitInfo&) const = default;
};

}  // namespace tarvio::data
