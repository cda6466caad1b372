/*
 * Fetches the operator's top lists from the first panel address whose answer can be used.
 * Addresses are tried in the order the configuration gives them, and a transport error, an
 * unsuccessful answer or unreadable JSON leads to the next one. The caller sees none of these
 * failures, just an empty result after the last address.
 */
#include "catalogue/top_content_api_client.h"

#include "catalogue/content_clients_log.h"
#include "catalogue/content_http_client.h"
#include "catalogue/operator_panel_headers.h"
#include "data/config/panel_api_config.h"
#include "panel/operator/panel_json_answer.h"
#include "support/json/json_error.h"

namespace tarvio::catalogue {

TopContentApiClient::TopContentApiClient(const data::OperatorSettings& settings,
                                         std::chrono::milliseconds connectTimeout,
                                         std::chrono::milliseconds receiveTimeout)
    : m_urls(data::PanelApiConfig(settings).topContentUrls()),
      m_hasKey(!settings.appKey.empty()),
      m_http(makeContentHttpClient(connectTimeout, receiveTimeout,
                                   operatorPanelHeaders(settings.appKey))) {}

QCoro::Task<std::optional<data::TopContentResponse>> TopContentApiClient::fetch() {
  if (!m_hasKey) {
    static bool told = false;
    logIdleWithoutKey(told, "top content requests");
    co_return std::nullopt;
  }
  for (const auto& address : m_urls) {
    const QUrl url(QString::fromStdString(address));
    try {
      const auto answer = panel::PanelJsonAnswer::from(co_await m_http->get(url));
      const auto data = answer.body()["data"];
      // Passed over without a log line, unlike the two caught errors.
      if (!answer.succeeded() || !data.isObject()) continue;
      // Built inside the try, so a JsonError from reading the record also moves on to the next
      // address.
      co_return data::TopContentResponse::fromJson(data);
    } catch (const support::http::HttpError& e) {
      qCInfo(lcOperatorContent) << "top content request failed:" << e.what();
    } catch (const support::json::JsonError& e) {
      qCInfo(lcOperatorContent) << "top content answer unreadable:" << e.what();
    }
  }
  co_return std::nullopt;
}

}  // namespace tarvio::catalogue
