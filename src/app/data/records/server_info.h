#pragma once

#include <optional>
#include <string>

#include "support/json/value.h"

namespace tarvio::data {

// The panel's server_info object. The system acts on none of it; the reader still checks the
// text keys so that an answer of the wrong shape is refused as a whole.
struct ServerInfo {
  std::optional<std::string> url{};
  std::optional<std::string> serverProtocol{};
  std::optional<std::string> timezone{};
  std::optional<std::string> timeNow{};

  // Throws support::json::JsonTypeError when url, server_protocol, timezone or time_now hold
  // another kind than text. An absent value reads as an empty record.
  static ServerInfo fromJson(const support::json::Value& v);
  bool operator==(const ServerInfo&) const = default;
};

}  // namespace tarvio::data
