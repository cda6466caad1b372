#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvio::data {

// The user's update preferences: the one row of app_update_settings.
struct UpdateSettings {
  bool autoCheck = true;
  bool autoDownloadWifi = false;
  std::string channel = "stable";             // "stable", "beta" or "internal"
  std::optional<std::int64_t> lastCheckAt{};  // epoch ms of the last check that reached a manifest
  std::optional<std::string> lastInstalledVersion{};
  std::optional<std::string> snoozedUpdateVersion{};

  // A value not given keeps the old one, so an optional field cannot be cleared through it.
  UpdateSettings copyWith(std::optional<bool> autoCheck = {},
                          std::optional<bool> autoDownloadWifi = {},
                          std::optional<std::string> channel = {},
                          std::optional<std::int64_t> lastCheckAt = {},
                          std::optional<std::string> lastInstalledVersion = {},
                          std::optional<std::string> snoozedUpdateVersion = {}) const;

  bool operator==(const UpdateSettings&) const = default;
};

}  // namespace tarvio::data
