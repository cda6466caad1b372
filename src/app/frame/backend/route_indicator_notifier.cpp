/*
 * Publishes a badge snapshot and lets a single-shot timer clear it.
 */
#include "frame/backend/route_indicator_notifier.h"

namespace tarvio::frame {

RouteIndicatorNotifier::RouteIndicatorNotifier(std::chrono::milliseconds hideAfter)
    : StateNotifier(std::nullopt) {
  m_hide.setSingleShot(true);
  m_hide.setInterval(hideAfter);
  QObject::connect(&m_hide, &QTimer::timeout, [this] { setState(std::nullopt); });
}

void RouteIndicatorNotifier::show(std::optional<int> rttMs, int routeNumber) {
  if (routeNumber <= 0) return;
  setState(RouteIndicatorSnapshot{routeNumber, rttMs});
  // Starting a running QTimer restarts it: with 5000 ms, shows at 0 and 3000 ms hide at 8000.
  m_hide.start();
}

}  // namespace tarvio::frame
