#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QString>

namespace tarvio::support::http {

namespace detail {
class RequestRun;
struct ErrorPipeline;
}  // namespace detail

// The body of a streamed answer. Dropping the stream stops the transfer. UI thread only.
class HttpBodyStream {
 public:
  HttpBodyStream(std::shared_ptr<detail::RequestRun> run,
                 std::shared_ptr<const detail::ErrorPipeline> errors);
  ~HttpBodyStream();
  HttpBodyStream(const HttpBodyStream&) = delete;
  HttpBodyStream& operator=(const HttpBodyStream&) = delete;

  // The next chunk (at most maxBytes), or none at the end of the body. Throws HttpError when the
  // transfer fails: receive time-out, cancel, a connection that closed early.
  QCoro::Task<std::optional<QByteArray>> next(std::int64_t maxBytes = 256 * 1024);
  // Stops the transfer; a later next() throws the cancelled error with this reason.
  void cancel(const QString& reason);
  // Bytes the answer announced (Content-Length), when it did.
  std::optional<std::int64_t> expectedLength() const;

 private:
  std::shared_ptr<detail::RequestRun> m_run;
  std::shared_ptr<const detail::ErrorPipeline> m_errors;
};

}  // namespace tarvio::support::http
