/*
 * Turns the hub's events into tagged log lines and keeps the counts and timings they report. The
 * init, activation and cache counters run for the object's whole life, while onOpenStart takes a
 * new session number and clears the timings of the previous visit. Load starts noted per tab are
 * the base for first-content times, which onBackHome gathers with the cache figures into one
 * summary. onOpenReady and onBackHome stay silent until a visit has been started.
 */
#include "sports/sports_hub_diagnostics.h"

#include <exception>
#include <utility>

#include <QString>

#include "sports/process_resident_memory.h"
#include "sports/sports_log.h"
#include "support/json/number_text.h"

namespace tarvio::sports {

namespace {

// A missing measurement is written as null, so the field keeps its place in the line.
std::string number(const std::optional<std::int64_t>& value) {
  return value ? std::to_string(*value) : "null";
}

template <class Map>
std::optional<std::int64_t> lookup(const Map& map, std::string_view key) {
  // The maps compare with std::less<>, so find takes the string_view without building a
  // std::string.
  const auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

}  // namespace

SportsHubDiagnostics::SportsHubDiagnostics(const support::Clock& clock)
    : m_clock(&clock), m_residentBytes(processResidentBytes) {}

void SportsHubDiagnostics::setResidentBytesReader(ResidentBytesReader reader) {
  // An empty reader brings back the process query; calling an empty std::function would throw and
  // every memory record would say unavailable.
  m_residentBytes = reader ? std::move(reader) : ResidentBytesReader(processResidentBytes);
}

void SportsHubDiagnostics::write(std::string_view tag, const std::string& message) const {
  // Appended piece by piece: GCC 12 at -O3 warns falsely of an overlapping copy for "[" + text.
  std::string line = "[";
  line += tag;
  line += "] ";
  line += message;
  // Without noquote, QDebug would put the string in quotes and escape characters inside it.
  qCInfo(lcSportHub).noquote() << QString::fromStdString(line);
}

std::string SportsHubDiagnostics::session() const { return std::to_string(m_sessionId); }

void SportsHubDiagnostics::onClientInit() {
  write("SPORT_HUB_LAZY", "TheSportsDbPremiumClient init #" + std::to_string(++m_clients));
}

void SportsHubDiagnostics::onRepositoryInit() {
  write("SPORT_HUB_LAZY", "SportsHubRepository init #" + std::to_string(++m_repositories));
}

void SportsHubDiagnostics::onCacheServiceInit() {
  write("SPORT_HUB_LAZY", "SportsHubCacheService init #" + std::to_string(++m_cacheServices));
}

void SportsHubDiagnostics::onCacheDbOpen() {
  write("SPORT_HUB_LAZY", "SportsHubCache DB open #" + std::to_string(++m_dbOpens));
}

void SportsHubDiagnostics::onSessionActivate() {
  write("SPORT_HUB_LAZY", "sportsHubSessionActive=true (#" + std::to_string(++m_activations) + ")");
  recordMemory("sport_enter");
}

void SportsHubDiagnostics::onSessionDeactivate() {
  write("SPORT_HUB_LAZY",
        "sportsHubSessionActive=false (#" + std::to_string(++m_deactivations) + ")");
  recordMemory("sport_leave_back");
}

void SportsHubDiagnostics::onOpenStart() {
  // The first visit is session 1; records written before it carry session_id=0.
  ++m_sessionId;
  m_openStart = now();
  m_openReadyMs.reset();
  m_openReadyLogged = false;
  m_backHomeLogged = false;
  // Starts left from the last visit would make this visit's first-content times span both.
  m_tabLoadStarts.clear();
  m_tabDataMs.clear();
  m_firstContentMs.clear();
  write("SPORT_HUB_OPEN", "start session_id=" + session());
}

void SportsHubDiagnostics::onOpenReady() {
  // Only the first ready of a visit counts, and without a start there is nothing to measure from.
  if (m_openReadyLogged || !m_openStart) return;
  m_openReadyLogged = true;
  m_openReadyMs = now() - *m_openStart;
  write("SPORT_HUB_OPEN",
        "ready session_id=" + session() + " elapsed_ms=" + std::to_string(*m_openReadyMs));
  recordMemory("sport_open_ready");
}

void SportsHubDiagnostics::onTabSwitch(std::string_view fromTab, std::string_view toTab) {
  write("SPORT_HUB_TAB_SWITCH",
        "session_id=" + session() + " from=" + std::string(fromTab) + " to=" + std::string(toTab));
  // A switch also starts the new tab's load timer, so callers need no separate onTabLoadStart.
  onTabLoadStart(toTab);
}

void SportsHubDiagnostics::onRefresh(std::string_view tab) {
  write("SPORT_HUB_REFRESH", "session_id=" + session() + " tab=" + std::string(tab));
  onTabLoadStart(tab);
}

void SportsHubDiagnostics::onTabLoadStart(std::string_view tab) {
  // A later start replaces the earlier one: with starts at 1000 and 4000 and first content at
  // 4300, the time reported is 300 ms, not 3300.
  m_tabLoadStarts.insert_or_assign(std::string(tab), now());
}

void SportsHubDiagnostics::onCacheHit(std::string_view key, std::int64_t elapsedMs, bool warm) {
  // Not reset by onOpenStart, so the number in the line counts hits across visits.
  ++m_cacheHits;
  const std::string phase = warm ? "warm" : "stale";
  const std::string tail =
      " key=" + std::string(key) + " phase=" + phase + " elapsed_ms=" + std::to_string(elapsedMs);
  // One hit gives two lines with the same tail: this one carries the running number, the next the
  // session.
  write("SPORT_HUB_CACHE", "hit #" + std::to_string(m_cacheHits) + tail);
  write("SPORT_HUB_CACHE_HIT", "session_id=" + session() + tail);
}

void SportsHubDiagnostics::onFirstContentVisible(std::string_view tab, int items,
                                                 std::string_view state) {
  // Once a tab has a measured time, further content in the same visit is ignored, even after a
  // refresh has restarted its load timer.
  if (m_firstContentMs.contains(tab)) return;
  std::optional<std::int64_t> elapsed;
  // The tab's own load start is preferred, and the hub's opening serves a tab without one. With
  // the hub opened at 1000, the tab loading from 5000 and content at 5200, the result is 200 ms.
  if (const auto start = lookup(m_tabLoadStarts, tab)) {
    elapsed = now() - *start;
  } else if (m_openStart) {
    elapsed = now() - *m_openStart;
  }
  // With neither start known nothing is stored: the line says first_content_ms=null, and a later
  // call may still record a time.
  if (elapsed) m_firstContentMs.insert_or_assign(std::string(tab), *elapsed);
  write("SPORT_HUB_LOAD_TIME", "session_id=" + session() + " tab=" + std::string(tab) +
                                   " first_content_ms=" + number(elapsed) + " items=" +
                                   std::to_string(items) + " state=" + std::string(state));
}

// Needs no recorder, so the same text can be made without writing a log line; an absent default
// channel or event reads n/a.
std::string SportsHubDiagnostics::iptvAuditCounters(const SportHubIptvMatchAudit& audit) {
  return "events_analyzed=" + std::to_string(audit.eventsAnalyzed) +
         " events_matched=" + std::to_string(audit.eventsMatched) +
         " events_unmatched=" + std::to_string(audit.eventsUnmatched) +
         " channels_low_score=" + std::to_string(audit.channelsLowScore) +
         " channels_duplicate_removed=" + std::to_string(audit.channelsDuplicateRemoved) +
         " channels_epg_unconfirmed=" + std::to_string(audit.channelsEpgUnconfirmed) +
         " default_channel=" + audit.defaultChannel.value_or("n/a") +
         " default_event=" + audit.defaultEvent.value_or("n/a");
}

void SportsHubDiagnostics::onIptvMatchAudit(const SportHubIptvMatchAudit& audit) {
  write("SPORT_HUB_IPTV_AUDIT", "session_id=" + session() + " " + iptvAuditCounters(audit));
}

void SportsHubDiagnostics::onBackHome() {
  // Leaving is summed up once per visit, and onOpenStart arms it again.
  if (m_backHomeLogged || !m_openStart) return;
  m_backHomeLogged = true;
  const int lookups = m_cacheHits + m_cacheMisses;
  const std::string ratio =
      lookups == 0 ? "n/a"
                   : support::json::formatFixed(static_cast<double>(m_cacheHits) / lookups, 2);
  write("SPORT_HUB_BACK_HOME",
        "session_id=" + session() + " duration_ms=" + std::to_string(now() - *m_openStart) +
            " open_ms=" + number(m_openReadyMs) +
            " live_data_ms=" + number(lookup(m_tabDataMs, "liveNow")) +
            " program_data_ms=" + number(lookup(m_tabDataMs, "programToday")) +
            " live_first_content_ms=" + number(lookup(m_firstContentMs, "liveNow")) +
            " program_first_content_ms=" + number(lookup(m_firstContentMs, "programToday")) +
            " cache_hits=" + std::to_string(m_cacheHits) +
            " cache_misses=" + std::to_string(m_cacheMisses) + " cache_hit_ratio=" + ratio +
            " api_requests=" + std::to_string(m_apiRequests));
  recordMemory("sport_back_home");
}

void SportsHubDiagnostics::recordMemory(std::string_view label) {
  std::string message;
  // A failed memory query must not disturb the event being recorded, so whatever it throws ends as
  // text in the line.
  try {
    const std::int64_t bytes = m_residentBytes();
    // Bytes are divided by 1024 × 1024: 157286400 bytes come out as 150 MB.
    message = std::string(label) +
              " rss_mb=" + support::json::formatFixed(static_cast<double>(bytes) / 1048576.0, 2);
  } catch (const std::exception& e) {
    message = std::string(label) + " rss_unavailable (" + e.what() + ")";
  } catch (...) {
    message = std::string(label) + " rss_unavailable (unknown error)";
  }
  write("SPORT_HUB_MEM", message + " session_id=" + session());
}

}  // namespace tarvio::sports
