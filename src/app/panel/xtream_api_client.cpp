/*
 * Sends the requests of a panel's player API and turns the answers into typed records. The actions
 * go through call() to getJson(), which the sign-in uses directly; it builds the address, caps the
 * body, awaits the HTTP client and decodes the answer. List actions then pass through readList(),
 * while the detail actions check for a JSON object themselves. Large bodies are parsed, and large
 * lists read, on a worker. HttpError is translated to XtreamApiException in getJson() alone, so
 * the callers see one kind of transport failure.
 */
#include "panel/xtream_api_client.h"

#include <memory>

#include <QRegularExpression>
#include <QString>

#include "data/errors/user_agent_rejected_exception.h"
#include "support/coro/off_loop.h"
#include "support/http/url_format_error.h"
#include "support/json/json_error.h"

namespace tarvio::panel {

namespace {

using support::http::HttpError;
using support::http::HttpErrorKind;

// The typed address with http:// in front when it names no scheme; none when it names one other
// than http(s) ("file:///…", "ftp://…"), which must not be read as a host called "file".
std::optional<QString> withScheme(std::string_view text) {
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
  static const QRegularExpression kScheme("^([A-Za-z][A-Za-z0-9+.-]*)://");
  const auto named = kScheme.match(s);
  if (!named.hasMatch()) return "http://" + s;
  const QString scheme = named.captured(1).toLower();
  if (scheme != "http" && scheme != "https") return std::nullopt;
  return s;
}

// Trailing slashes go; so does any user info: the panel never needs it, and a password in it
// must not reach a stored address, a printed one or a secure-store key.
void tidy(QUrl& url) {
  // "/c/" becomes "/c" and a lone "/" becomes empty, so playerApiUrl() can append its own slash
  // without doubling it.
  QString path = url.path();
  while (path.endsWith('/')) path.chop(1);
  url.setPath(path);
  url.setUserInfo(QString());
}

// Gives one of three results: text for another content type, neither text nor JSON for a blank
// JSON body, or a parsed document. The size is noted first because readList() picks its thread by
// it.
PanelAnswer decode(const support::http::HttpResponse& response) {
  PanelAnswer answer;
  answer.bodyBytes = response.body.size();
  if (!response.declaresJson()) {
    answer.text = response.text().toStdString();
    return answer;
  }
  // A blank body is no parse error; root() then gives a missing value, which each caller handles
  // as an answer of the wrong shape.
  if (response.body.trimmed().isEmpty()) return answer;
  try {
    answer.json = support::json::Document::parse(
        std::string_view(response.body.constData(), response.body.size()));
  } catch (const support::json::JsonParseError&) {
    // A body that claims to be JSON and is not: the transfer went wrong, not the content.
    throw XtreamApiException("Eroare rețea", std::nullopt, XtreamFailureKind::network);
  }
  return answer;
}

// An answer that is not a JSON array is an empty list.
template <class Record>
std::vector<Record> listOf(const PanelAnswer& answer,
                           std::vector<Record> (*read)(const support::json::Value&)) {
  const auto root = answer.root();
  if (!root.isArray()) return {};
  return read(root);
}

// Answers from this size on are parsed, and their records read, on a worker: the list of a
// panel of hundreds of thousands of channels takes seconds to read, which the UI loop must not
// wait for. Smaller ones are read in place.
constexpr qsizetype kOffLoopBytes = 256 * 1024;

template <class Record>
QCoro::Task<std::vector<Record>> readList(
    PanelAnswer answer, std::vector<Record> (*read)(const support::json::Value&)) {
  // Measured on the received body: 262143 bytes are read in place, 262144 go to the worker. The
  // answer is taken by value because the coroutine may still need it after its caller has moved
  // on.
  if (answer.bodyBytes < kOffLoopBytes) co_return listOf(answer, read);
  // Shared ownership keeps the document alive for as long as the worker's closure needs it.
  auto held = std::make_shared<const PanelAnswer>(std::move(answer));
  auto reading = support::offLoop([held = std::move(held), read] { return listOf(*held, read); });
  co_return co_await std::move(reading);
}

QueryKeys category(std::optional<std::string> categoryId) {
  // Only an absent id leaves the key out; an empty string is still sent, as "category_id=".
  if (!categoryId) return {};
  return {{"category_id", std::move(*categoryId)}};
}

}  // namespace

XtreamApiClient::XtreamApiClient(UserAgentService* userAgentService, HttpClientProfiles profiles)
    : m_ownService(userAgentService ? nullptr : std::make_unique<UserAgentService>()) {
  m_client = HttpClientFactory(userAgentService ? *userAgentService : *m_ownService, profiles)
                 .createForApi();
}

XtreamApiClient::XtreamApiClient(std::unique_ptr<support::http::HttpClient> client)
    : m_client(std::move(client)) {}

XtreamApiClient::~XtreamApiClient() = default;

QUrl XtreamApiClient::normalizeRequestServerUrl(std::string_view text) {
  if (QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().isEmpty()) {
    throw XtreamApiException(kInvalidServerUrl, std::nullopt, XtreamFailureKind::auth);
  }
  const auto address = withScheme(text);
  // Tolerant mode lets Qt mend small slips of typing, such as a space in the path, where
  // normalizeServerUrl() parses strictly. A refused scheme arrives as an empty address and fails
  // the check below.
  QUrl url(address.value_or(QString()), QUrl::TolerantMode);
  if (!address || !url.isValid() || url.host().isEmpty()) {
    throw XtreamApiException(kInvalidServerUrl, std::nullopt, XtreamFailureKind::auth);
  }
  tidy(url);
  return url;
}

QUrl XtreamApiClient::playerApiUrl(const QUrl& base, const QueryKeys& query) {
  QUrl url = base;
  // Relies on a base without a trailing slash: "/c" gives "/c/player_api.php", and an empty path
  // gives "/player_api.php".
  url.setPath(base.path() + "/player_api.php");
  QByteArray encoded;
  for (const auto& [name, value] : query) {
    if (!encoded.isEmpty()) encoded += '&';
    // Every reserved character is encoded, so "&", "=" and "+" in a password stay in its value.
    encoded += QUrl::toPercentEncoding(QString::fromStdString(name)) + '=' +
               QUrl::toPercentEncoding(QString::fromStdString(value));
  }
  // The text is already percent-encoded ASCII, so Latin-1 loses nothing and strict mode has
  // nothing to mend. Setting it replaces any query the typed address carried, as the next line
  // drops its fragment.
  url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
  url.setFragment(QString());
  return url;
}

std::int64_t XtreamApiClient::answerCap(const std::optional<std::string>& action) {
  if (!action) return kLoginAnswerCap;
  // "get_vod_info" and "get_short_epg" get the detail cap by their endings,
  // "get_simple_data_table" by its full name. "get_live_streams", like an action not known here,
  // falls to the larger list cap.
  if (action->starts_with("get_") && (action->ends_with("_info") || action->ends_with("_epg") ||
                                      *action == "get_simple_data_table")) {
    return kDetailAnswerCap;
  }
  return kListAnswerCap;
}

std::string XtreamApiClient::requestErrorMessage(const HttpError& error) {
  // Checked before the kind, or a 461 would be reported as an ordinary server status.
  if (error.innerIs<data::UserAgentRejectedException>() || error.statusCode() == 461) {
    return data::UserAgentRejectedException::kText;
  }
  switch (error.kind()) {
    case HttpErrorKind::connectionTimeout:
    case HttpErrorKind::sendTimeout:
    case HttpErrorKind::receiveTimeout:
      return "Timeout — serverul nu răspunde";
    case HttpErrorKind::badResponse:
      if (const auto status = error.statusCode())
        return "Server răspuns " + std::to_string(*status);
      // A bad response without a status leaves the switch and uses the error's own message, or the
      // general network text if that is empty.
      break;
    case HttpErrorKind::connectionError:
      return "Nu se poate conecta la server";
    case HttpErrorKind::tooLarge:
      return kAnswerTooLarge;
    default:
      break;
  }
  return error.message().isEmpty() ? "Eroare rețea" : error.message().toStdString();
}

// The strings are taken by value because the coroutine uses them across suspension points. An
// absent action is the sign-in request: no action key is sent and the smallest cap applies.
QCoro::Task<PanelAnswer> XtreamApiClient::getJson(
    std::string password, std::string serverUrl, std::string username,
    std::optional<std::string> action, QueryKeys extraQuery,
    std::shared_ptr<support::http::CancelToken> cancel) {
  // Stands outside the try block: a bad address already throws the exception type callers expect,
  // with kind auth, and no request is made.
  const QUrl base = normalizeRequestServerUrl(serverUrl);
  QueryKeys query{{"username", username}, {"password", password}};
  if (action) query.emplace_back("action", *action);
  for (auto& key : extraQuery) query.push_back(std::move(key));
  support::http::RequestOptions options;
  options.cancelToken = std::move(cancel);
  options.maxBodyBytes = answerCap(action);
  try {
    const QUrl address = playerApiUrl(base, query);
    const auto response = co_await m_client->get(address, std::move(options));
    // Parsing moves to the worker from the same size as reading a list does, so a large answer may
    // make that trip twice, once here and once in readList().
    if (response.body.size() < kOffLoopBytes) co_return decode(response);
    auto decoding = support::offLoop([response] { return decode(response); });
    // An XtreamApiException from decode() is not an HttpError, so it passes the handler below
    // unchanged.
    co_return co_await std::move(decoding);
  } catch (const HttpError& e) {
    // A cut-off answer says nothing by its status.
    const auto status = e.kind() == HttpErrorKind::tooLarge ? std::nullopt : e.statusCode();
    throw XtreamApiException(requestErrorMessage(e), status, XtreamFailureKind::network);
  }
}

QCoro::Task<data::PlayerAuthResponse> XtreamApiClient::authenticate(
    std::string password, std::string serverUrl, std::string username,
    std::shared_ptr<support::http::CancelToken> cancel) {
  const PanelAnswer answer =
      co_await getJson(std::move(password), std::move(serverUrl), std::move(username), std::nullopt,
                       {}, std::move(cancel));
  const auto root = answer.root();
  // A text answer, a blank one, an array and an empty object all count as wrong credentials. An
  // object that is filled but whose auth is not 1 gets the separate message below.
  if (!root.isObject() || root.size() == 0) {
    throw XtreamApiException(kInvalidCredentials, std::nullopt, XtreamFailureKind::auth);
  }
  auto auth = data::PlayerAuthResponse::fromJson(root);
  if (auth.userInfo.auth != 1)
    throw XtreamApiException(kAuthFailed, std::nullopt, XtreamFailureKind::auth);
  co_return auth;
}

QCoro::Task<support::json::Document> XtreamApiClient::getSeriesInfoMap(XtreamCredentials c,
                                                                       std::int64_t seriesId) {
  QueryKeys query{{"series_id", std::to_string(seriesId)}};
  PanelAnswer answer = co_await call(std::move(c), "get_series_info", std::move(query));
  if (!answer.root().isObject()) {
    throw XtreamApiException("Detalii serial indisponibile", std::nullopt,
                             XtreamFailureKind::content);
  }
  // The root can be an object only if the document is present, so the dereference holds. The
  // document is moved out whole, which is why the answer is not const here.
  co_return std::move(*answer.json);
}

// Spreads the credentials over getJson()'s parameters. No cancel token is passed on, so these
// requests can't be stopped the way a sign-in can.
QCoro::Task<PanelAnswer> XtreamApiClient::call(XtreamCredentials c, const char* action,
                                               QueryKeys extraQuery) {
  co_return co_await getJson(std::move(c.password), std::move(c.serverUrl), std::move(c.username),
                             std::string(action), std::move(extraQuery));
}

QCoro::Task<std::vector<data::LiveCategory>> XtreamApiClient::getLiveCategories(
    XtreamCredentials c) {
  auto answer = co_await call(std::move(c), "get_live_categories");
  // The pattern of all list actions: getJson() has thrown if the transport failed, so an empty
  // result means an empty array or an answer of another shape.
  co_return co_await readList(std::move(answer), &data::liveCategoryListFromJson);
}

QCoro::Task<std::vector<data::LiveStream>> XtreamApiClient::getLiveStreams(
    XtreamCredentials c, std::optional<std::string> categoryId) {
  // An absent categoryId adds no key, so the request goes out without a category filter.
  auto answer = co_await call(std::move(c), "get_live_streams", category(std::move(categoryId)));
  co_return co_await readList(std::move(answer), &data::liveStreamListFromJson);
}

QCoro::Task<std::vector<data::VodCategory>> XtreamApiClient::getVodCategories(XtreamCredentials c) {
  auto answer = co_await call(std::move(c), "get_vod_categories");
  co_return co_await readList(std::move(answer), &data::vodCategoryListFromJson);
}

QCoro::Task<std::vector<data::VodStream>> XtreamApiClient::getVodStreams(
    XtreamCredentials c, std::optional<std::string> categoryId) {
  auto answer = co_await call(std::move(c), "get_vod_streams", category(std::move(categoryId)));
  co_return co_await readList(std::move(answer), &data::vodStreamListFromJson);
}

QCoro::Task<data::VodInfoResponse> XtreamApiClient::getVodInfo(XtreamCredentials c,
                                                               std::int64_t vodId) {
  QueryKeys query{{"vod_id", std::to_string(vodId)}};
  const PanelAnswer answer = co_await call(std::move(c), "get_vod_info", std::move(query));
  if (!answer.root().isObject()) {
    throw XtreamApiException("Detalii VOD indisponibile", std::nullopt, XtreamFailureKind::content);
  }
  // Unlike a list, the record is read in this coroutine whatever its size; only the parsing in
  // getJson() may have run on a worker.
  co_return data::VodInfoResponse::fromJson(answer.root());
}

QCoro::Task<std::vector<data::SeriesCategory>> XtreamApiClient::getSeriesCategories(
    XtreamCredentials c) {
  auto answer = co_await call(std::move(c), "get_series_categories");
  co_return co_await readList(std::move(answer), &data::seriesCategoryListFromJson);
}

QCoro::Task<std::vector<data::SeriesListItem>> XtreamApiClient::getSeries(
    XtreamCredentials c, std::optional<std::string> categoryId) {
  auto answer = co_await call(std::move(c), "get_series", category(std::move(categoryId)));
  co_return co_await readList(std::move(answer), &data::seriesListFromJson);
}

QCoro::Task<data::EpgResponse> XtreamApiClient::getShortEpg(XtreamCredentials c,
                                                            std::int64_t streamId, int limit) {
  QueryKeys query{{"stream_id", std::to_string(streamId)}, {"limit", std::to_string(limit)}};
  const PanelAnswer answer = co_await call(std::move(c), "get_short_epg", std::move(query));
  // A channel without a guide is ordinary, so another shape gives an empty response here, where
  // getVodInfo() throws.
  if (!answer.root().isObject()) co_return data::EpgResponse{};
  co_return data::EpgResponse::fromJson(answer.root());
}

QCoro::Task<data::EpgResponse> XtreamApiClient::getSimpleDataTable(XtreamCredentials c,
                                                                   std::int64_t streamId) {
  QueryKeys query{{"stream_id", std::to_string(streamId)}};
  const PanelAnswer answer = co_await call(std::move(c), "get_simple_data_table", std::move(query));
  // Same rule as getShortEpg(): no object means no listings, while transport failures still throw.
  if (!answer.root().isObject()) co_return data::EpgResponse{};
  co_return data::EpgResponse::fromJson(answer.root());
}

// Parses and reads in the calling thread whatever the size; the switch to a worker belongs to the
// client's own calls. JSON of another shape, such as an object, gives an empty list.
std::vector<data::LiveStream> decodeLiveStreamsJson(std::string_view text) {
  const auto doc = support::json::Document::parse(text);
  return doc.root().isArray() ? data::liveStreamListFromJson(doc.root())
                              : std::vector<data::LiveStream>{};
}

std::vector<data::LiveCategory> decodeLiveCategoriesJson(std::string_view text) {
  const auto doc = support::json::Document::parse(text);
  return doc.root().isArray() ? data::liveCategoryListFromJson(doc.root())
                              : std::vector<data::LiveCategory>{};
}

std::string normalizeServerUrl(std::string_view text) {
  const auto address = withScheme(text);
  // Failures here are UrlFormatError, not the XtreamApiException of normalizeRequestServerUrl().
  if (!address) throw support::http::UrlFormatError("the server address must be http or https");
  QUrl url(*address, QUrl::StrictMode);
  if (!url.isValid()) throw support::http::UrlFormatError("the server address does not parse");
  tidy(url);
  return url.toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace tarvio::panel
