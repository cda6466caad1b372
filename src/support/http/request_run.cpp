/*
 * Drives one QNetworkReply from sending to its end and turns its signals into a single finished
 * state with a body or an HttpError. Signals restart the timers and collect data, and m_wakeup
 * tells the waiting side to look again. Time-outs, cancels, size and decoding failures go through
 * stop(), which records the reason before aborting the reply. A coded body takes a detour through
 * OffLoopInflater, so the run ends only when both the reply and the inflater are done. Afterwards
 * head() and transportFailure() describe the result.
 */
#include "support/http/request_run.h"

#include <utility>

#include <QNetworkReply>

#include "support/errors/socket_error.h"
#include "support/errors/tls_error.h"
#include "support/http/content_decoder.h"

namespace tarvio::support::http::detail {

namespace {

// Fixed descriptions of transport failures. Qt's own error texts name the request address, which
// may hold credentials, so they are never used.
const char* socketText(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
      return "Connection refused";
    case QNetworkReply::RemoteHostClosedError:
      return "Connection closed by the server";
    case QNetworkReply::HostNotFoundError:
      return "Host lookup failed";
    case QNetworkReply::TemporaryNetworkFailureError:
      return "Network temporarily unavailable";
    case QNetworkReply::NetworkSessionFailedError:
      return "Network session failed";
    // Called only after isConnectionFailure() said yes, so what remains here is the proxy range.
    default:
      return "Proxy connection failed";
  }
}

bool isConnectionFailure(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
      return true;
    default:
      // Proxy failures (101..199) are connection failures as well.
      return error >= QNetworkReply::ProxyConnectionRefusedError &&
             error <= QNetworkReply::UnknownProxyError;
  }
}

// Errors Qt reports beside a complete HTTP answer: the status tells the story.
bool isAnswerError(QNetworkReply::NetworkError error) {
  // The ranges cover codes Qt derives from a status, such as ContentNotFoundError for 404 or
  // InternalServerError for 500.
  return error == QNetworkReply::NoError ||
         (error >= QNetworkReply::ContentAccessDenied &&
          error <= QNetworkReply::UnknownContentError) ||
         (error >= QNetworkReply::ProtocolInvalidOperationError &&
          error <= QNetworkReply::ProtocolFailure &&
          error != QNetworkReply::ProtocolUnknownError) ||
         (error >= QNetworkReply::InternalServerError &&
          error <= QNetworkReply::UnknownServerError);
}

// A body whose content coding fails on the way: a transfer error, never a complete body.
HttpError undecodableBody(const HttpRequest& request, const std::optional<HttpResponse>& response) {
  return HttpError(HttpErrorKind::unknown, request, response,
                   std::make_exception_ptr(SocketError("The answer body could not be decoded")));
}

}  // namespace

// Takes charge of the reply: the destructor aborts it if it still runs and schedules its deletion.
RequestRun::RequestRun(QNetworkReply* reply, HttpRequest request,
                       std::chrono::milliseconds connectTimeout,
                       std::chrono::milliseconds receiveTimeout, Body body,
                       std::shared_ptr<CancelToken> scopeToken)
    : m_reply(reply),
      m_request(std::move(request)),
      m_receiveTimeout(receiveTimeout),
      m_bodyMode(body),
      m_scopeToken(std::move(scopeToken)) {
  m_connectTimer.setSingleShot(true);
  m_receiveTimer.setSingleShot(true);
  connect(&m_connectTimer, &QTimer::timeout, this, [this] { stop(StopReason::connectTimeout); });
  connect(&m_receiveTimer, &QTimer::timeout, this, [this] { stop(StopReason::receiveTimeout); });

  connect(reply, &QNetworkReply::requestSent, this, [this] {
    // The connect timer has to stop before touch(), which does nothing while that timer is active.
    // From here on the receive time-out applies.
    m_connectTimer.stop();
    touch();
  });
  connect(reply, &QNetworkReply::metaDataChanged, this, &RequestRun::onMetaData);
  connect(reply, &QNetworkReply::readyRead, this, [this] {
    m_connectTimer.stop();
    touch();
    m_headersReady = true;
    collect();
    m_wakeup.notify();
  });
  connect(reply, &QNetworkReply::downloadProgress, this, [this] { touch(); });
  // Only noted here. The errors are not ignored, so Qt fails the handshake and transportFailure()
  // uses the flag to tell a refused certificate from another TLS failure.
  connect(reply, &QNetworkReply::sslErrors, this, [this] { m_certificateRefused = true; });
  connect(reply, &QNetworkReply::finished, this, &RequestRun::onFinished);
  // The manager deleting its replies (client gone) ends the wait as a cancel.
  connect(reply, &QObject::destroyed, this, [this] {
    if (!m_finished) {
      m_stop = StopReason::cancelled;
      m_cancelReason = "closed";
      m_finished = true;
      m_wakeup.notify();
    }
  });

  // Unlike the receive time-out, zero does not switch this one off: the timer would fire on the
  // next pass of the event loop.
  m_connectTimer.start(connectTimeout);
  if (const auto& token = m_request.options.cancelToken) {
    m_cancelCallback =
        token->onCancel([this](const QString& reason) { stop(StopReason::cancelled, reason); });
  }
  // A second, independent token; whichever of the two cancels first ends the run and supplies the
  // reason.
  if (m_scopeToken) {
    m_scopeCallback = m_scopeToken->onCancel(
        [this](const QString& reason) { stop(StopReason::cancelled, reason); });
  }
}

RequestRun::~RequestRun() {
  // The callbacks capture `this`, so they must leave tokens that may outlive the run.
  if (const auto& token = m_request.options.cancelToken; token && m_cancelCallback) {
    token->removeCallback(m_cancelCallback);
  }
  if (m_scopeToken && m_scopeCallback) m_scopeToken->removeCallback(m_scopeCallback);
  if (m_reply) {
    // Disconnecting comes first because abort() emits finished, which would otherwise call back
    // into a run being destroyed.
    m_reply->disconnect(this);
    if (!m_reply->isFinished()) m_reply->abort();
    m_reply->deleteLater();
  }
}

// Restarts the receive time-out, so it measures silence and not total duration. With 30 seconds,
// an answer sending a chunk every 20 seconds never times out.
void RequestRun::touch() {
  if (m_finished || m_connectTimer.isActive()) return;
  if (m_receiveTimeout.count() > 0) m_receiveTimer.start(m_receiveTimeout);
}

// Ends the run early. The first ending wins: once m_finished is set, later time-outs or cancels
// change nothing.
void RequestRun::stop(StopReason reason, const QString& cancelReason) {
  if (m_finished) return;
  // Must be set before abort(), whose finished signal runs onFinished() inside this call; the
  // reason tells it to skip collecting and the inflater and to finish at once.
  m_stop = reason;
  m_cancelReason = cancelReason;
  if (m_inflater) m_inflater->cancel();
  m_connectTimer.stop();
  m_receiveTimer.stop();
  if (m_reply) m_reply->abort();  // emits finished
  // Covers a reply that is gone or had already finished, where abort() emits nothing.
  if (!m_finished) onFinished();
}

// Moves the available bytes into the body or the inflater. In streamed mode they stay in the reply
// for the reader.
void RequestRun::collect() {
  if (!m_bodyMode.buffered || !m_reply || m_finished) return;
  if (m_inflater) {
    m_inflater->feed(m_reply->readAll());  // the worker judges the cap
    return;
  }
  m_body += m_reply->readAll();
  // With a cap of 1000, 900 bytes held plus 100 new ones pass, while 101 new ones fail. stop() may
  // finish the run before this returns, so callers have to check m_finished again.
  if (m_bodyMode.cap > 0 && m_body.size() > m_bodyMode.cap) {
    m_body.clear();
    stop(StopReason::tooLarge);
  }
}

void RequestRun::onMetaData() {
  m_connectTimer.stop();
  touch();
  // Without a status there is no answer head to hand out yet, so the waiting side is not woken.
  if (!m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return;
  // An announced length past the cap fails before any of the body is read.
  const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
  // For a coded body this length is the coded size; the inflater applies the same cap to the
  // decoded size.
  if (m_bodyMode.buffered && m_bodyMode.cap > 0 && length.isValid() &&
      length.toLongLong() > m_bodyMode.cap) {
    stop(StopReason::tooLarge);
    return;
  }
  if (m_bodyMode.buffered && m_bodyMode.decode) {
    // The choice has to be made before body bytes are collected, because collect() appends them
    // undecoded to m_body when there is no inflater.
    switch (ContentDecoder::codingOf(m_reply->rawHeader("Content-Encoding"))) {
      case ContentDecoder::Coding::identity:
        break;
      case ContentDecoder::Coding::inflate:
        // The signal can come more than once; a new inflater would lose the pieces already fed.
        if (!m_inflater) {
          m_inflater =
              std::make_unique<OffLoopInflater>(m_bodyMode.cap, this, [this] { onInflated(); });
        }
        break;
      case ContentDecoder::Coding::unsupported:
        stop(StopReason::undecodable);
        return;
    }
  }
  m_headersReady = true;
  m_wakeup.notify();
}

// Runs when the reply finishes, from stop(), and again from onInflated() when the worker was still
// busy at the reply's end. Only the pass that reaches the bottom sets m_finished.
void RequestRun::onFinished() {
  if (m_finished) return;
  // Picks up bytes that no readyRead has delivered yet.
  if (m_stop == StopReason::none) collect();
  if (m_finished) return;  // the last piece passed the cap
  if (m_stop == StopReason::none && m_inflater) {
    // The transfer is over, so the time the worker still needs must not count as server silence.
    m_connectTimer.stop();
    m_receiveTimer.stop();
    m_replyEnded = true;
    if (m_inflater->busy()) return;  // onInflated finishes
    switch (m_inflater->outcome()) {
      case OffLoopInflater::Outcome::inflating:
        break;
      case OffLoopInflater::Outcome::damaged:
        // stop() calls back into this method with a reason set, and that inner call finishes the
        // run.
        stop(StopReason::undecodable);
        return;
      case OffLoopInflater::Outcome::tooLarge:
        stop(StopReason::tooLarge);
        return;
    }
    // A coded body that stops before its end is cut short, even when the connection closed well.
    if (!m_inflater->complete() && m_reply && m_reply->error() == QNetworkReply::NoError) {
      stop(StopReason::undecodable);
      return;
    }
    // Also reached with an incomplete body when the reply reports an error of its own;
    // transportFailure() then judges that error.
    m_body = m_inflater->takeBody();
  }
  m_finished = true;
  m_connectTimer.stop();
  m_receiveTimer.stop();
  m_wakeup.notify();
}

// Arrives through the event queue, so the run may have ended in the meantime. A damaged or
// oversized body stops the transfer here, even while more of it is still arriving.
void RequestRun::onInflated() {
  if (m_finished || !m_inflater) return;
  if (m_inflater->outcome() != OffLoopInflater::Outcome::inflating) {
    stop(m_inflater->outcome() == OffLoopInflater::Outcome::damaged ? StopReason::undecodable
                                                                    : StopReason::tooLarge);
    return;
  }
  // Pieces fed after the callback was posted can make the inflater busy again; a later callback
  // then finishes the run.
  if (m_replyEnded && !m_inflater->busy()) onFinished();
}

// A status of 0 means no HTTP answer has come. Body and stream are left for the caller to fill.
HttpResponse RequestRun::head() const {
  HttpResponse response;
  if (!m_reply) return response;
  const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  response.status = status.isValid() ? status.toInt() : 0;
  response.url = m_reply->url();
  for (const auto& [name, value] : m_reply->rawHeaderPairs()) response.headers.add(name, value);
  return response;
}

// Gives the failure of the transfer, or none when the status is to be judged by the caller, so a
// complete 404 answer is no failure here.
std::optional<HttpError> RequestRun::transportFailure() const {
  const HttpResponse answer = head();
  std::optional<HttpResponse> response;
  if (answer.status > 0) response = answer;
  // Our own reason goes before Qt's error: after abort() the reply reports OperationCanceledError,
  // and a time-out would read as a cancel.
  switch (m_stop) {
    case StopReason::connectTimeout:
      return HttpError(HttpErrorKind::connectionTimeout, m_request);
    case StopReason::receiveTimeout:
      return HttpError(HttpErrorKind::receiveTimeout, m_request, response);
    case StopReason::cancelled:
      return HttpError(HttpErrorKind::cancelled, m_request, response, {}, m_cancelReason);
    case StopReason::undecodable:
      return undecodableBody(m_request, response);
    case StopReason::tooLarge:
      return HttpError(HttpErrorKind::tooLarge, m_request, response, {},
                       QString("Answer too large (more than %1 bytes)").arg(m_bodyMode.cap));
    case StopReason::none:
      break;
  }
  // Nothing can be said yet while the transfer runs.
  if (!m_finished || !m_reply) return std::nullopt;
  const auto error = m_reply->error();
  if (error == QNetworkReply::NoError) return std::nullopt;
  // Beside a status below 400 a content error is not the status speaking: the body failed on
  // the way (Qt's own decompression gave up, say), and it is not complete.
  if (answer.status >= 400 && isAnswerError(error)) return std::nullopt;
  // Status 200 with UnknownContentError ends here, while 404 with ContentNotFoundError has already
  // returned above.
  if (answer.status > 0 && error >= QNetworkReply::ContentAccessDenied &&
      error <= QNetworkReply::UnknownContentError) {
    return undecodableBody(m_request, response);
  }
  if (answer.status > 0 && isAnswerError(error)) return std::nullopt;
  if (isConnectionFailure(error)) {
    return HttpError(HttpErrorKind::connectionError, m_request, response,
                     std::make_exception_ptr(SocketError(socketText(error))));
  }
  if (error == QNetworkReply::SslHandshakeFailedError) {
    const auto failure = m_certificateRefused ? TlsFailure::certificate : TlsFailure::handshake;
    return HttpError(
        HttpErrorKind::badCertificate, m_request, response,
        std::make_exception_ptr(TlsError(
            failure, m_certificateRefused ? "Certificate refused" : "TLS handshake failed")));
  }
  if (error == QNetworkReply::TimeoutError)
    return HttpError(HttpErrorKind::receiveTimeout, m_request, response);
  // A cancel that did not come through stop(), hence without a reason text.
  if (error == QNetworkReply::OperationCanceledError) {
    return HttpError(HttpErrorKind::cancelled, m_request, response);
  }
  return HttpError(HttpErrorKind::unknown, m_request, response);
}

}  // namespace tarvio::support::http::detail
