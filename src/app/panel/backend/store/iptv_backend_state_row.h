#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QDateTime>

#include "data/options/backend_selection_mode.h"
#include "panel/backend/backend_score_model.h"
#include "panel/backend/backend_scoring_engine.h"
#include "panel/backend/iptv_backend_endpoint.h"

namespace tarvio::panel {

// The backend selector's saved state of one account: one row of iptv_backend_state. Holds no
// user name and no password.
struct IptvBackendStateRow {
  std::int64_t accountId = 0;
  std::vector<IptvBackendEndpoint> endpoints;
  std::optional<std::string> activeBackendId;
  data::BackendSelectionMode selectionMode = data::BackendSelectionMode::automatic;
  std::optional<std::string> manualBackendId;
  std::vector<BackendScoreModel> scores;  // ranked, each with its health when it has one
  StabilityMap stability;
  std::optional<QDateTime> lastProbeAt;  // local time

  bool operator==(const IptvBackendStateRow&) const = default;
};

}  // namespace tarvio::panel
