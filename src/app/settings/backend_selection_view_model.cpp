/*
 * Builds what the backend block shows out of two sources, the backend selector and this device's
 * playback statistics, and runs the manual route catalogue refresh. rebuildRows copies chips,
 * tiles, cards and load state into the members that the properties read. The refresh is a separate
 * path: it awaits the repository, signals a stored catalogue through the container and reports in
 * the snack.
 */
#include "settings/backend_selection_view_model.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "frame/backend/backend_telemetry_providers.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/common/frame_log.h"
#include "frame/session/auth_providers.h"
#include "settings/backend_selection_rows.h"
#include "support/state/provider_container.h"

namespace tarvio::settings {

BackendSelectionViewModel::BackendSelectionViewModel(QObject* parent)
    : BackendControlsViewModel(kRefreshReason, parent) {}

BackendSelectionViewModel::BackendSelectionViewModel(support::state::ProviderContainer& container,
                                                     QObject* parent)
    : BackendControlsViewModel(kRefreshReason, container, parent) {
  // Called here and not in the base constructor: while that one runs, virtual calls would not
  // reach this class's overrides and the list models do not exist yet.
  attach();
}

BackendSelectionViewModel::~BackendSelectionViewModel() = default;

void BackendSelectionViewModel::attachMore() {
  m_statistics = m_container->listen(frame::backendTelemetryStatsProvider,
                                     [this](const auto&, const auto&) { rebuild(); });
}

void BackendSelectionViewModel::rebuildRows(const frame::ObservedBackendSelector* selector) {
  // A null selector leaves the chips and tiles of the last call in place; the statistics below are
  // refreshed either way.
  if (selector) {
    m_summaryChips = BackendSelectionRows::summaryChips(m_strings, *selector);
    m_tiles.setRows(BackendSelectionRows::tiles(m_strings, *selector));
  }
  const auto statistics = m_container->read(frame::backendTelemetryStatsProvider);
  m_statsLoading = statistics.isLoading();
  m_statsError = QString::fromStdString(statistics.errorText());
  std::vector<BackendStatsCard> cards;
  if (!statistics.hasError() && statistics.hasValue()) {
    static const std::vector<panel::IptvBackendEndpoint> kNone;
    const auto& endpoints = selector ? selector->endpoints() : kNone;
    for (const auto& row : *statistics.value()) {
      cards.push_back(BackendSelectionRows::statsCard(m_strings, endpoints, row));
    }
  }
  m_stats.setRows(std::move(cards));
}

QString BackendSelectionViewModel::routesRefreshedText(bool stored) {
  return stored ? QStringLiteral("Route list updated from server.")
                : QStringLiteral("Routes unchanged or server unavailable.");
}

void BackendSelectionViewModel::refreshRoutes() { refreshRoutesNow(); }

QCoro::Task<bool> BackendSelectionViewModel::refreshRoutesNow() {
  if (!m_container) co_return false;
  // Taken before the await, since the block may be destroyed during the fetch; members may be
  // touched afterwards only while the token is alive.
  const auto life = m_life.watch();
  // Held for the fetch: the repository outlives a block that goes meanwhile.
  const std::shared_ptr<panel::AuthRepository> repository =
      m_container->read(frame::authRepositoryProvider);
  bool stored = false;
  try {
    stored = co_await repository->refreshIptvRouteCatalog();
  } catch (const std::exception& e) {
    // A failure ends here: stored stays false, so the snack reports it with the same text as an
    // unchanged catalogue.
    qCWarning(lcFrameSettings) << "Backend selection: the route catalogue refresh failed:"
                               << e.what();
  }
  // Gone meanwhile: the selector takes up a stored catalogue through its own notice.
  if (!life.alive()) co_return stored;
  if (stored) frame::bumpIptvRouteCatalogRefresh(*m_container);
  m_snack.showFor(routesRefreshedText(stored), kMessageTime);
  co_return stored;
}

}  // namespace tarvio::settings
