#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "support/coro/wakeup.h"
#include "support/http/http_error.h"
#include "support/http/http_request.h"
#include "support/http/http_response.h"
#include "support/http/off_loop_inflater.h"

class QNetworkReply;

namespace tarvio::support::http::detail {

// Why our side stopped a transfer.
enum class StopReason { none, connectTimeout, receiveTimeout, cancelled, tooLarge, undecodable };

// One request in flight: owns the reply, runs the connect and receive timers, follows the cancel
// token (and the client's scope) and wakes the coroutine that waits on it. A buffered run takes the
// body out of the reply as it arrives, has it inflated on a worker when it asked for a coded body,
// and stops once it passes the cap (0: none), so an oversized or bomb answer never sits in memory
// whole. It finishes once the last piece is inflated. Internal to the HTTP client; UI thread only.
class RequestRun : public QObject {
 public:
  struct Body {
    bool buffered = true;
    std::int64_t cap = 0;
    bool decode = false;  // the request asked for gzip or deflate itself: Qt leaves it coded
  };

  RequestRun(QNetworkReply* reply, HttpRequest request, std::chrono::milliseconds connectTimeout,
             std::chrono::milliseconds receiveTimeout, Body body,
             std::shared_ptr<CancelToken> scopeToken = nullptr);
  ~RequestRun() override;

  Wakeup& wakeup() { return m_wakeup; }
  bool headersReady() const { return m_headersReady; }
  bool finished() const { return m_finished; }
  QNetworkReply* reply() const { return m_reply.data(); }
  const HttpRequest& request() const { return m_request; }

  // Stops the transfer unless it has already finished.
  void stop(StopReason reason, const QString& cancelReason = {});
  // Restarts the receive time-out (a consumer that reads counts as progress).
  void touch();
  // The buffered body received so far (handed over: the run keeps no copy).
  QByteArray takeBody() { return std::exchange(m_body, {}); }

  // Status, final address and headers as known now (status 0 before any answer).
  HttpResponse head() const;
  // The error that ended the transfer, when one did and no HTTP answer explains it;
  // none while running or when the answer is to be judged by its status.
  std::optional<HttpError> transportFailure() const;

 private:
  void onMetaData();
  void onFinished();
  void onInflated();
  void collect();

  QPointer<QNetworkReply> m_reply;
  HttpRequest m_request;
  std::chrono::milliseconds m_receiveTimeout;
  Body m_bodyMode;
  QByteArray m_body;
  std::unique_ptr<OffLoopInflater> m_inflater;
  QTimer m_connectTimer;
  QTimer m_receiveTimer;
  Wakeup m_wakeup;
  bool m_headersReady = false;
  bool m_finished = false;
  bool m_replyEnded = false;  // the reply is done, its last pieces still inflating
  bool m_certificateRefused = false;
  StopReason m_stop = StopReason::none;
  QString m_cancelReason;
  int m_cancelCallback = 0;
  std::shared_ptr<CancelToken> m_scopeToken;  // the client's scope (RequestScope)
  int m_scopeCallback = 0;
};

}  // namespace tarvio::support::http::detail
