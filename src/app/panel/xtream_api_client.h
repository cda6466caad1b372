#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include <QUrl>

#include "data/errors/xtream_api_exception.h"
#include "data/records/epg_response.h"
#include "data/records/live_category.h"
#include "data/records/live_stream.h"
#include "data/records/player_auth_response.h"
#include "data/records/series_category.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_category.h"
#include "data/records/vod_info_response.h"
#include "data/records/vod_stream.h"
#include "panel/http_client_factory.h"
#include "panel/user_agent_service.h"
#include "panel/xtream_credentials.h"
#include "support/http/cancel_token.h"
#include "support/http/http_client.h"
#include "support/json/document.h"

namespace tarvio::panel {

using data::XtreamApiException;
using data::XtreamFailureKind;

// A decoded panel answer: JSON when the server declared a JSON content type (none for an empty
// body), else the body as text.
struct PanelAnswer {
  std::optional<support::json::Document> json;
  std::string text;
  qsizetype bodyBytes = 0;  // the body as received

  // The JSON root; a missing value for a text answer or an empty one.
  support::json::Value root() const { return json ? json->root() : support::json::Value(); }
};

// Query keys after username, password and action, in the order sent.
using QueryKeys = std::vector<std::pair<std::string, std::string>>;

// The panel's player API: every call is a GET of <panel>/player_api.php with the user name and
// password in the query. Transport failures become XtreamApiException with a fixed Romanian text;
// errors of the record readers pass through. Stateless apart from its HTTP client; any number of
// calls may run at once. UI thread only.
class XtreamApiClient {
 public:
  static constexpr const char* kInvalidServerUrl = "URL server invalid";
  static constexpr const char* kInvalidCredentials = "Credentiale invalide sau server indisponibil";
  static constexpr const char* kAuthFailed = "Autentificare eșuată — verificați user/parolă";
  static constexpr const char* kAnswerTooLarge = "Răspunsul serverului este prea mare";

  // Body caps per request kind, far above real panels: the sign-in answer is a few hundred bytes,
  // one title's details or guide some megabytes, the largest catalogue lists tens of megabytes.
  static constexpr std::int64_t kLoginAnswerCap = 1LL << 20;
  static constexpr std::int64_t kDetailAnswerCap = 64LL << 20;
  static constexpr std::int64_t kListAnswerCap = 256LL << 20;
  // The cap of one action (none: the sign-in).
  static std::int64_t answerCap(const std::optional<std::string>& action);

  // Over the given User-Agent service (it must outlive the client); without one, over a private
  // service that stays in mode automatic.
  explicit XtreamApiClient(UserAgentService* userAgentService = nullptr,
                           HttpClientProfiles profiles = {});
  // Over a client made elsewhere (its profile and interceptors as they are).
  explicit XtreamApiClient(std::unique_ptr<support::http::HttpClient> client);
  ~XtreamApiClient();

  // The login test: the panel's answer when it accepts the account. The cancel token stops the
  // request (it then fails with kind network).
  QCoro::Task<data::PlayerAuthResponse> authenticate(
      std::string password, std::string serverUrl, std::string username,
      std::shared_ptr<support::http::CancelToken> cancel = {});
  // The list actions give an empty list when the answer is not a JSON array (an error object,
  // text under another content type, nothing). categoryId is sent as given, when given.
  QCoro::Task<std::vector<data::LiveCategory>> getLiveCategories(XtreamCredentials c);
  QCoro::Task<std::vector<data::LiveStream>> getLiveStreams(
      XtreamCredentials c, std::optional<std::string> categoryId = std::nullopt);
  QCoro::Task<std::vector<data::VodCategory>> getVodCategories(XtreamCredentials c);
  QCoro::Task<std::vector<data::VodStream>> getVodStreams(
      XtreamCredentials c, std::optional<std::string> categoryId = std::nullopt);
  // Not an object: kind content, "Detalii VOD indisponibile".
  QCoro::Task<data::VodInfoResponse> getVodInfo(XtreamCredentials c, std::int64_t vodId);
  QCoro::Task<std::vector<data::SeriesCategory>> getSeriesCategories(XtreamCredentials c);
  QCoro::Task<std::vector<data::SeriesListItem>> getSeries(
      XtreamCredentials c, std::optional<std::string> categoryId = std::nullopt);
  // The decoded series information (an object); anything else fails with kind content,
  // "Detalii serial indisponibile".
  QCoro::Task<support::json::Document> getSeriesInfoMap(XtreamCredentials c, std::int64_t seriesId);
  // Not an object: no listings.
  QCoro::Task<data::EpgResponse> getShortEpg(XtreamCredentials c, std::int64_t streamId, int limit);
  QCoro::Task<data::EpgResponse> getSimpleDataTable(XtreamCredentials c, std::int64_t streamId);

  // The one request routine behind every call. An answer past answerCap(action) fails with
  // kAnswerTooLarge (kind network, no status) before it is parsed.
  QCoro::Task<PanelAnswer> getJson(std::string password, std::string serverUrl,
                                   std::string username, std::optional<std::string> action,
                                   QueryKeys extraQuery,
                                   std::shared_ptr<support::http::CancelToken> cancel = {});

  // The request's base address: trimmed, http:// in front when it names no scheme, trailing
  // slashes and user info removed. Throws XtreamApiException kInvalidServerUrl (kind auth) for an
  // empty text, one without a host or one of another scheme than http(s).
  static QUrl normalizeRequestServerUrl(std::string_view text);
  // The Romanian text of a transport failure.
  static std::string requestErrorMessage(const support::http::HttpError& error);
  // The address of one call, with exactly these query keys, every name and value percent-encoded.
  static QUrl playerApiUrl(const QUrl& base, const QueryKeys& query);

 private:
  QCoro::Task<PanelAnswer> call(XtreamCredentials c, const char* action, QueryKeys extraQuery = {});

  std::unique_ptr<UserAgentService> m_ownService;
  std::unique_ptr<support::http::HttpClient> m_client;
};

// A stored JSON text (the live cache's blobs) read with the panel readers; anything but a JSON
// array gives an empty list. Throws support::json::JsonParseError when the text is not JSON.
std::vector<data::LiveStream> decodeLiveStreamsJson(std::string_view text);
std::vector<data::LiveCategory> decodeLiveCategoriesJson(std::string_view text);

// The login's normalisation of a typed address: trimmed, http:// in front when it names no
// scheme, trailing slashes and user info removed. Throws support::http::UrlFormatError when the
// address does not parse or names another scheme than http(s).
std::string normalizeServerUrl(std::string_view text);

}  // namespace tarvio::panel
