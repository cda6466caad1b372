/*
 * Talks to the operator panel for user-data sync and the route catalogue. Push and pull build a
 * JSON body, send it through postRelaxed, which retries time-outs and moves between addresses, and
 * then unwrap the answer with envelopeData. The route catalogue is a plain GET to the first
 * address, with neither retry nor fail-over. Each call checks the configuration before it sends.
 * Transport trouble surfaces as HttpError, a refusal by the panel as PanelSyncApiException.
 */
#include "panel/operator/panel_sync_api_client.h"

#include <stdexcept>

#include <QCoro/QCoroTimer>

#include <QUrl>

#include "panel/operator/operator_panel_log.h"
#include "panel/operator/panel_sync_api_exception.h"
#include "support/json/document.h"
#include "support/json/json_error.h"
#include "support/json/writer.h"
#include "support/text/text_functions.h"

namespace tarvio::panel {

using support::http::HttpError;
using support::http::HttpErrorKind;
using support::http::HttpRequest;

namespace {

constexpr const char* kNotConfigured = "Operator panel is not configured";

bool isTimeout(HttpErrorKind kind) {
  return kind == HttpErrorKind::connectionTimeout || kind == HttpErrorKind::receiveTimeout ||
         kind == HttpErrorKind::sendTimeout;
}

// Statuses that postRelaxed takes as a sign of the wrong or an unavailable address, even when the
// body is a proper panel answer.
bool isFailOverStatus(int status) {
  return status == 404 || status == 405 || status == 502 || status == 503 || status == 504;
}

std::string innerText(const std::exception_ptr& inner) {
  // Rethrowing a null exception pointer is undefined, so an error without an inner one must leave
  // here.
  if (!inner) return {};
  try {
    std::rethrow_exception(inner);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return {};
  }
}

// A sync POST carries the device token in its body: it follows no redirect, and a 3xx answer
// is a bad-response error rather than an answer.
HttpRequest post(const std::string& url, const QByteArray& body) {
  HttpRequest request;
  request.method = "POST";
  request.url = QUrl(QString::fromStdString(url));
  request.body = body;
  request.options.followRedirects = false;
  // 200 and 404 come back as answers for postRelaxed to judge, while 302 and 503 arrive as
  // HttpError.
  request.options.acceptStatus = [](int status) {
    return status < 500 && (status < 300 || status >= 400);
  };
  return request;
}

QByteArray encode(support::json::Writer& w) {
  const std::string& text = w.text();
  // Makes a copy, so the bytes stay valid after the writer is gone.
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

PanelSyncApiClient::PanelSyncApiClient(PanelSyncConfig config, PanelSyncTimeouts timeouts)
    : m_config(std::move(config)), m_timeouts(timeouts) {
  support::http::HttpClientOptions options;
  options.connectTimeout = timeouts.connect;
  options.receiveTimeout = timeouts.receive;
  // Read from m_config because the parameter has already been moved from.
  options.defaultHeaders.set("X-App-Key", QByteArray::fromStdString(m_config.appKey()));
  options.defaultHeaders.set("Content-Type", "application/json");
  options.defaultHeaders.set("Accept", "application/json");
  options.acceptStatus = [](int status) { return status < 500; };
  m_http = std::make_unique<support::http::HttpClient>(std::move(options));

  // Shared by all clients of the process, so making several unconfigured ones logs the note once.
  static bool loggedIdle = false;
  if (!m_config.isConfigured() && !loggedIdle) {
    loggedIdle = true;
    qCInfo(lcPanelSync) << "operator panel sync is idle: no application key or sync address set";
  }
}

PanelSyncApiClient::~PanelSyncApiClient() = default;

void PanelSyncApiClient::requireConfigured() const {
  if (!m_config.isConfigured()) throw PanelSyncApiException(kNotConfigured, "not_configured");
}

// Decides whether a failed send is worth repeating at another address. The pointer must not be
// null, as it is rethrown to find its type. Errors that are not HttpError count as worth it.
bool PanelSyncApiClient::shouldTryNextEndpoint(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& e) {
    switch (e.kind()) {
      case HttpErrorKind::connectionError:
      case HttpErrorKind::unknown:
      case HttpErrorKind::connectionTimeout:
      case HttpErrorKind::badCertificate:
        return true;
      default:
        break;
    }
    if (const auto status = e.statusCode();
        status && (*status == 404 || *status == 502 || *status == 503 || *status == 504)) {
      return true;
    }
    // Failures not settled by kind or status are judged by their text, from both the error and its
    // inner one. It is lower-cased first, so the marks below must stay in lower case.
    const std::string text =
        support::text::lowerAscii(e.message().toStdString() + " " + innerText(e.inner()));
    for (const char* mark : {"failed host lookup", "socketexception", "network is unreachable",
                             "connection timed out", "handshake", "connection reset"}) {
      if (text.find(mark) != std::string::npos) return true;
    }
    return false;
  } catch (...) {
    return true;
  }
}

// Tries the addresses in order and returns the first answer the panel itself seems to have given.
// Each address gets one extra attempt, after a time-out only. A failure that shouldTryNextEndpoint
// turns down ends the call at once; otherwise the last failure is thrown when the addresses run
// out.
QCoro::Task<PanelJsonAnswer> PanelSyncApiClient::postRelaxed(std::vector<std::string> urls,
                                                             QByteArray body) {
  std::exception_ptr last;
  for (const auto& url : urls) {
    // Set per address, so a time-out at the first address does not use up the retry of the second.
    bool retried = false;
    for (;;) {
      const HttpRequest request = post(url, body);
      std::exception_ptr failure;
      bool retry = false;
      try {
        auto answer = PanelJsonAnswer::from(co_await m_http->send(request));
        const int status = answer.response.status;
        // Below 400 the answer counts even without "success", and envelopeData rejects it later.
        // From 400 up it needs that key: a 401 with "success" false is returned with its message,
        // a 401 without it leads to the next address. A 404 moves on in either case.
        if (!isFailOverStatus(status) && (answer.hasSuccessKey() || status < 400)) {
          co_return answer;
        }
        last = std::make_exception_ptr(
            HttpError(HttpErrorKind::badResponse, request, std::move(answer.response)));
        break;
      } catch (const HttpError& e) {
        // The handlers only note the failure, because co_await is not allowed inside a catch block
        // and the retry has to wait.
        failure = std::current_exception();
        retry = isTimeout(e.kind()) && !retried;
      } catch (...) {
        failure = std::current_exception();
      }
      if (retry) {
        retried = true;
        co_await QCoro::sleepFor(m_timeouts.retryDelay);
        continue;
      }
      // Reached after a second time-out too: a connection time-out moves on, while a receive
      // time-out normally ends the call unless its text matches a mark.
      if (!shouldTryNextEndpoint(failure)) std::rethrow_exception(failure);
      last = failure;
      break;
    }
  }
  // An HttpError is passed on as it is; anything else becomes the inner error of a new one, so
  // callers have one type to catch.
  if (last) {
    try {
      std::rethrow_exception(last);
    } catch (const HttpError&) {
      throw;
    } catch (...) {
      // Wrapped below.
    }
  }
  // With an empty address list nothing was sent, and this error has an empty address and no inner
  // error.
  throw HttpError(HttpErrorKind::unknown, post(urls.empty() ? std::string() : urls.front(), body),
                  std::nullopt, last);
}

support::json::Value PanelSyncApiClient::envelopeData(const PanelJsonAnswer& answer,
                                                      const char* fallback) {
  // Checked before "data", so a refusal carries the panel's own message and code, with the
  // fallback only where there is no message.
  if (!answer.succeeded()) {
    throw PanelSyncApiException(answer.message().value_or(fallback), answer.code());
  }
  const auto data = answer.body()["data"];
  return data.isObject() ? data : support::json::Value{};  // none reads as an empty object
}

QCoro::Task<UserSyncPushResponse> PanelSyncApiClient::pushUserSync(std::int64_t clientRev,
                                                                   std::string deviceToken,
                                                                   std::string deviceId,
                                                                   std::string sectionsJson) {
  requireConfigured();
  // Parsed before sending so that the sections go into the body as a JSON object and not as quoted
  // text. Text that does not parse, or is not an object, throws invalid_argument and nothing is
  // sent.
  const auto sections = [&] {
    try {
      return support::json::Document::parse(sectionsJson);
    } catch (const support::json::JsonError&) {
      throw std::invalid_argument("user sync sections are not JSON");
    }
  }();
  if (!sections.root().isObject()) throw std::invalid_argument("user sync sections are no object");
  support::json::Writer w;
  w.beginObject()
      .field("device_uuid", deviceId)
      .field("device_token", deviceToken)
      .field("client_rev", clientRev)
      .field("sections", sections.root())
      .endObject();
  const auto answer = co_await postRelaxed(m_config.userSyncPushUrls(), encode(w));
  co_return UserSyncPushResponse::fromJson(envelopeData(answer, "User sync push failed"));
}

QCoro::Task<UserSyncPullResponse> PanelSyncApiClient::pullUserSync(std::string deviceToken,
                                                                   std::string deviceId,
                                                                   std::int64_t sinceRev) {
  requireConfigured();
  support::json::Writer w;
  w.beginObject()
      .field("device_uuid", deviceId)
      .field("device_token", deviceToken)
      .field("since_rev", sinceRev)
      .endObject();
  // Same path as a push, so a pull is also retried and moved between addresses.
  const auto answer = co_await postRelaxed(m_config.userSyncPullUrls(), encode(w));
  co_return UserSyncPullResponse::fromJson(envelopeData(answer, "User sync pull failed"));
}

// Gives none when the panel answers 304, meaning the catalogue behind the caller's entity tag is
// still current.
QCoro::Task<std::optional<IptvRoutesApiPayload>> PanelSyncApiClient::fetchIptvRoutes(
    std::optional<std::string> entityTag) {
  requireConfigured();
  HttpRequest request =
      HttpRequest::get(QUrl(QString::fromStdString(m_config.iptvRoutesUrls().front())));
  // An empty tag is treated like none, which makes the request unconditional.
  if (entityTag && !entityTag->empty()) {
    request.headers.set("If-None-Match", QByteArray::fromStdString(*entityTag));
  }
  std::optional<PanelJsonAnswer> answer;
  try {
    answer = PanelJsonAnswer::from(co_await m_http->send(std::move(request)));
  } catch (const HttpError& e) {
    // A 304 counts as "not changed" whether the client reports it as an error or, as below, as an
    // answer.
    if (e.statusCode() == 304) co_return std::nullopt;
    throw;
  }
  // Must come before the success check, since a 304 has no body and would be taken for a refusal.
  if (answer->response.status == 304) co_return std::nullopt;
  if (!answer->succeeded()) {
    throw PanelSyncApiException(answer->message().value_or("Route catalog failed"));
  }
  const auto data = answer->body()["data"];
  if (!data.isObject()) throw PanelSyncApiException("Invalid route catalog payload");
  // Routes that cannot be read give the same exception as "data" of the wrong kind, so no JSON
  // error reaches the caller from here.
  try {
    co_return IptvRoutesApiPayload::fromJson(data);
  } catch (const support::json::JsonError&) {
    throw PanelSyncApiException("Invalid route catalog payload");
  }
}

}  // namespace tarvio::panel
