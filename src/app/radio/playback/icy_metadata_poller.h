#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include <QByteArrayView>
#include <QString>

namespace tarvio::support::http {
class HttpHeaders;
}

namespace tarvio::radio {

// The waits of a poller; tests shrink them.
struct IcyPollerTimings {
  std::chrono::milliseconds connectTimeout{12000};
  std::chrono::milliseconds idleTimeout{45000};
  // The response headers, from the request on (a header that never ends ends here).
  std::chrono::milliseconds headerDeadline{15000};
  // How long a station without metadata is read before the connection closes.
  std::chrono::milliseconds nameReadLimit{2000};
  std::chrono::milliseconds pauseBetweenRuns{5000};
};

// Reads the live title of an internet radio station over its own connection: asks for ICY
// metadata, cuts the blocks out of the stream and reports each new StreamTitle (or, from a
// server without metadata, the station name of its headers). One connection per run, a pause
// between runs, until stopped. Only http and https addresses are read, redirects included.
// The titles go to onTitle on the UI thread: trimmed, not empty, each differing from the one
// before (across runs). The running loop owns its own state, so the poller may be destroyed
// (which stops it) at any time. UI thread only.
class IcyMetadataPoller {
 public:
  using TitleCallback = std::function<void(const QString&)>;

  // Above this the interval counts as none (no metadata).
  static constexpr std::int64_t kMaxInterval = 1024 * 1024;

  IcyMetadataPoller(QString url, TitleCallback onTitle, QString userAgent,
                    IcyPollerTimings timings = {});
  ~IcyMetadataPoller();
  IcyMetadataPoller(const IcyMetadataPoller&) = delete;
  IcyMetadataPoller& operator=(const IcyMetadataPoller&) = delete;

  // Runs until stop(); never fails. The caller does not need to wait for it.
  QCoro::Task<void> start();
  // Ends the loop and closes the current connection at once.
  void stop();

  // From start() until the loop has ended after stop().
  bool isRunning() const;
  // Runs started and runs ended so far, and the most bytes the framing held at once.
  int runs() const;
  int finishedRuns() const;
  std::int64_t peakBufferBytes() const;

  // The title of one metadata block: the StreamTitle entry (any letter case), decoded as UTF-8
  // when the bytes are valid UTF-8, else as Latin-1, cleaned; none when absent or blank.
  static std::optional<QString> _parseStreamTitle(QByteArrayView block);
  // Control characters become blanks, blank runs one blank, then trimmed.
  static QString cleanTitle(const QString& text);
  // The icy-metaint header as a decimal number; 0 when absent, unreadable or above kMaxInterval.
  static std::int64_t metadataInterval(const support::http::HttpHeaders& headers);

  struct State;

 private:
  std::shared_ptr<State> m_state;
};

}  // namespace tarvio::radio
