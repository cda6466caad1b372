/*
 * Keeps the key and base address and answers a lookup with none, without any request; its one
 * effect is a log line when a key is set.
 */
#include "catalogue/tmdb_client.h"

#include "catalogue/content_clients_log.h"

namespace tarvio::catalogue {

TmdbClient::TmdbClient(std::string apiKey, std::string baseUrl)
    : m_apiKey(std::move(apiKey)), m_baseUrl(std::move(baseUrl)) {}

QCoro::Task<std::optional<TmdbMetadata>> TmdbClient::fetchMovie(data::MetadataLanguage,
                                                                std::string) {
  // Static, so the line appears once per process, not once per client.
  static bool told = false;
  if (hasKey() && !told) {
    told = true;
    qCInfo(lcMetadata) << "a movie database key is set, but movie database lookups are not "
                          "available; other sources are used";
  }
  co_return std::nullopt;
}

}  // namespace tarvio::catalogue
