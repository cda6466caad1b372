/*
 * Reads cached rows and decodes their JSON into typed records. Each public getter picks a key and
 * a record type and hands over to read(), which fetches the row, checks its age, decodes it on the
 * calling thread or on a worker, and logs a failure before passing it on. Decoding works on its
 * own payload and touches no service state, which is what lets it leave the UI thread.
 */
#include "sports/sports_hub_cache_service.h"

#include <exception>
#include <memory>
#include <utility>

#include <QCoro/QCoroTask>

#include <QString>

#include "sports/sports_hub_cache_ttl.h"
#include "sports/sports_hub_diagnostics.h"
#include "sports/sports_log.h"
#include "support/coro/off_loop.h"
#include "support/json/document.h"
#include "support/json/json_error.h"

namespace tarvio::sports {

namespace {

namespace json = support::json;

template <class Record>
std::optional<std::vector<Record>> decode(std::string payload) {
  const json::Document document = json::Document::parse(std::move(payload));
  const json::Value root = document.root();
  // Another kind of root is reported as no result, which callers can tell apart from an empty
  // array.
  if (!root.isArray()) return std::nullopt;
  std::vector<Record> records;
  records.reserve(root.size());
  std::size_t position = 0;
  for (const json::Value item : root.elements()) {
    if (item.isObject()) {
      try {
        records.push_back(Record::fromJson(item));
      } catch (const json::JsonTypeError& e) {
        // The error is thrown anew with the position in front, as the record's own message cannot
        // know it.
        throw json::JsonTypeError("item " + std::to_string(position) + ": " + e.what());
      }
    }
    // Skipped items count too, so in [3, {...}] a bad record is reported as "item 1", its place in
    // the payload.
    ++position;
  }
  return records;
}

// Carries either the records or the caught exception back to read(), so both ways of decoding end
// in the same check.
template <class Record>
struct DecodeOutcome {
  std::optional<std::vector<Record>> records;
  std::exception_ptr error;
};

template <class Record>
DecodeOutcome<Record> decodeCaught(std::string payload) {
  DecodeOutcome<Record> outcome;
  try {
    outcome.records = decode<Record>(std::move(payload));
  } catch (...) {
    outcome.error = std::current_exception();
  }
  return outcome;
}

}  // namespace

SportsHubCacheService::SportsHubCacheService(SportsHubDatabaseHelper& helper,
                                             const support::Clock& clock,
                                             SportsHubDiagnostics* diagnostics)
    : m_dao(helper), m_clock(clock) {
  if (diagnostics) diagnostics->onCacheServiceInit();
}

QCoro::Task<void> SportsHubCacheService::ensureReady() {
  if (m_ready) co_return;
  // Only completion matters, so a missing row still makes the service ready. If the read throws,
  // the flag stays false and the next call tries again.
  co_await m_dao.get(SportsHubCacheTtl::kPing);
  m_ready = true;
}

std::optional<std::vector<SportsEvent>> SportsHubCacheService::decodeEvents(std::string payload) {
  return decode<SportsEvent>(std::move(payload));
}

std::optional<std::vector<SportsLeague>> SportsHubCacheService::decodeLeagues(std::string payload) {
  return decode<SportsLeague>(std::move(payload));
}

std::optional<std::vector<SportsStandingRow>> SportsHubCacheService::decodeStandings(
    std::string payload) {
  return decode<SportsStandingRow>(std::move(payload));
}

template <class Record>
QCoro::Task<std::optional<std::vector<Record>>> SportsHubCacheService::read(std::string key,
                                                                            bool allowStale) {
  // The key is copied, not moved, because the warning below still needs it.
  auto entry = co_await m_dao.get(key);
  if (!entry) co_return std::nullopt;
  // With a ttlMs of 60000, a row fetched at 1000000 is returned up to 1060000 and refused from
  // 1060001 on, unless stale rows are allowed.
  if (!allowStale && !entry->isFresh(m_clock)) co_return std::nullopt;
  DecodeOutcome<Record> outcome;
  // The limit is 16384 bytes: a payload of 16383 is decoded here, one of 16384 goes to the worker.
  // Either way it is moved out, so the entry's text must not be used afterwards.
  if (entry->payloadJson.size() < kWorkerDecodeBytes) {
    outcome = decodeCaught<Record>(std::move(entry->payloadJson));
  } else {
    // A large payload would hold up the UI loop for several frames.
    auto decoding = support::offLoop([payload = std::move(entry->payloadJson)]() mutable {
      return decodeCaught<Record>(std::move(payload));
    });
    outcome = co_await std::move(decoding);
  }
  if (outcome.error) {
    // The key and where the record sits, never the payload.
    try {
      // Rethrown only to get at its message; the catches here end that throw, and the one after
      // the block delivers the error to the caller.
      std::rethrow_exception(outcome.error);
    } catch (const std::exception& e) {
      qCWarning(lcSportHub).noquote() << QString::fromStdString(
          "[SPORT_HUB_CACHE_ERROR] unreadable key=" + key + " " + e.what());
    } catch (...) {
    }
    std::rethrow_exception(outcome.error);
  }
  co_return std::move(outcome.records);
}

QCoro::Task<std::optional<std::vector<SportsLeague>>> SportsHubCacheService::getCompetitions(
    bool allowStale) {
  co_return co_await read<SportsLeague>(SportsHubCacheTtl::kCompetitions, allowStale);
}

QCoro::Task<std::optional<std::vector<SportsEvent>>> SportsHubCacheService::getProgramToday(
    QDate day, bool allowStale) {
  // The day is part of the key, so another day's programme is never returned, even with stale rows
  // allowed.
  co_return co_await read<SportsEvent>(SportsHubCacheTtl::programTodayDay(day), allowStale);
}

QCoro::Task<std::optional<std::vector<SportsEvent>>> SportsHubCacheService::getLiveScores(
    bool allowStale) {
  co_return co_await read<SportsEvent>(SportsHubCacheTtl::kLiveScores, allowStale);
}

QCoro::Task<std::optional<std::vector<SportsStandingRow>>> SportsHubCacheService::getStandings(
    std::string leagueId, std::optional<std::string> season, bool allowStale) {
  co_return co_await read<SportsStandingRow>(SportsHubCacheTtl::standings(leagueId, season),
                                             allowStale);
}

}  // namespace tarvio::sports
