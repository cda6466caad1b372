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
#include "data/records/player_auth_response.h"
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

  // Over the given User-Agent service (it must outlive the client); without one, over a private
  // service that stays in mode automatic.
  explicit XtreamApiClient(UserAgentService* userAgentService = nullptr, HttpClientProfiles profiles = {});
  // Over a client made elsewhere (its profile and interceptors as they are).
  explicit XtreamApiClient(std::unique_ptr<support::http::HttpClient> client);
  ~XtreamApiClient();

  // The login test: the panel's answer when it accepts the account. The cancel token stops the
  // request (it then fails with kind network).
  QCoro::Task<data::PlayerAuthResponse> authenticate(std::string password, std::string serverUrl,
                                                     std::string username,
                                                     std::shared_ptr<support::http::CancelToken> cancel = {});
  // The decoded series information (an object); anything else fails with kind content.
  QCoro::Task<support::json::Document> getSeriesInfoMap(XtreamCredentials c, std::int64_t seriesId);

  // The one request routine behind every call.
  QCoro::Task<PanelAnswer> getJson(std::string password, std::string serverUrl, std::string username,
                                   std::optional<std::string> action, QueryKeys extraQuery,
                                   std::shared_ptr<support::http::CancelToken> cancel = {});

  // The request's base address: trimmed, http:// in front when neither http:// nor https:// begins
  // it, trailing slashes removed. Throws XtreamApiException kInvalidServerUrl (kind auth) for an
  // empty text or one without a host.
  static QUrl normalizeRequestServerUrl(std::string_view text);
  // The Romanian text of a transport failure.
  static std::string requestErrorMessage(const support::http::HttpError& error);
  // The address of one call, with exactly these query keys, every name and value percent-encoded.
  static QUrl playerApiUrl(const QUrl& base, const QueryKeys& query);

 private:
  std::unique_ptr<UserAgentService> m_ownService;
  std::unique_ptr<support::http::HttpClient> m_client;
};

// The login's normalisation of a typed address: trimmed, http:// in front when neither http://
// nor https:// begins it, trailing slashes removed. Throws support::http::UrlFormatError when the
// address does not parse.
std::string normalizeServerUrl(std::string_view text);

}  // namespace tarvio::panel
