/*
 * Asks the panel addresses one after another for the upstream addresses of a stream and returns
 * the first usable list. Each address gets one request with its own time-out, so the longest wait
 * grows with the number of addresses. A request error or an unusable answer only moves the loop
 * on.
 */
#include "panel/operator/panel_content_api_client.h"

#include <QUrl>
#include <QUrlQuery>

#include "data/config/address_list.h"
#include "panel/operator/operator_panel_log.h"
#include "panel/operator/panel_json_answer.h"
#include "support/http/http_error.h"
#include "support/json/number_text.h"

namespace tarvio::panel {

using support::http::HttpError;
using support::http::HttpRequest;

PanelContentApiClient::PanelContentApiClient(std::shared_ptr<support::http::HttpClient> http,
                                             data::OperatorSettings settings,
                                             std::chrono::milliseconds requestTimeout)
    : m_http(std::move(http)),
      m_apiConfig(settings),
      m_appKey(settings.appKey),
      m_requestTimeout(requestTimeout) {}

QCoro::Task<std::vector<std::string>> PanelContentApiClient::upstreamUrlsForStream(
    std::int64_t streamId) {
  if (streamId <= 0) co_return {};
  if (m_appKey.empty()) {
    // Static, so the note appears once per process and not once per client or lookup.
    static bool loggedIdle = false;
    if (!loggedIdle) {
      loggedIdle = true;
      qCInfo(lcPanelContent) << "upstream lookups are idle: no application key set";
    }
    co_return {};
  }
  for (const auto& address : m_apiConfig.apiUrls(data::PanelApiConfig::kStreamUpstreamPath)) {
    QUrl url(QString::fromStdString(address));
    // Starting from the address's own query keeps any parameters it already has; stream 42 adds
    // "stream_id=42" after them.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("stream_id"), QString::number(streamId));
    url.setQuery(query);
    HttpRequest request = HttpRequest::get(url);
    request.headers.set("X-App-Key", QByteArray::fromStdString(m_appKey));
    request.options.receiveTimeout = m_requestTimeout;
    // Declared outside the try block because the list is read from it after the block ends.
    std::optional<PanelJsonAnswer> answer;
    try {
      answer = PanelJsonAnswer::from(co_await m_http->send(std::move(request)));
    } catch (const HttpError& e) {
      qCInfo(lcPanelContent) << "upstream lookup failed:" << e.what();
      continue;
    }
    const auto list = answer->body()["data"]["upstream_urls"];
    if (!answer->succeeded() || !list.isArray()) continue;
    std::vector<std::string> urls;
    int dropped = 0;
    for (const auto item : list.elements()) {
      // Items that are not text, and blank ones, are skipped without being counted; the count
      // covers only texts with an unusable address.
      if (!item.isString()) continue;
      const std::string_view trimmed = support::json::trimWhitespace(*item.string());
      if (trimmed.empty()) continue;
      if (!data::isHttpAddress(trimmed)) {
        ++dropped;
        continue;
      }
      urls.emplace_back(trimmed);
    }
    if (dropped > 0) {
      qCWarning(lcPanelContent) << "upstream lookup:" << dropped
                                << "addresses dropped, not http or https";
    }
    // Also returns when no item was kept: an empty list from a successful answer ends the search,
    // and later addresses are not asked.
    co_return urls;
  }
  co_return {};
}

}  // namespace tarvio::panel
