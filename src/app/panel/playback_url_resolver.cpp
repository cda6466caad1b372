/*
 * Walks a stream address through its redirects, one request per hop, and reports the address
 * reached, the hops taken and the time spent. resolveDetailed cancels the previous resolve, puts a
 * fresh token in the shared slot and awaits resolveImpl; it then clears the slot on success and
 * failure alike, unless a newer resolve owns it. resolveImpl links a token per hop to the
 * resolve's token, so cancelling the resolve also stops the hop in flight.
 */
#include "panel/playback_url_resolver.h"

#include <QElapsedTimer>
#include <QString>
#include <QUrl>

#include "panel/panel_log.h"
#include "support/http/http_body_stream.h"
#include "support/http/http_error.h"
#include "support/http/redirect_policy.h"
#include "support/http/url_format_error.h"

namespace tarvio::panel {

namespace {

using support::http::CancelToken;
using support::http::HttpError;
using support::http::HttpErrorKind;

constexpr const char* kSuperseded = "superseded";

bool isHttp(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == "http" || scheme == "https";
}

QString origin(const QUrl& url) {
  // Only scheme, host and port reach the log line, since user info, path and query may hold
  // credentials.
  QString out = url.scheme() + "://" + url.host();
  if (url.port() != -1) out += ":" + QString::number(url.port());
  return out;
}

// The hop's token follows the resolve's: cancelled at once when the resolve already is, else as
// soon as it is.
void linkCancel(const std::shared_ptr<CancelToken>& outer,
                const std::shared_ptr<CancelToken>& hop) {
  if (outer->isCancelled()) {
    const QString reason = outer->reason()->isEmpty() ? kSuperseded : *outer->reason();
    hop->cancel(reason);
    return;
  }
  // Weak, so the callback held by the resolve's token does not keep the tokens of finished hops
  // alive.
  std::weak_ptr<CancelToken> weakHop = hop;
  outer->onCancel([weakHop](const QString&) {
    if (auto h = weakHop.lock()) h->cancel(kSuperseded);
  });
}

}  // namespace

std::string RedirectHop::toString() const {
  std::string out = std::to_string(status) + " " + url;
  if (location) out += " -> " + *location;
  return out;
}

int PlaybackResolveResult::redirectCount() const {
  int n = 0;
  for (const auto& hop : hops) n += hop.status >= 300 && hop.status < 400;
  return n;
}

// Members initialise in declaration order: the private service must exist before the pointer to
// it, and the pointer before the client built from it.
PlaybackUrlResolver::PlaybackUrlResolver(UserAgentService* userAgentService,
                                         HttpClientProfiles profiles,
                                         std::chrono::milliseconds hopReceiveTimeout)
    : m_ownService(userAgentService ? nullptr : std::make_unique<UserAgentService>()),
      m_userAgentService(userAgentService ? userAgentService : m_ownService.get()),
      m_client(HttpClientFactory(*m_userAgentService, profiles).createForPlaybackResolver()),
      m_hopReceiveTimeout(hopReceiveTimeout) {}

PlaybackUrlResolver::~PlaybackUrlResolver() { cancelActiveResolve(); }

void PlaybackUrlResolver::cancelActiveResolve() {
  // The slot is emptied before cancel() runs, so code that reacts to the cancel finds no old
  // handle there.
  if (auto active = std::exchange(*m_active, nullptr)) active->cancel(kSuperseded);
}

QCoro::Task<PlaybackResolveResult> PlaybackUrlResolver::resolveDetailed(std::string url) {
  cancelActiveResolve();
  auto handle = CancelToken::create();
  const auto active = m_active;
  *active = handle;
  const QUrl start(QString::fromStdString(url), QUrl::StrictMode);
  std::exception_ptr failure;
  std::optional<PlaybackResolveResult> result;
  try {
    if (!start.isValid()) throw support::http::UrlFormatError("the stream address does not parse");
    result = co_await resolveImpl(handle, start);
  } catch (...) {
    failure = std::current_exception();
  }
  // A newer resolve may already have replaced the handle; its handle stays.
  if (*active == handle) active->reset();
  if (failure) std::rethrow_exception(failure);
  co_return std::move(*result);
}

QCoro::Task<PlaybackResolveResult> PlaybackUrlResolver::resolveImpl(
    std::shared_ptr<CancelToken> handle, QUrl url) {
  QElapsedTimer total;
  total.start();
  PlaybackResolveResult result;
  // Reads url when called, so it reports the address reached by then. It moves the result out, so
  // it may run just once per resolve.
  const auto finish = [&]() {
    result.finalUrl = url.toString(QUrl::FullyEncoded).toStdString();
    result.elapsedMs = total.elapsed();
    return std::move(result);
  };
  // The client is borrowed for the whole resolve; the resolver outlives its resolves.
  support::http::HttpClient& client = *m_client;

  for (int hop = 1; hop <= kMaxHops; ++hop) {
    if (!isHttp(url)) throw support::http::UrlFormatError("a stream address must be http or https");
    QElapsedTimer hopTimer;
    hopTimer.start();
    // Each hop needs its own token because it is cancelled once the headers are in; doing that to
    // the resolve's token would end the whole resolve.
    auto hopHandle = CancelToken::create();
    if (handle->isCancelled())
      throw HttpError(HttpErrorKind::cancelled, {}, std::nullopt, {}, kSuperseded);
    linkCancel(handle, hopHandle);

    auto request = support::http::HttpRequest::get(url);
    request.setRange(0, 0);
    // A server may ignore the range and send an endless stream, so the body must not be collected
    // before send() returns.
    request.options.bodyMode = support::http::BodyMode::streamed;
    request.options.followRedirects = false;
    request.options.receiveTimeout = m_hopReceiveTimeout;
    // A 3xx has to count as an answer for its Location to be read; 400 and above make send()
    // throw.
    request.options.acceptStatus = [](int status) { return status < 400; };
    request.options.cancelToken = hopHandle;

    support::http::HttpResponse response;
    try {
      response = co_await client.send(std::move(request));
    } catch (const HttpError& e) {
      const bool superseded = handle->isCancelled() && handle->reason() == kSuperseded;
      const bool lastWasAnswer = !result.hops.empty() && result.hops.back().status >= 200 &&
                                 result.hops.back().status < 300;
      if (e.kind() == HttpErrorKind::cancelled && !superseded && lastWasAnswer) co_return finish();
      throw;
    }
    const int status = response.status;
    const auto locations = response.headers.values("Location");
    // Only the headers were wanted: stop the body.
    hopHandle->cancel("headers-only");
    response.stream.reset();
    // Of repeated Location headers Qt keeps the last; that one is followed.
    std::optional<std::string> location;
    if (!locations.isEmpty()) location = QString::fromUtf8(locations.front()).toStdString();

    result.hops.push_back({url.toString(QUrl::FullyEncoded).toStdString(), status, location});
    // A relative Location is resolved against the current address: from /live/a/1.ts, "2.ts" gives
    // /live/a/2.ts. A missing or empty one leaves next invalid.
    const QUrl next = location && !location->empty()
                          ? url.resolved(QUrl(QString::fromStdString(*location)))
                          : QUrl();
    QString line = QString("Resolve hop %1: %2ms status=%3 %4")
                       .arg(hop)
                       .arg(hopTimer.elapsed())
                       .arg(status)
                       .arg(origin(url));
    if (next.isValid()) line += " -> " + origin(next);
    qCInfo(lcPlaybackResolve).noquote() << line;

    if (status >= 200 && status < 300) co_return finish();
    // A 3xx without a usable Location ends the walk, with the current address as the result.
    if (status < 300 || status >= 400 || !next.isValid()) break;
    // Checked before url moves on, so the refused address is never asked.
    if (support::http::RedirectPolicy::downgrades(url, next)) {
      throw HttpError(HttpErrorKind::badResponse, support::http::HttpRequest::get(url), response,
                      {}, *support::http::RedirectPolicy::refusal(url, next));
    }
    url = next;
  }
  // Eight redirects in a row leave url at the eighth one's target, which has not been requested or
  // checked at the loop top, so its scheme is checked here.
  if (!isHttp(url)) throw support::http::UrlFormatError("a stream address must be http or https");
  co_return finish();
}

}  // namespace tarvio::panel
