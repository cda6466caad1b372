#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "panel/backend/backend_health_model.h"
#include "panel/backend/backend_score_model.h"
#include "panel/backend/backend_selector_service.h"
#include "panel/backend/backend_telemetry_stats.h"
#include "panel/backend/iptv_backend_endpoint.h"
#include "settings/backend_stats_card.h"
#include "settings/backend_tile.h"
#include "ui/strings/app_strings.h"

namespace tarvio::settings {

// The texts of the backend selection block, built from the backend selector's state and the
// playback statistics.
class BackendSelectionRows {
 public:
  // "Proxy - <n>" by the id's place in the list, or the not-probed text.
  static QString label(const ui::AppStrings& strings,
                       const std::vector<panel::IptvBackendEndpoint>& endpoints,
                       std::string_view id);
  // The label, " (" the time-out text or the latency ")" once probed, " ✓" when active.
  static QString tileTitle(const ui::AppStrings& strings,
                           const std::vector<panel::IptvBackendEndpoint>& endpoints,
                           const panel::IptvBackendEndpoint& endpoint,
                           const std::optional<panel::BackendHealthModel>& health, bool active);
  // The score, the player API's answer, DNS and TCP times, those present joined with " · ";
  // "—" when there are none.
  static QString tileSubtitle(const ui::AppStrings& strings,
                              const std::optional<panel::BackendScoreModel>& score,
                              const std::optional<panel::BackendHealthModel>& health);
  // The latest score of the endpoint, if any.
  static std::optional<panel::BackendScoreModel> scoreOf(
      const panel::BackendSelectorService& selector, const std::string& id);
  // One tile per endpoint, in the list's order.
  static std::vector<BackendTile> tiles(const ui::AppStrings& strings,
                                        const panel::BackendSelectorService& selector);
  // The active backend's label, its latency unless it timed out, its score when scored, and the
  // time of the last probe.
  static QStringList summaryChips(const ui::AppStrings& strings,
                                  const panel::BackendSelectorService& selector);
  // "<label>: <time as yyyy-MM-dd HH:mm in local time>", or the not-probed text for the time.
  static QString lastProbeChip(const ui::AppStrings& strings,
                               const std::optional<QDateTime>& lastProbeAt);
  // The card of one statistics row, titled against the current endpoint list.
  static BackendStatsCard statsCard(const ui::AppStrings& strings,
                                    const std::vector<panel::IptvBackendEndpoint>& endpoints,
                                    const panel::BackendTelemetryStats& row);
};

}  // namespace tarvio::settings
