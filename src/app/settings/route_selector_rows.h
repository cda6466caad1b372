#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

#include "panel/backend/backend_health_model.h"
#include "panel/backend/backend_selector_service.h"
#include "panel/backend/iptv_backend_endpoint.h"
#include "settings/route_tile.h"
#include "ui/strings/app_strings.h"

namespace tarvio::settings {

// The texts of the route selector, built from the backend selector's state.
class RouteSelectorRows {
 public:
  // Routes beyond this many are not offered (their numbers still count in the labels).
  static constexpr std::size_t kMaxRoutes = 12;

  // "Route - <n>" by the id's place in the whole list, or the not-probed text.
  static QString label(const ui::AppStrings& strings,
                       const std::vector<panel::IptvBackendEndpoint>& endpoints,
                       std::string_view id);
  // The label, then " (" the time-out text or the latency ")" once probed, then " ✓" when active.
  static QString decorated(const ui::AppStrings& strings, QString label,
                           const std::optional<panel::BackendHealthModel>& health, bool active);
  // `decorated` over the route label of the endpoint.
  static QString tileTitle(const ui::AppStrings& strings,
                           const std::vector<panel::IptvBackendEndpoint>& endpoints,
                           const panel::IptvBackendEndpoint& endpoint,
                           const std::optional<panel::BackendHealthModel>& health, bool active);
  // The probe result of the endpoint, if any.
  static std::optional<panel::BackendHealthModel> healthOf(
      const panel::BackendSelectorService& selector, const std::string& id);
  // One tile for each of the first routes.
  static std::vector<RouteTile> tiles(const ui::AppStrings& strings,
                                      const panel::BackendSelectorService& selector);
  // The banner: the active route, the mode, and the latency unless the active one timed out.
  static QStringList bannerChips(const ui::AppStrings& strings,
                                 const panel::BackendSelectorService& selector);
  // The active backend's latency, unless it has no probe result or timed out.
  static std::optional<QString> activeLatency(const panel::BackendSelectorService& selector);
  // The manual choice in manual mode when one is set, else the active backend.
  static QString markedId(const panel::BackendSelectorService& selector);
};

}  // namespace tarvio::settings
