/*
 * Keeps one telemetry recorder supplied with the current account, backend and scores, and turns
 * what it recorded into the rows of a statistics list. Changes of the preferences, the session and
 * the selector all run the same configure step, which reads its inputs afresh instead of using the
 * value it was notified with. The statistics watch the configured recorder, so asking for them
 * also puts those listeners in place.
 */
#include "frame/backend/backend_telemetry_providers.h"

#include <algorithm>
#include <map>
#include <string>

#include <QCoro/QCoroTask>

#include <QPointer>

#include "frame/backend/iptv_backend_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "panel/backend/combined_backend_scoring.h"
#include "panel/backend/iptv_performance_catalog.h"
#include "playback/controllers/controller_services.h"

namespace tarvio::frame {

using support::state::ProviderContainer;
using support::state::Ref;

namespace {

// Hands over a full snapshot on each call, so it needs no knowledge of which input changed.
// Without a session the account id is passed as an empty optional.
void configure(ProviderContainer& c, panel::BackendDeviceTelemetry& recorder) {
  const auto auth = c.read(authProvider);
  const auto* selector = c.read(backendSelectorServiceProvider);
  std::optional<std::int64_t> accountId;
  if (auth.session) accountId = auth.session->account.id;
  recorder.configure(accountId, selector->activeHostLabel(), selector->activeBackendId(),
                     selector->scores(),
                     c.read(appPreferencesProvider).preferences.adaptiveBackendEnabled);
}

}  // namespace

const support::state::Provider<std::shared_ptr<panel::BackendDeviceTelemetry>>
    backendDeviceTelemetryRecorderProvider("backendDeviceTelemetryRecorderProvider", [](Ref&) {
      return playback::ControllerServices::programWide().deviceTelemetry;
    });

const support::state::Provider<std::shared_ptr<panel::BackendDeviceTelemetry>>
    backendDeviceTelemetryProvider("backendDeviceTelemetryProvider", [](Ref& ref) {
      auto recorder = ref.watch(backendDeviceTelemetryRecorderProvider);
      auto& c = ref.container();
      auto* raw = recorder.get();
      ref.listen(appPreferencesProvider,
                 [&c, raw](const auto&, const auto&) { configure(c, *raw); });
      ref.listen(authProvider, [&c, raw](const auto&, const auto&) { configure(c, *raw); });
      // Read, not watched: a change of the selector reconfigures the same recorder through the
      // listener below, without rebuilding this node.
      auto* selector = ref.read(backendSelectorServiceProvider);
      const auto listener = selector->addListener([&c, raw] { configure(c, *raw); });
      // The selector may go first: its node can be younger than this one.
      ref.onDispose([watched = QPointer<ObservedBackendSelector>(selector), listener] {
        if (watched) watched->removeListener(listener);
      });
      ref.listen(deviceDiagnosticsProvider, [raw](const auto&, const auto& next) {
        if (next.hasValue()) raw->setDeviceType();
      });
      // Diagnostics that were ready before this node was made are picked up here; later ones come
      // through the listener above.
      if (c.read(deviceDiagnosticsProvider).hasValue()) raw->setDeviceType();
      configure(c, *raw);
      return recorder;
    });

const support::state::FutureProvider<std::vector<panel::BackendTelemetryStats>>
    backendTelemetryStatsProvider(
        "backendTelemetryStatsProvider",
        [](Ref& ref) -> QCoro::Task<std::vector<panel::BackendTelemetryStats>> {
          auto recorder = ref.watch(backendDeviceTelemetryProvider);
          const auto* selector = ref.watch(backendSelectorServiceProvider);
          const auto auth = ref.watch(authProvider);
          if (!auth.session) co_return std::vector<panel::BackendTelemetryStats>{};
          // Endpoints, labels and scores are copied before the await, so nothing after it touches
          // the selector.
          const auto endpoints = selector->endpoints();
          std::map<std::string, std::string> labels;
          for (const auto& e : endpoints) labels.emplace(e.id, e.displayLabel());
          std::map<std::string, double> scores;
          for (const auto& s : selector->scores()) scores.emplace(s.endpoint.id, s.finalScore);

          auto reading = recorder->statsForAccount(auth.session->account.id, scores, labels);
          auto stats = co_await std::move(reading);
          const panel::CombinedBackendScoring combined;
          for (const auto& e : endpoints) {
            // A backend without samples still gets a row: with endpoints A and B and a reading for
            // A alone, A's row stays as it is and B's is built here.
            const bool listed = std::any_of(stats.begin(), stats.end(),
                                            [&](const auto& r) { return r.backendId == e.id; });
            if (listed) continue;
            panel::BackendTelemetryStats row;
            row.backendId = e.id;
            row.label = labels[e.id];
            const auto score = scores.find(e.id);
            // A backend the selector has not scored counts as 0.
            row.backendScore = score == scores.end() ? 0 : score->second;
            row.hostScore = panel::IptvPerformanceCatalog::scoreForHost(row.label);
            row.combinedScore = combined.combined(row.hostScore, row.backendScore, 0);
            stats.push_back(std::move(row));
          }
          std::sort(stats.begin(), stats.end(), [](const auto& a, const auto& b) {
            // Scores 80 "b", 80 "a" and 90 "c" come out as c, a, b. The label decides ties because
            // std::sort does not keep the order of equal elements.
            if (a.combinedScore != b.combinedScore) return a.combinedScore > b.combinedScore;
            return a.label < b.label;
          });
          co_return stats;
        });

}  // namespace tarvio::frame
