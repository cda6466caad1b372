/*
 * Hands out a streamed body chunk by chunk from the RequestRun it shares. next() first drains what
 * the reply has buffered, then reports a failure or the end, and otherwise sleeps until the run
 * wakes it. cancel() stops that same run.
 */
#include "support/http/http_body_stream.h"

#include <utility>

#include <QNetworkReply>

#include "support/http/error_pipeline.h"
#include "support/http/request_run.h"

namespace tarvio::support::http {

HttpBodyStream::HttpBodyStream(std::shared_ptr<detail::RequestRun> run,
                               std::shared_ptr<const detail::ErrorPipeline> errors)
    : m_run(std::move(run)), m_errors(std::move(errors)) {}

HttpBodyStream::~HttpBodyStream() = default;

QCoro::Task<std::optional<QByteArray>> HttpBodyStream::next(std::int64_t maxBytes) {
  const auto run = m_run;  // the stream object may be dropped while this read waits
  const auto errors = m_errors;
  run->touch();
  for (;;) {
    QNetworkReply* reply = run->reply();
    // Comes before the finished check, so bytes still buffered when the transfer ends are
    // delivered first.
    if (reply && reply->bytesAvailable() > 0) co_return reply->read(maxBytes);
    if (run->finished()) {
      if (auto failure = run->transportFailure()) throw errors->apply(std::move(*failure));
      co_return std::nullopt;
    }
    // Nothing suspends between the checks above and this reset, so no wake-up on the UI thread is
    // lost. A flag left set would make the loop spin.
    run->wakeup().reset();
    co_await run->wakeup();
  }
}

void HttpBodyStream::cancel(const QString& reason) {
  m_run->stop(detail::StopReason::cancelled, reason);
}

std::optional<std::int64_t> HttpBodyStream::expectedLength() const {
  const QNetworkReply* reply = m_run->reply();
  if (!reply) return std::nullopt;
  const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
  if (!length.isValid()) return std::nullopt;
  return length.toLongLong();
}

}  // namespace tarvio::support::http
