#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/config/operator_settings.h"
#include "data/local/database_helper.h"
#include "data/local/intro_catalog_dao.h"
#include "data/records/intro_catalog_manifest.h"
#include "data/records/intro_window.h"
#include "support/http/http_client.h"
#include "support/time/clock.h"

namespace tarvio::catalogue {

// The skip-intro windows of series episodes: a catalogue file on the operator hosts, copied
// into the local database whenever its version grows. UI thread only.
class IntroCatalogRepository {
 public:
  IntroCatalogRepository();
  IntroCatalogRepository(data::DatabaseHelper& database, const data::OperatorSettings& settings,
                         const support::Clock& clock = support::Clock::system(),
                         std::chrono::milliseconds connectTimeout = std::chrono::seconds(10),
                         std::chrono::milliseconds receiveTimeout = std::chrono::seconds(15));
  IntroCatalogRepository(const IntroCatalogRepository&) = delete;
  IntroCatalogRepository& operator=(const IntroCatalogRepository&) = delete;

  // Downloads the catalogue and replaces the stored markers when its version is above the
  // stored one; the version never goes back. Database failures reach the caller (and leave the
  // old markers); download failures change nothing.
  QCoro::Task<void> syncIfNeeded();
  // The window of an episode; none for a TMDB id that is not a number above 0.
  QCoro::Task<std::optional<data::IntroWindow>> resolve(std::int64_t durationSecs,
                                                        std::int64_t episodeNum,
                                                        std::int64_t season, std::string tmdbId);

  // The catalogue of the first host that gives a JSON object; none after the last. Never fails.
  QCoro::Task<std::optional<data::IntroCatalogManifest>> _fetchRemoteManifest();

 private:
  data::IntroCatalogDao m_dao;
  std::vector<std::string> m_urls;
  const support::Clock& m_clock;
  std::shared_ptr<support::http::HttpClient> m_http;
};

}  // namespace tarvio::catalogue
