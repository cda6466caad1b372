/*
 * Decides which backend address the account uses and saves that choice. configureForAccount()
 * restores the saved state and asks for a probe run; runProbeAndSelect() probes, scores and ranks,
 * then passes to the automatic or manual selection, which switch through setActiveBackend() and
 * save through persist(). Active playback puts runs off and blocks switches, except for a
 * failover. m_generation tells configurations apart, so a run's late result can be dropped. The
 * service may be destroyed during any co_await, so code after one must check that before it
 * touches members.
 */
#include "panel/backend/backend_selector_service.h"

#include <algorithm>
#include <utility>

#include <QPointer>

#include "panel/backend/backend_log.h"
#include "support/log/redact.h"

namespace tarvio::panel {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }
QString q(const std::optional<std::string>& text) {
  return text ? QString::fromStdString(*text) : QStringLiteral("null");
}
QString redacted(const std::optional<std::string>& url) {
  return url ? q(support::log::redact(*url)) : QStringLiteral("null");
}

bool isGoodHealth(const BackendHealthModel& h) {
  // Stands behind both the preference for the account's own server and the front group of the
  // failover order.
  return h.apiValid && !h.timedOut && h.connectMs.has_value();
}

// A probe run started on its own: its failure is logged, and nothing runs on once the service is
// gone.
QCoro::Task<void> runDetached(QPointer<BackendSelectorService> service, std::string reason) {
  try {
    co_await service->runProbeAndSelect(std::move(reason));
  } catch (const std::exception& e) {
    qCWarning(lcBackendSelector).noquote()
        << "probe run failed: " + q(support::log::redact(e.what()));
  }
}

}  // namespace

BackendSelectorService::BackendSelectorService(PlaybackActiveSource playbackActive,
                                               data::DatabaseHelper& helper,
                                               std::shared_ptr<BackendProber> prober,
                                               std::vector<IptvBackendEndpoint> catalogue,
                                               const support::Clock& clock, QObject* parent)
    : QObject(parent),
      m_stateDao(std::make_shared<panel::IptvBackendStateDao>(helper, clock)),
      m_prober(prober ? std::move(prober)
                      : std::make_shared<BackendProber>(nullptr, BackendProbeLimits{}, clock)),
      m_playbackActive(std::move(playbackActive)),
      m_catalogue(std::move(catalogue)),
      m_clock(clock) {}

BackendSelectorService::~BackendSelectorService() {
  // Ended before the cancel, so that a run woken by it finds the service gone and leaves the
  // members alone.
  m_life.end();
  if (m_probeStop) m_probeStop->cancel(QStringLiteral("closed"));
}

QCoro::Task<void> BackendSelectorService::configureForAccount(
    std::int64_t accountId, std::string serverUrl, std::string password,
    std::vector<IptvBackendEndpoint> endpoints, std::string probeUserAgent, std::string username) {
  ++m_generation;  // a run of the previous configuration must not apply its result to this one
  m_enabled = true;
  m_accountId = accountId;
  m_serverUrl = std::move(serverUrl);
  m_username = std::move(username);
  m_password = std::move(password);
  m_probeUserAgent = std::move(probeUserAgent);
  // The catalogue is merged in first, so the clean-up against the account's own server address
  // covers its entries too.
  m_endpoints = IptvBackendEndpoint::dedupeWithPrimary(
      m_serverUrl, IptvBackendCatalog::mergeWithCatalog(endpoints, m_catalogue));

  // Guards the members after the wait. The DAO is held by a shared copy, so it outlives the
  // service while the query runs.
  QPointer<BackendSelectorService> self(this);
  auto dao = m_stateDao;
  const auto saved = co_await dao->getForAccount(accountId);
  if (!self) co_return;
  if (!saved) {
    if (!m_endpoints.empty() && !m_activeBackendId) m_activeBackendId = m_endpoints.front().id;
  } else {
    m_selectionMode = saved->selectionMode;
    m_manualBackendId = saved->manualBackendId;
    m_scores = saved->scores;
    m_activeBackendId = saved->activeBackendId;
    m_lastProbeAt = saved->lastProbeAt;
    m_stability = saved->stability;
    // The saved order wins, but only over hosts the account's credentials may go to: a backend
    // dropped from the given list since the save gets no request, and one new to it is added.
    const auto within = [](const std::vector<IptvBackendEndpoint>& list,
                           const IptvBackendEndpoint& e) {
      return std::any_of(list.begin(), list.end(),
                         [&](const auto& other) { return other.baseUrl() == e.baseUrl(); });
    };
    std::vector<IptvBackendEndpoint> kept;
    for (const auto& e : saved->endpoints) {
      if (within(m_endpoints, e)) kept.push_back(e);
    }
    // With B, A, X saved and A, B, C given, X is dropped and C goes to the end: B, A, C, before
    // the primary rule is applied again. Backends are matched by address, not by id. If no saved
    // one is still listed, the given list stands.
    if (!kept.empty()) {
      for (const auto& e : m_endpoints) {
        if (!within(kept, e)) kept.push_back(e);
      }
      m_endpoints = IptvBackendEndpoint::dedupeWithPrimary(m_serverUrl, kept);
    }
  }
  // An id left from another account or an older list would name a backend with no address.
  if (!m_activeBackendId || !hasEndpoint(*m_activeBackendId)) {
    m_activeBackendId =
        m_endpoints.empty() ? std::nullopt : std::optional<std::string>(m_endpoints.front().id);
  }
  qCInfo(lcBackendSelector).noquote() << "configured account=" + QString::number(accountId) +
                                             " endpoints=" + QString::number(m_endpoints.size()) +
                                             " active=" + q(m_activeBackendId);
  emit changed();
  scheduleProbeWhenIdle("startup");
}

// A run put off here is not queued. When syncPlaybackLockFromGate() later sees playback end, it
// asks for a new one with the reason "playback_idle".
void BackendSelectorService::scheduleProbeWhenIdle(const std::string& reason) {
  syncPlaybackLockFromGate();
  if (m_playbackLocked) {
    qCInfo(lcBackendSelector).noquote() << "probe deferred (playback active) reason=" + q(reason);
    return;
  }
  // A QCoro task starts at once, so the run goes as far as its first real wait before this call
  // returns.
  runDetached(this, reason);  // not awaited
}

void BackendSelectorService::syncPlaybackLockFromGate() {
  // Without a playback source the service counts as unlocked.
  const bool locked = m_playbackActive && m_playbackActive();
  const bool wasLocked = m_playbackLocked;
  setPlaybackLocked(locked);
  // The new state must be set before this call: scheduleProbeWhenIdle() syncs again, and finding
  // no further change is what keeps the two from calling each other without end.
  if (wasLocked && !locked) scheduleProbeWhenIdle("playback_idle");
}

// Sets the flag and nothing more: releasing the lock here starts no probe, and the next sync
// replaces the value with the playback source's answer.
void BackendSelectorService::setPlaybackLocked(bool value) {
  if (value == m_playbackLocked) return;
  m_playbackLocked = value;
  if (value)
    qCInfo(lcBackendSwitch).noquote()
        << QString::fromUtf8("playback locked — backend switch deferred");
}

QCoro::Task<void> BackendSelectorService::runProbeAndSelect(std::string reason) {
  if (m_isProbing && m_probeGeneration != m_generation) {
    // The running probe is of an older configuration and will drop its result: this one follows.
    qCInfo(lcBackendSelector).noquote()
        << "probe queued (configuration changed) reason=" + q(reason);
    // One reason is held, the latest, so several requests during an outdated run lead to a single
    // new one.
    m_pendingProbeReason = reason;
    co_return;
  }
  // A request that meets a running probe of the same configuration ends here, as that probe's
  // result serves it too.
  if (!m_enabled || !m_accountId || m_endpoints.empty() || m_isProbing) co_return;
  syncPlaybackLockFromGate();
  if (m_playbackLocked) {
    qCInfo(lcBackendSelector).noquote() << "probe skipped (playback active) reason=" + q(reason);
    co_return;
  }
  m_isProbing = true;
  // Remembered so that the result can be checked against the configuration in force when it
  // arrives.
  m_probeGeneration = m_generation;
  emit changed();
  qCInfo(lcBackendSelector).noquote()
      << "probe start reason=" + q(reason) + " count=" + QString::number(m_endpoints.size());
  // The watch and the shared prober are locals, so both stay usable if the service is destroyed
  // during the wait.
  const auto alive = m_life.watch();
  auto prober = m_prober;
  m_probeStop = support::http::CancelToken::create();
  try {
    auto results = co_await prober->probeAll(m_endpoints, m_password, m_probeUserAgent, m_username,
                                             m_probeStop);
    if (!alive.alive()) co_return;
    if (m_probeGeneration != m_generation) {
      qCInfo(lcBackendSelector).noquote()
          << "probe result dropped (configuration changed) reason=" + q(reason);
      // Ends the outdated run without touching scores or the active backend, and starts the run
      // queued meanwhile, if there is one.
      finishProbe();
      co_return;
    }
    m_healthResults = std::move(results);
    std::vector<BackendScoreModel> collected;
    // Built anew from the probed backends, so values of ids no longer listed fall away.
    StabilityMap next;
    for (const auto& health : m_healthResults) {
      const std::string& id = health.endpoint.id;
      // Score and stored value both start from the same previous stability. They differ after a
      // time-out, which halves it in the score but not in the map.
      const double previous = BackendScoringEngine::readStability(m_stability, id);
      auto score = m_engine.score(health.endpoint, health, previous);
      next[id] = m_engine.nextStability(health, previous);
      qCInfo(lcBackendScore).noquote()
          << q(id) + " final=" + QString::number(score.finalScore, 'f', 1) +
                 " lat=" + QString::number(score.latencyScore, 'f', 0) +
                 " rel=" + QString::number(score.reliabilityScore, 'f', 0);
      collected.push_back(std::move(score));
    }
    m_stability = std::move(next);
    // Must come before the selection: the stickiness rule needs the backend active until now, and
    // the selection may change it.
    m_scores = m_engine.rank(m_activeBackendId, std::move(collected));
    m_lastProbeAt = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).toLocalTime();
    if (m_selectionMode == data::BackendSelectionMode::manual) {
      co_await applyManualSelection();
    } else {
      co_await applyAutoSelection(reason);
    }
  } catch (...) {
    // Without this a failed run would leave m_isProbing set, and later runs of this configuration
    // would return at once. The error still goes on to the caller.
    if (alive.alive()) finishProbe();
    throw;
  }
  // The selection waits for the database, so the service may have gone since the check above.
  if (!alive.alive()) co_return;
  finishProbe();
}

void BackendSelectorService::finishProbe() {
  // Cleared before anything is scheduled, because the run started below tests this flag.
  m_isProbing = false;
  m_probeStop.reset();
  emit changed();
  if (!m_pendingProbeReason) return;
  const std::string reason = *m_pendingProbeReason;
  // Taken out before the call, so the run it starts does not find the same request again when it
  // finishes.
  m_pendingProbeReason.reset();
  scheduleProbeWhenIdle(reason);
}

QCoro::Task<void> BackendSelectorService::applyAutoSelection(std::string reason) {
  if (hasEndpoint(kPrimaryId)) {
    const auto primary = std::find_if(m_healthResults.begin(), m_healthResults.end(),
                                      [](const auto& h) { return h.endpoint.id == kPrimaryId; });
    // The account's own server, when healthy, wins whatever the other backends score.
    if (primary != m_healthResults.end() && isGoodHealth(*primary)) {
      co_await setActiveBackend(kPrimaryId, reason + ":reseller_preferred");
      co_return;
    }
  }
  // The scores are already ranked, stickiness included. Without scores this is the first endpoint;
  // with no endpoints either, the active backend stays as it is.
  if (const auto best = m_engine.pickBest(m_scores, m_endpoints)) {
    co_await setActiveBackend(best->id, reason);
  }
}

QCoro::Task<void> BackendSelectorService::applyManualSelection() {
  // Manual mode without a chosen backend keeps the active one.
  if (!m_manualBackendId) co_return;
  if (!hasEndpoint(*m_manualBackendId)) {
    // Showing the manual choice while playing another backend would mislead: choose as in
    // automatic mode until the backend is listed again.
    qCInfo(lcBackendSelector).noquote() << "manual backend " + q(*m_manualBackendId) +
                                               " not among the endpoints, automatic selection";
    co_await applyAutoSelection("manual_fallback");
    co_return;
  }
  co_await setActiveBackend(*m_manualBackendId, "manual");
}

// Switches unless playback holds the lock. With force the lock is passed over, which failover uses
// because the stream being protected has already failed.
QCoro::Task<void> BackendSelectorService::setActiveBackend(std::string id, std::string reason,
                                                           bool force) {
  if (!m_playbackLocked || force) {
    if (id != m_activeBackendId) {
      const auto old = m_activeBackendId;
      m_activeBackendId = id;
      qCInfo(lcBackendSwitch).noquote() << "BackendSwitch " + q(old) + QString::fromUtf8(" → ") +
                                               q(id) + " reason=" + q(reason) +
                                               " url=" + redacted(activeBaseUrl());
      emit changed();
    }
  } else {
    qCInfo(lcBackendSwitch).noquote()
        << "switch to " + q(id) + " blocked (playback active) reason=" + q(reason);
  }
  // Saved even when the id is unchanged or the switch was blocked, since a run has new scores and
  // stability to keep. A blocked id is not remembered; the row then holds the old active one.
  co_await persist();
}

QCoro::Task<void> BackendSelectorService::persist() {
  // After clearForAccount() there is no account, and so no row to write.
  if (!m_accountId) co_return;
  auto dao = m_stateDao;
  // A named row: this compiler destroys a braced temporary inside co_await twice.
  panel::IptvBackendStateRow row{*m_accountId,      m_endpoints, m_activeBackendId, m_selectionMode,
                                 m_manualBackendId, m_scores,    m_stability,       m_lastProbeAt};
  // The row was filled before this wait, so it holds the state as it was at the call.
  co_await dao->upsert(std::move(row));
}

// Orders the backends to try after a playback error: healthy ones by score, then the remaining
// ones as listed. With no probe yet, the result is simply the list order.
std::vector<std::string> BackendSelectorService::failoverCandidatesOrdered() const {
  const auto healthMs = [](const BackendScoreModel& s) -> std::int64_t {
    if (!s.health) return 99999;
    return s.health->apiRttMs.value_or(
        s.health->connectMs.value_or(s.health->rttMs.value_or(99999)));
  };
  // Sorted afresh because m_scores may have the current backend in front through stickiness. With
  // A active at 75 and B at 82, m_scores starts with A, and this list with B.
  std::vector<BackendScoreModel> sorted = m_scores;
  std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
    if (a.finalScore != b.finalScore) return a.finalScore > b.finalScore;
    // At equal scores the quicker one goes first, 120 ms before 200; one without a time counts as
    // 99999 and goes last.
    return healthMs(a) < healthMs(b);
  });
  std::vector<std::string> ids;
  const auto add = [&](const std::string& id) {
    // Only listed backends: another one would have no address to switch to.
    if (hasEndpoint(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  for (const auto& s : sorted) {
    if (s.health && isGoodHealth(*s.health)) add(s.endpoint.id);
  }
  // Backends that failed their probe or had none stay available as a last resort; add() skips
  // those already in the list.
  for (const auto& e : m_endpoints) add(e.id);
  return ids;
}

QCoro::Task<bool> BackendSelectorService::failoverOnPlaybackError(std::string reason) {
  // A manual choice is not overruled by a playback error, and a single backend leaves nothing to
  // switch to.
  if (!m_enabled || m_selectionMode != data::BackendSelectionMode::automatic ||
      m_endpoints.size() < 2)
    co_return false;
  const auto candidates = failoverCandidatesOrdered();
  const auto target = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const std::string& id) { return id != m_activeBackendId; });
  if (target == candidates.end()) co_return false;
  const auto old = m_activeBackendId;
  if (old) {
    // Lowers the stability the next probe starts from, so the failed backend returns with a weaker
    // score; the present scores stay as they are. Done before setActiveBackend(), which also saves
    // it.
    m_stability[*old] = std::clamp(
        BackendScoringEngine::readStability(m_stability, *old) * kFailoverPenalty, 0.0, 100.0);
  }
  const std::string to = *target;
  QPointer<BackendSelectorService> self(this);
  co_await setActiveBackend(to, "playback_failover:" + reason, true);
  // Still true, because the switch was made before the wait for the database.
  if (!self) co_return true;
  qCInfo(lcBackendSwitch).noquote()
      << "failover " + q(old) + QString::fromUtf8(" → ") + q(to) + " reason=" + q(reason);
  co_return true;
}

// Falls back to the caller's own address when the service is disabled or has none to offer.
std::string BackendSelectorService::resolveServerUrl(const std::string& url) const {
  if (!m_enabled) return url;
  return activeBaseUrl().value_or(url);
}

std::optional<std::string> BackendSelectorService::activeBaseUrl() const {
  if (!m_enabled) return std::nullopt;
  // Before there is a list, the configured server address serves. With a list, an active id that
  // is not in it falls back to the first entry.
  if (m_endpoints.empty()) {
    if (m_serverUrl.empty()) return std::nullopt;
    return m_serverUrl;
  }
  if (const auto e = activeEndpoint()) return e->baseUrl();
  return m_endpoints.front().baseUrl();
}

std::optional<IptvBackendEndpoint> BackendSelectorService::activeEndpoint() const {
  if (!m_activeBackendId) return std::nullopt;
  for (const auto& e : m_endpoints) {
    if (e.id == *m_activeBackendId) return e;
  }
  return std::nullopt;
}

std::optional<std::string> BackendSelectorService::activeHostLabel() const {
  if (const auto e = activeEndpoint()) return e->displayLabel();
  return std::nullopt;
}

std::optional<BackendScoreModel> BackendSelectorService::activeScore() const {
  for (const auto& s : m_scores) {
    if (s.endpoint.id == m_activeBackendId) return s;
  }
  return std::nullopt;
}

// Health results are not restored from the database as the scores are, so after a start there are
// none until a probe run has delivered them.
std::optional<BackendHealthModel> BackendSelectorService::activeHealth() const {
  for (const auto& h : m_healthResults) {
    if (h.endpoint.id == m_activeBackendId) return h;
  }
  return std::nullopt;
}

// Turning it on starts no probe, and turning it off does not stop one under way. While it is off,
// new runs return at once and activeBaseUrl() gives none.
void BackendSelectorService::setEnabled(bool value) {
  if (value == m_enabled) return;
  m_enabled = value;
  qCInfo(lcBackendSelector).noquote() << (value ? "enabled=true" : "enabled=false");
  emit changed();
}

QCoro::Task<void> BackendSelectorService::setSelectionMode(data::BackendSelectionMode mode) {
  m_selectionMode = mode;
  QPointer<BackendSelectorService> self(this);
  // Saved here because neither branch is sure to do it: the probe may be put off, and manual mode
  // may have no backend chosen.
  co_await persist();
  if (!self) co_return;
  emit changed();
  if (mode == data::BackendSelectionMode::automatic) {
    // Automatic mode does not pick from the old scores; the active backend stays until a new run
    // has measured them all.
    scheduleProbeWhenIdle("mode_auto");
  } else {
    co_await applyManualSelection();
  }
}

QCoro::Task<void> BackendSelectorService::setManualBackend(std::string id) {
  m_manualBackendId = std::move(id);
  m_selectionMode = data::BackendSelectionMode::manual;
  // Saves mode and id together. If playback blocks the switch, the choice remains, and the next
  // probe run in manual mode applies it.
  co_await applyManualSelection();
}

QCoro::Task<void> BackendSelectorService::clearForAccount(std::int64_t accountId) {
  auto dao = m_stateDao;
  QPointer<BackendSelectorService> self(this);
  co_await dao->deleteForAccount(accountId);
  if (!self) co_return;
  // Makes a run still under way drop its result, which belongs to the removed account.
  ++m_generation;
  // Otherwise the end of that run would ask for another one.
  m_pendingProbeReason.reset();
  m_endpoints.clear();
  m_scores.clear();
  m_healthResults.clear();
  m_activeBackendId.reset();
  m_accountId.reset();
  emit changed();
}

bool BackendSelectorService::hasEndpoint(const std::string& id) const {
  return std::any_of(m_endpoints.begin(), m_endpoints.end(),
                     [&](const auto& e) { return e.id == id; });
}

}  // namespace tarvio::panel
