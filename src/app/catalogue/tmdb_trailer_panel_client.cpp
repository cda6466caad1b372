/*
 * Asks the operator panel addresses for a trailer key in order, and returns the first one that
 * passes isWellFormedKey. Each address gets the same two parameters; a failed request, an
 * unsuccessful answer or a refused key moves on to the next. The check stands between the panel's
 * text and the caller, so no other text is returned as a key.
 */
#include "catalogue/tmdb_trailer_panel_client.h"

#include <algorithm>

#include "catalogue/content_clients_log.h"
#include "catalogue/content_http_client.h"
#include "catalogue/operator_panel_headers.h"
#include "data/config/panel_api_config.h"
#include "panel/operator/panel_json_answer.h"
#include "support/http/url_query.h"
#include "support/json/lenient.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

TmdbTrailerPanelClient::TmdbTrailerPanelClient(const data::OperatorSettings& settings,
                                               std::chrono::milliseconds connectTimeout,
                                               std::chrono::milliseconds receiveTimeout)
    : m_urls(data::PanelApiConfig(settings).tmdbTrailerKeysUrls()),
      m_hasKey(!settings.appKey.empty()),
      m_http(makeContentHttpClient(connectTimeout, receiveTimeout,
                                   operatorPanelHeaders(settings.appKey))) {}

bool TmdbTrailerPanelClient::isWellFormedKey(std::string_view key) {
  // The length is tested first: "abc" fails here, while "abc_DEF-123" with 11 characters goes on
  // to the character test.
  if (key.size() < 8 || key.size() > 64) return false;
  // The ranges are spelled out, so the result does not depend on the locale as std::isalnum would.
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

QCoro::Task<std::optional<std::string>> TmdbTrailerPanelClient::fetchYoutubeKey(
    bool isTv, std::string tmdbId) {
  const std::string id = support::text::trimmed(tmdbId);
  if (id.empty()) co_return std::nullopt;
  if (!m_hasKey) {
    static bool told = false;
    logIdleWithoutKey(told, "trailer key requests");
    co_return std::nullopt;
  }
  const std::vector<std::pair<QString, QString>> parameters{
      {QStringLiteral("tmdb_id"), QString::fromStdString(id)},
      {QStringLiteral("is_tv"), isTv ? QStringLiteral("1") : QStringLiteral("0")}};
  for (const auto& address : m_urls) {
    const QUrl url = support::http::withQuery(QUrl(QString::fromStdString(address)), parameters);
    try {
      const auto answer = panel::PanelJsonAnswer::from(co_await m_http->get(url));
      const auto data = answer.body()["data"];
      // Success and the object are checked before youtube_key is read; continue goes on to the
      // next address.
      if (!answer.succeeded() || !data.isObject()) continue;
      std::string key = support::text::trimmed(support::json::textOf(data["youtube_key"]));
      if (isWellFormedKey(key)) co_return key;
      // The key itself is left out of the log; an empty one is passed over silently.
      if (!key.empty()) qCInfo(lcOperatorContent) << "a trailer key of the wrong form was refused";
    } catch (const support::http::HttpError& e) {
      qCInfo(lcOperatorContent) << "trailer key request failed:" << e.what();
    }
  }
  co_return std::nullopt;
}

}  // namespace tarvio::catalogue
