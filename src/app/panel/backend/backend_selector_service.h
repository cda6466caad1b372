#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QObject>

#include "data/local/database_helper.h"
#include "data/options/backend_selection_mode.h"
#include "panel/backend/backend_health_model.h"
#include "panel/backend/backend_prober.h"
#include "panel/backend/backend_score_model.h"
#include "panel/backend/backend_scoring_engine.h"
#include "panel/backend/iptv_backend_catalog.h"
#include "panel/backend/iptv_backend_endpoint.h"
#include "panel/backend/store/iptv_backend_state_dao.h"
#include "support/coro/life_token.h"
#include "support/http/cancel_token.h"
#include "support/time/clock.h"

namespace tarvio::panel {

// Chooses, per account, the streaming backend that player API requests and stream addresses go
// to: probes the account's backends, scores and ranks them, applies the automatic choice (the
// account's own server whenever it is healthy) or the user's, keeps the result in the database,
// and fails over to the next good backend when playback fails. While a player is active it
// neither probes nor switches on its own; playback failover still switches.
//
// A change notifier: `changed` fires on configuration, the start and end of a probe run, a
// switch, the on/off switch and a mode change. UI thread only; at most one probe run at a time.
// A run that outlives a re-configuration drops its result, and a run asked for meanwhile follows.
// The service's end stops the probe run under way: its steps end at once and drop their result,
// so no run waits on (a held answer, a look-up) once the service is gone.
class BackendSelectorService : public QObject {
  Q_OBJECT

 public:
  // Whether a player holds the global playback gate (the frame asks the playback gate).
  using PlaybackActiveSource = std::function<bool()>;

  static constexpr const char* kDefaultProbeUserAgent = "TiviMate/5.1.0 (Android TV)";
  static constexpr const char* kPrimaryId = "primary";
  // The failing backend's stability is multiplied by this on a playback failover.
  static constexpr double kFailoverPenalty = 0.4;

  // `catalogue`: the built-in backends added to short endpoint lists.
  explicit BackendSelectorService(
      PlaybackActiveSource playbackActive,
      data::DatabaseHelper& helper = data::DatabaseHelper::instance(),
      std::shared_ptr<BackendProber> prober = {},
      std::vector<IptvBackendEndpoint> catalogue = IptvBackendCatalog::builtIn(),
      const support::Clock& clock = support::Clock::system(), QObject* parent = nullptr);
  ~BackendSelectorService() override;

  // Turns the service on for the account, builds its endpoint list (the saved order wins, over
  // the given backends and the server only), restores the saved state and starts a "startup" probe
  // unless playback is active. A failed load of the saved row fails the call.
  QCoro::Task<void> configureForAccount(std::int64_t accountId, std::string serverUrl,
                                        std::string password,
                                        std::vector<IptvBackendEndpoint> endpoints,
                                        std::string probeUserAgent, std::string username);
  // Probes every endpoint, scores, ranks and applies the selection. Returns at once when off, not
  // configured, without endpoints, while a run is in progress, or while playback is active; asked
  // while a run of an older configuration goes on, it runs once that one has ended.
  QCoro::Task<void> runProbeAndSelect(std::string reason);
  // The active backend's base address when on and one is known, else `url`.
  std::string resolveServerUrl(const std::string& url) const;
  // Switches at once (also during playback) to the next good backend and lowers the failing
  // one's stability. False, changing nothing, when off, in manual mode, with fewer than two
  // endpoints, or without another candidate.
  QCoro::Task<bool> failoverOnPlaybackError(std::string reason);

  void setEnabled(bool value);
  QCoro::Task<void> setSelectionMode(data::BackendSelectionMode mode);
  QCoro::Task<void> setManualBackend(std::string id);
  // Deletes the account's saved row and forgets its endpoints, scores, health and active backend.
  QCoro::Task<void> clearForAccount(std::int64_t accountId);

  // Reads the gate; going from locked to idle starts a "playback_idle" probe.
  void syncPlaybackLockFromGate();
  void setPlaybackLocked(bool value);

  std::optional<std::string> activeBaseUrl() const;
  std::optional<IptvBackendEndpoint> activeEndpoint() const;
  std::optional<std::string> activeHostLabel() const;
  std::optional<BackendScoreModel> activeScore() const;
  std::optional<BackendHealthModel> activeHealth() const;

  bool enabled() const { return m_enabled; }
  bool playbackLocked() const { return m_playbackLocked; }
  const std::optional<std::int64_t>& accountId() const { return m_accountId; }
  const std::string& serverUrl() const { return m_serverUrl; }
  const std::string& probeUserAgent() const { return m_probeUserAgent; }
  const std::vector<IptvBackendEndpoint>& endpoints() const { return m_endpoints; }
  const std::vector<BackendScoreModel>& scores() const { return m_scores; }
  const std::vector<BackendHealthModel>& healthResults() const { return m_healthResults; }
  const StabilityMap& stability() const { return m_stability; }
  const std::optional<std::string>& activeBackendId() const { return m_activeBackendId; }
  data::BackendSelectionMode selectionMode() const { return m_selectionMode; }
  const std::optional<std::string>& manualBackendId() const { return m_manualBackendId; }
  bool isProbing() const { return m_isProbing; }
  const std::optional<QDateTime>& lastProbeAt() const { return m_lastProbeAt; }

 signals:
  void changed();

 private:
  void scheduleProbeWhenIdle(const std::string& reason);
  // Ends the current run and starts the one queued behind it, if any.
  void finishProbe();
  QCoro::Task<void> applyAutoSelection(std::string reason);
  QCoro::Task<void> applyManualSelection();
  QCoro::Task<void> setActiveBackend(std::string id, std::string reason, bool force = false);
  QCoro::Task<void> persist();
  std::vector<std::string> failoverCandidatesOrdered() const;
  bool hasEndpoint(const std::string& id) const;

  std::shared_ptr<panel::IptvBackendStateDao> m_stateDao;  // shared with writes in flight
  std::shared_ptr<BackendProber> m_prober;                 // shared with probe runs in flight
  BackendScoringEngine m_engine;
  PlaybackActiveSource m_playbackActive;
  std::vector<IptvBackendEndpoint> m_catalogue;
  const support::Clock& m_clock;

  bool m_enabled = false;
  bool m_playbackLocked = false;
  std::optional<std::int64_t> m_accountId;
  std::string m_username;
  std::string m_password;
  std::string m_serverUrl;
  std::string m_probeUserAgent = kDefaultProbeUserAgent;
  std::vector<IptvBackendEndpoint> m_endpoints;
  std::vector<BackendScoreModel> m_scores;
  std::vector<BackendHealthModel> m_healthResults;
  StabilityMap m_stability;
  std::optional<std::string> m_activeBackendId;
  data::BackendSelectionMode m_selectionMode = data::BackendSelectionMode::automatic;
  std::optional<std::string> m_manualBackendId;
  bool m_isProbing = false;
  std::optional<QDateTime> m_lastProbeAt;
  // Counts configurations; a probe run applies its result only within the one it started in.
  std::uint64_t m_generation = 0;
  std::uint64_t m_probeGeneration = 0;
  std::optional<std::string> m_pendingProbeReason;  // asked for while an outdated run went on
  // The stop of the run under way, cancelled at the end.
  std::shared_ptr<support::http::CancelToken> m_probeStop;
  support::LifeToken m_life;
};

}  // namespace tarvio::panel
