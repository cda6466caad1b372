#pragma once

#include <chrono>
#include <optional>

#include <QTimer>

#include "frame/backend/route_indicator_snapshot.h"
#include "support/state/state_notifier.h"

namespace tarvio::frame {

// The route badge: shown by show(), hidden again after the hide delay; a new show restarts it.
class RouteIndicatorNotifier
    : public support::state::StateNotifier<std::optional<RouteIndicatorSnapshot>> {
 public:
  static constexpr std::chrono::milliseconds kHideAfter{5000};

  explicit RouteIndicatorNotifier(std::chrono::milliseconds hideAfter = kHideAfter);

  // Ignored for a route number below 1.
  void show(std::optional<int> rttMs, int routeNumber);

 private:
  QTimer m_hide;  // stops with the notifier
};

}  // namespace tarvio::frame
