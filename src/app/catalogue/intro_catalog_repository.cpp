/*
 * Keeps a local copy of intro markers in step with a remote catalogue and answers lookups from it.
 * syncIfNeeded compares the stored version with that of the downloaded manifest and replaces the
 * markers when the remote one is newer; resolve asks the local store through m_dao. HTTP and JSON
 * errors during the download are logged and skipped, while nothing here catches database errors.
 */
#include "catalogue/intro_catalog_repository.h"

#include "catalogue/content_clients_log.h"
#include "catalogue/content_http_client.h"
#include "data/config/intro_catalog_config.h"
#include "support/http/url_query.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/number_text.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

IntroCatalogRepository::IntroCatalogRepository()
    : IntroCatalogRepository(data::DatabaseHelper::instance(), data::OperatorSettings::current()) {}

IntroCatalogRepository::IntroCatalogRepository(data::DatabaseHelper& database,
                                               const data::OperatorSettings& settings,
                                               const support::Clock& clock,
                                               std::chrono::milliseconds connectTimeout,
                                               std::chrono::milliseconds receiveTimeout)
    : m_dao(database, clock),
      m_urls(data::IntroCatalogConfig(settings).catalogUrls()),
      m_clock(clock),
      m_http(makeContentHttpClient(connectTimeout, receiveTimeout)) {}

QCoro::Task<std::optional<data::IntroCatalogManifest>>
IntroCatalogRepository::_fetchRemoteManifest() {
  // The current time makes the address differ between requests, so a cache that ignores the header
  // set below still misses.
  const std::vector<std::pair<QString, QString>> cacheBuster{
      {QStringLiteral("t"), QString::number(m_clock.nowMs())}};
  for (const auto& address : m_urls) {
    auto request = support::http::HttpRequest::get(
        support::http::withQuery(QUrl(QString::fromStdString(address)), cacheBuster));
    request.headers.set("Cache-Control", "no-cache, no-store, max-age=0");
    // The try sits inside the loop so that a failing address leads on to the next one. The first
    // JSON object ends the search, and its version is not compared with what later addresses hold.
    try {
      const auto response = co_await m_http->send(std::move(request));
      if (response.body.isEmpty()) continue;
      const auto doc = support::json::Document::parse(std::string_view(
          response.body.constData(), static_cast<std::size_t>(response.body.size())));
      if (!doc.root().isObject()) continue;
      co_return data::IntroCatalogManifest::fromJson(doc.root());
    } catch (const support::http::HttpError& e) {
      qCInfo(lcOperatorContent) << "skip-intro catalogue download failed:" << e.what();
    } catch (const support::json::JsonError&) {
      qCInfo(lcOperatorContent) << "skip-intro catalogue is not JSON";
    }
  }
  co_return std::nullopt;
}

QCoro::Task<void> IntroCatalogRepository::syncIfNeeded() {
  const std::int64_t local = co_await m_dao.localVersion();
  auto manifest = co_await _fetchRemoteManifest();
  // An equal version is skipped too: local 5 and remote 5 leave the markers alone, remote 6
  // replaces them. A failed download also keeps the stored markers.
  if (!manifest || manifest->version <= local) co_return;
  co_await m_dao.replaceAll(manifest->version, std::move(manifest->markers));
}

QCoro::Task<std::optional<data::IntroWindow>> IntroCatalogRepository::resolve(
    std::int64_t durationSecs, std::int64_t episodeNum, std::int64_t season, std::string tmdbId) {
  const auto id = support::json::parseInteger(support::text::trimmed(tmdbId));
  // Blanks around the id are tolerated, so " 1399 " is looked up as 1399; zero and negative ids
  // end here without a lookup.
  if (!id || *id <= 0) co_return std::nullopt;
  const data::IntroLookup episode{
      .tmdbId = *id, .season = season, .episodeNum = episodeNum, .durationSecs = durationSecs};
  co_return co_await m_dao.lookup(episode);
}

}  // namespace tarvio::catalogue
