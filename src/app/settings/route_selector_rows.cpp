/*
 * Turns a backend selector's endpoints, probe results and current choice into display texts: tile
 * titles, banner chips and the id to mark. Nothing is kept between calls, so the texts are only as
 * fresh as the last call and have to be built again when the selector changes. A tile's title
 * takes its number from label() and its health and check mark from decorated(); the banner
 * combines label() with activeLatency(). Both paths find probe results by endpoint id through
 * healthOf().
 */
#include "settings/route_selector_rows.h"

#include <algorithm>
#include <utility>

#include "panel/backend/route_selector_ui.h"

namespace tarvio::settings {

namespace {

QString utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QString RouteSelectorRows::label(const ui::AppStrings& strings,
                                 const std::vector<panel::IptvBackendEndpoint>& endpoints,
                                 std::string_view id) {
  // index1 counts from 1. Anything below 1 is taken as "no place in the list" and gives the
  // not-probed text instead of a route number.
  const int n = panel::RouteSelectorUi::index1(endpoints, id);
  return n < 1 ? strings.backendNotProbedYet() : strings.routeNumber(n);
}

QString RouteSelectorRows::decorated(const ui::AppStrings& strings, QString label,
                                     const std::optional<panel::BackendHealthModel>& health,
                                     bool active) {
  QString title = std::move(label);
  // Without a probe result the brackets are left out altogether, so an unprobed route shows its
  // bare label. A timed-out result shows the time-out text and its latency label is not used.
  if (health) {
    title += QStringLiteral(" (") +
             (health->timedOut ? strings.backendTimeout() : utf8(health->latencyLabel())) +
             QStringLiteral(")");
  }
  if (active) title += QStringLiteral(" \u2713");
  return title;
}

QString RouteSelectorRows::tileTitle(const ui::AppStrings& strings,
                                     const std::vector<panel::IptvBackendEndpoint>& endpoints,
                                     const panel::IptvBackendEndpoint& endpoint,
                                     const std::optional<panel::BackendHealthModel>& health,
                                     bool active) {
  return decorated(strings, label(strings, endpoints, endpoint.id), health, active);
}

std::optional<panel::BackendHealthModel> RouteSelectorRows::healthOf(
    const panel::BackendSelectorService& selector, const std::string& id) {
  const auto& results = selector.healthResults();
  // The search stops at the first match, so if two results carried the same id the earlier one
  // would be shown.
  const auto found = std::find_if(results.begin(), results.end(),
                                  [&](const auto& h) { return h.endpoint.id == id; });
  if (found == results.end()) return std::nullopt;
  // Returned as a copy, so the caller's result does not depend on the selector's list staying
  // unchanged.
  return *found;
}

std::vector<RouteTile> RouteSelectorRows::tiles(const ui::AppStrings& strings,
                                                const panel::BackendSelectorService& selector) {
  const auto& endpoints = selector.endpoints();
  const auto active = selector.activeBackendId();
  std::vector<RouteTile> tiles;
  // With 15 endpoints 12 tiles are made, with 3 endpoints 3.
  const std::size_t shown = std::min(endpoints.size(), kMaxRoutes);
  tiles.reserve(shown);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& endpoint = endpoints[i];
    // The whole endpoint list goes to tileTitle, not just the shown part, so a tile's number
    // agrees with the banner's. The optional is tested before it is read: with no active backend,
    // no tile gets the check mark.
    tiles.push_back(
        {utf8(endpoint.id), tileTitle(strings, endpoints, endpoint, healthOf(selector, endpoint.id),
                                      active && *active == endpoint.id)});
  }
  return tiles;
}

QStringList RouteSelectorRows::bannerChips(const ui::AppStrings& strings,
                                           const panel::BackendSelectorService& selector) {
  // No active backend is looked up as an empty id, so the first chip is present in either case.
  const std::string active = selector.activeBackendId().value_or(std::string());
  QStringList chips{label(strings, selector.endpoints(), active),
                    selector.selectionMode() == data::BackendSelectionMode::manual
                        ? strings.backendSelectionManual()
                        : strings.backendSelectionAuto()};
  // The list has two chips, or three when there is a latency to show. Code that reads it by
  // position must not expect the third.
  if (const auto latency = activeLatency(selector)) chips.append(*latency);
  return chips;
}

std::optional<QString> RouteSelectorRows::activeLatency(
    const panel::BackendSelectorService& selector) {
  const auto& active = selector.activeBackendId();
  // An active id that is set but empty counts as none.
  if (!active || active->empty()) return std::nullopt;
  const auto health = healthOf(selector, *active);
  if (!health || health->timedOut) return std::nullopt;
  return utf8(health->latencyLabel());
}

QString RouteSelectorRows::markedId(const panel::BackendSelectorService& selector) {
  // Manual mode alone is not enough: until a non-empty manual id exists, the mark falls through to
  // the active backend.
  if (selector.selectionMode() == data::BackendSelectionMode::manual &&
      selector.manualBackendId() && !selector.manualBackendId()->empty()) {
    return utf8(*selector.manualBackendId());
  }
  return utf8(selector.activeBackendId().value_or(std::string()));
}

}  // namespace tarvio::settings
