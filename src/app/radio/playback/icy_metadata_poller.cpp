/*
 * Follows the live title of one station through repeated HTTP connections. start() hands a shared
 * State to runLoop(), which has runOnce() make one connection, closes it and waits out a pause
 * before the next. runOnce() passes the body through an IcyMetadataReader and sends what it finds
 * to State::emitTitle(), which drops repeats. stop() acts through the same State: it sets a flag,
 * cancels what is open and wakes the pause, and the loop then ends by itself.
 */
#include "radio/playback/icy_metadata_poller.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>

#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include "radio/playback/icy_metadata_reader.h"
#include "support/coro/wakeup.h"
#include "support/coro/with_timeout.h"
#include "support/errors/timeout_error.h"
#include "support/http/cancel_token.h"
#include "support/http/http_body_stream.h"
#include "support/http/http_client.h"
#include "support/json/utf8.h"

namespace tarvio::radio {

using support::http::CancelToken;
using support::http::HttpBodyStream;
using support::http::HttpClient;
using support::http::HttpClientOptions;
using support::http::HttpHeaders;
using support::http::HttpRequest;
using support::http::HttpResponse;

namespace {

constexpr std::int64_t kChunkBytes = 64 * 1024;

// Reads and discards the body until it ends. A live body may never end, so the caller sets the
// time limit.
QCoro::Task<void> drain(std::shared_ptr<HttpBodyStream> stream) {
  for (;;) {
    auto reading = stream->next(kChunkBytes);
    const auto chunk = co_await std::move(reading);
    if (!chunk) break;
  }
}

}  // namespace

struct IcyMetadataPoller::State {
  QString url;
  TitleCallback onTitle;
  QString userAgent;
  IcyPollerTimings timings;
  bool stopped = false;
  bool running = false;
  // Kept across runs, so a reconnect during the same song reports nothing.
  std::optional<QString> lastTitle;
  // Token and stream are kept here so that stop() can break off a run at either stage: while the
  // headers are awaited, or while the body is read.
  std::shared_ptr<CancelToken> token;
  std::shared_ptr<HttpBodyStream> stream;
  QTimer pause;
  support::Wakeup wake;
  int runs = 0;
  int finishedRuns = 0;
  std::int64_t peak = 0;

  void emitTitle(const QString& text) {
    const QString title = cleanTitle(text);
    if (title.isEmpty() || title == lastTitle) return;
    lastTitle = title;
    if (onTitle) onTitle(title);
  }

  void closeConnection() {
    if (token) token->cancel(QStringLiteral("closed"));
    if (stream) stream->cancel(QStringLiteral("closed"));
    stream.reset();
  }
};

namespace {

using State = IcyMetadataPoller::State;

// The pointer is taken by value: the coroutine's own copy keeps the State alive over every wait.
QCoro::Task<void> runOnce(std::shared_ptr<State> state) {
  const QUrl url(state->url.trimmed());
  const QString scheme = url.scheme().toLower();
  // A refused address only ends this run; the loop pauses and tries again until stopped.
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    co_return;
  }
  HttpClientOptions options;
  options.connectTimeout = state->timings.connectTimeout;
  options.receiveTimeout = state->timings.idleTimeout;
  options.followRedirects = true;
  options.maxRedirects = 5;
  // Every status is accepted, so the headers of an error response are read like those of a good
  // one.
  options.acceptStatus = [](int) { return true; };
  HttpClient client(options);
  auto token = CancelToken::create();
  state->token = token;
  ++state->runs;
  HttpRequest request = HttpRequest::get(url);
  request.headers.set("user-agent", state->userAgent.toUtf8());
  request.headers.set("Icy-MetaData", "1");
  // A live body has no end, so waiting for the whole of it would never finish.
  request.options.bodyMode = support::http::BodyMode::streamed;
  request.options.cancelToken = token;
  std::function<void()> onDeadline = [token] { token->cancel(QStringLiteral("header deadline")); };
  auto sending = client.send(std::move(request));
  HttpResponse response = co_await support::withTimeout(
      std::move(sending), state->timings.headerDeadline, "ICY headers", onDeadline);
  state->stream = response.stream;
  // stop() may have run during the wait, when the stream was not yet in the State for it to
  // cancel, so the closing is done here.
  if (state->stopped) {
    state->closeConnection();
    co_return;
  }
  const std::int64_t interval = IcyMetadataPoller::metadataInterval(response.headers);
  // Without metadata the station's name stands in for a title. An empty name is dropped by
  // emitTitle().
  if (interval <= 0) {
    const auto name = response.headers.value("icy-name")
                          .value_or(response.headers.value("ice-name").value_or(QByteArray()));
    state->emitTitle(QString::fromUtf8(name));
    std::shared_ptr<HttpBodyStream> stream = response.stream;
    std::function<void()> onLimit = [stream] {
      if (stream) stream->cancel(QStringLiteral("name read"));
    };
    // Reaching the limit is the expected end of this read, so the timeout is swallowed and the run
    // closes normally.
    try {
      if (stream) {
        auto draining = drain(stream);
        co_await support::withTimeout(std::move(draining), state->timings.nameReadLimit,
                                      "ICY name read", onLimit);
      }
    } catch (const support::TimeoutError&) {
    }
    state->closeConnection();
    co_return;
  }
  // A new reader for each run, because the count of audio bytes starts again with each response
  // body.
  IcyMetadataReader reader(interval);
  const std::function<void(QByteArrayView)> onBlock = [&state](QByteArrayView block) {
    // One chunk can complete several blocks, and the title callback may call stop() between them.
    if (state->stopped) return;
    if (const auto title = IcyMetadataPoller::_parseStreamTitle(block)) state->emitTitle(*title);
  };
  while (response.stream) {
    auto reading = response.stream->next(kChunkBytes);
    const auto chunk = co_await std::move(reading);
    if (!chunk || state->stopped) break;
    reader.feed(*chunk, onBlock);
    // The reader's peak ends with its run; the State keeps the highest over all runs.
    state->peak = std::max(state->peak, reader.peakBufferBytes());
  }
  state->closeConnection();
}

// Only one loop may run on a State at a time, since it has a single token, stream, timer and wake.
QCoro::Task<void> runLoop(std::shared_ptr<State> state) {
  state->stopped = false;
  state->running = true;
  while (!state->stopped) {
    try {
      co_await runOnce(state);
    } catch (...) {
      // Failed runs are not reported; the next one follows after the pause.
    }
    // Needed after a run that threw, which did not reach its own closing step.
    state->closeConnection();
    ++state->finishedRuns;
    // Tested before the wake is reset: a stop() made during the run has already notified, and
    // clearing that would leave the loop waiting out another pause.
    if (state->stopped) break;
    state->wake.reset();
    state->pause.start(state->timings.pauseBetweenRuns);
    co_await state->wake;
  }
  state->running = false;
}

}  // namespace

IcyMetadataPoller::IcyMetadataPoller(QString url, TitleCallback onTitle, QString userAgent,
                                     IcyPollerTimings timings)
    : m_state(std::make_shared<State>()) {
  m_state->url = std::move(url);
  m_state->onTitle = std::move(onTitle);
  m_state->userAgent = std::move(userAgent);
  m_state->timings = timings;
  m_state->pause.setSingleShot(true);
  // A raw pointer is enough, as the timer is part of the State. A shared one would make the State
  // own itself through the connection and never be freed.
  State* raw = m_state.get();
  QObject::connect(&m_state->pause, &QTimer::timeout, [raw] { raw->wake.notify(); });
}

// The loop can outlive the poller for a moment, so the callback is cleared too: it may refer to an
// owner that is going away.
IcyMetadataPoller::~IcyMetadataPoller() {
  stop();
  m_state->onTitle = nullptr;
}

QCoro::Task<void> IcyMetadataPoller::start() { return runLoop(m_state); }

// The flag is set first, so whatever resumes through the cancel or the wake already sees it.
void IcyMetadataPoller::stop() {
  m_state->stopped = true;
  m_state->closeConnection();
  m_state->pause.stop();
  m_state->wake.notify();
}

bool IcyMetadataPoller::isRunning() const { return m_state->running; }

int IcyMetadataPoller::runs() const { return m_state->runs; }

int IcyMetadataPoller::finishedRuns() const { return m_state->finishedRuns; }

std::int64_t IcyMetadataPoller::peakBufferBytes() const { return m_state->peak; }

// Blocks are padded with zero bytes to a multiple of 16, which are cut off first; a block of
// padding alone has no title. "StreamTitle='A - B';" gives "A - B".
std::optional<QString> IcyMetadataPoller::_parseStreamTitle(QByteArrayView block) {
  while (!block.isEmpty() && block.back() == '\0') block.chop(1);
  if (block.isEmpty()) return std::nullopt;
  const bool utf8 = support::json::isValidUtf8(
      std::string_view(block.data(), static_cast<std::size_t>(block.size())));
  // A lone byte 0xE9 is not valid UTF-8, so it is read as Latin-1 and becomes "é".
  const QString text = utf8 ? QString::fromUtf8(block) : QString::fromLatin1(block);
  static const QRegularExpression pattern(QStringLiteral("StreamTitle='([^']*)'"),
                                          QRegularExpression::CaseInsensitiveOption);
  const auto match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const QString title = cleanTitle(match.captured(1));
  if (title.isEmpty()) return std::nullopt;
  return title;
}

QString IcyMetadataPoller::cleanTitle(const QString& text) {
  QString cleaned = text;
  for (QChar& c : cleaned) {
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  }
  return cleaned.simplified();
}

std::int64_t IcyMetadataPoller::metadataInterval(const HttpHeaders& headers) {
  const auto text = headers.value("icy-metaint");
  if (!text) return 0;
  const QByteArray trimmed = text->trimmed();
  bool ok = false;
  const qlonglong value = trimmed.toLongLong(&ok, 10);
  // The limit itself is allowed: 1048576 is returned, 1048577 gives 0. So does "16000,8000", which
  // is not one number.
  if (!ok || value <= 0 || value > kMaxInterval) return 0;
  return value;
}

}  // namespace tarvio::radio
