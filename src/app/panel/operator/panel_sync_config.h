#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/config/operator_settings.h"

namespace tarvio::panel {

// The operator panel's sync addresses: each configured sync base (trailing "/" removed) with
// the path, in the configured order; and the application key that every request carries.
class PanelSyncConfig {
 public:
  static constexpr std::string_view kPushPath = "/v1/user_sync_push.php";
  static constexpr std::string_view kPullPath = "/v1/user_sync_pull.php";
  static constexpr std::string_view kRoutesPath = "/v1/iptv_routes.php";

  explicit PanelSyncConfig(data::OperatorSettings settings = data::OperatorSettings::current());

  std::vector<std::string> userSyncPushUrls() const { return urls(kPushPath); }
  std::vector<std::string> userSyncPullUrls() const { return urls(kPullPath); }
  std::vector<std::string> iptvRoutesUrls() const { return urls(kRoutesPath); }
  // A secret: never log it.
  const std::string& appKey() const { return m_settings.appKey; }
  // An application key and at least one sync address.
  bool isConfigured() const;

 private:
  std::vector<std::string> urls(std::string_view path) const;

  data::OperatorSettings m_settings;
};

}  // namespace tarvio::panel
