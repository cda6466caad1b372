#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "app/frame/backend/loopback_backend.h"
#include "app/frame/frame_test_fixture.h"
#include "data/config/operator_settings.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "operator_panel.h"
#include "panel/auth_repository.h"
#include "panel/backend/iptv_route_catalog_sync.h"
#include "panel/operator/panel_sync_config.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::frame::test {

// The operator's route catalogue lists one more loopback backend, whose player API answers
// 600 ms late. Taken up by a signed-in container with adaptive selection on and that route
// chosen by hand, it is the playing route: number 2 (after the account's own server), slow.
struct LateOperatorRoute {
  static constexpr std::chrono::milliseconds kDelay{600};
  static constexpr const char* kAppKey = "slate-harbour-key";

  LateOperatorRoute() {
    operatorPanel.setRoutes(1, "2026-12-01T10:00:00Z",
                            R"([{"id":"late","host":")" + late.panel.baseUrl() + R"("}])");
    operatorPanel.start();
  }

  // True once the late route plays and its probe measured it.
  bool takeUp(support::state::ProviderContainer& c,
              std::shared_ptr<data::DatabaseHelper> database) {
    using namespace std::chrono_literals;
    data::OperatorSettings settings;
    settings.panelSyncHosts = operatorPanel.baseUrls();
    settings.appKey = kAppKey;
    const std::shared_ptr<panel::AuthRepository> repository = c.read(frame::authRepositoryProvider);
    repository->setRouteCatalogSyncFactory([database, settings] {
      return std::make_unique<panel::IptvRouteCatalogSync>(
          panel::PanelSyncConfig(settings), panel::PanelSyncTimeouts{2s, 2s, 200ms}, *database);
    });
    if (!support::blockingWait(repository->refreshIptvRouteCatalog())) return false;
    frame::bumpIptvRouteCatalogRefresh(c);
    support::blockingWait(
        c.notifier(frame::appPreferencesProvider).setAdaptiveBackendEnabled(true));
    auto* selector = c.read(frame::backendSelectorServiceProvider);
    const auto listed = [&] {
      return selector->endpoints().size() == 2u && !selector->isProbing() &&
             selector->lastProbeAt();
    };
    if (!FrameFixture::waitFor(listed, 15000)) return false;
    support::blockingWait(selector->setSelectionMode(data::BackendSelectionMode::manual));
    support::blockingWait(selector->setManualBackend("late"));
    return FrameFixture::waitFor(
        [&] {
          const auto health = selector->activeHealth();
          return selector->activeBackendId() == "late" && health && health->apiRttMs;
        },
        15000);
  }

  LoopbackBackend late{kDelay};
  test_panel::OperatorPanel operatorPanel{kAppKey};
};

}  // namespace tarvio::frame::test
