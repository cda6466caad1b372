#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sports/sport_hub_iptv_match_audit.h"
#include "support/time/clock.h"

namespace tarvio::sports {

// The hub's recorder of timings and counts over the program's run: one line per event under the log
// category "SportHub", as "[" + tag + "] " + message. A visit runs from onOpenStart to
// onBackHome; its ready and back-home records are written once. UI thread only.
class SportsHubDiagnostics {
 public:
  using ResidentBytesReader = std::function<std::int64_t()>;

  // The clock must outlive it. The program's is the container's (sportsHubDiagnosticsProvider).
  explicit SportsHubDiagnostics(const support::Clock& clock = support::Clock::system());
  SportsHubDiagnostics(const SportsHubDiagnostics&) = delete;
  SportsHubDiagnostics& operator=(const SportsHubDiagnostics&) = delete;

  // For tests: the clock of "now", and the memory query (which reports failure by throwing).
  void setClock(const support::Clock& clock) { m_clock = &clock; }
  void setResidentBytesReader(ResidentBytesReader reader);

  void onClientInit();
  void onRepositoryInit();
  void onCacheServiceInit();
  void onCacheDbOpen();
  void onOpenStart();
  void onOpenReady();
  void onSessionActivate();
  void onSessionDeactivate();
  void onTabSwitch(std::string_view fromTab, std::string_view toTab);
  void onRefresh(std::string_view tab);
  void onTabLoadStart(std::string_view tab);
  void onCacheHit(std::string_view key, std::int64_t elapsedMs, bool warm);
  // `state` is "data", "empty" or "error".
  void onFirstContentVisible(std::string_view tab, int items, std::string_view state);
  void onIptvMatchAudit(const SportHubIptvMatchAudit& audit);
  // The counters as onIptvMatchAudit writes them after the session ("events_analyzed=… …").
  static std::string iptvAuditCounters(const SportHubIptvMatchAudit& audit);
  void onBackHome();
  void recordMemory(std::string_view label);

  int sessionId() const { return m_sessionId; }
  int cacheHits() const { return m_cacheHits; }
  int cacheDbOpens() const { return m_dbOpens; }

 private:
  void write(std::string_view tag, const std::string& message) const;
  std::int64_t now() const { return m_clock->nowMs(); }
  std::string session() const;

  const support::Clock* m_clock;
  ResidentBytesReader m_residentBytes;
  int m_clients = 0;
  int m_repositories = 0;
  int m_cacheServices = 0;
  int m_dbOpens = 0;
  int m_activations = 0;
  int m_deactivations = 0;
  int m_apiRequests = 0;  // nothing sends requests yet
  int m_cacheHits = 0;
  int m_cacheMisses = 0;  // nothing counts misses yet
  int m_sessionId = 0;
  std::optional<std::int64_t> m_openStart;
  std::optional<std::int64_t> m_openReadyMs;
  bool m_openReadyLogged = false;
  bool m_backHomeLogged = false;
  std::map<std::string, std::int64_t, std::less<>> m_tabLoadStarts;
  std::map<std::string, std::int64_t, std::less<>> m_tabDataMs;  // nothing fills it yet
  std::map<std::string, std::int64_t, std::less<>> m_firstContentMs;
};

}  // namespace tarvio::sports
