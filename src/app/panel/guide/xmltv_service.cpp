/*
 * Loads an XMLTV guide from an http(s) address or a local file and hands back shared, read-only
 * listings. A download is first collected whole in memory, while a file is read piece by piece
 * during its parse; both parses run off the event loop through the same helper. Each load
 * remembers the value of a shared generation counter and compares it between pieces and after the
 * parse, so a load whose number is out of date ends as superseded instead of delivering. Starting
 * a load leaves the counter alone: only superseding the pending loads, which destruction also
 * does, moves it.
 */
#include "panel/guide/xmltv_service.h"

#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include "support/coro/off_loop.h"
#include "support/http/http_body_stream.h"

namespace tarvio::panel {

namespace {

constexpr std::int64_t kPiece = 256 * 1024;
// Passed to the cancel call and later compared with the error's message, which tells the deadline
// apart from other cancellations.
constexpr const char* kDeadlineReason = "deadline";

XmltvLoadError superseded() {
  return XmltvLoadError(XmltvFailure::superseded, "a newer guide load started");
}

XmltvLoadError tooLarge(std::int64_t limit) {
  return XmltvLoadError(XmltvFailure::tooLarge,
                        "the guide is larger than " + std::to_string(limit) + " bytes");
}

// The same two-byte test the parser uses to recognise gzip, so the size bound matches how the body
// will be read. Fewer than two bytes count as plain.
bool startsWithGzipMagic(const QByteArray& bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
         static_cast<unsigned char>(bytes[1]) == 0x8B;
}

}  // namespace

namespace {

support::http::HttpClientOptions clientOptions(const XmltvServiceOptions& options) {
  support::http::HttpClientOptions client;
  client.connectTimeout = options.connectTimeout;
  client.receiveTimeout = options.receiveTimeout;
  return client;
}

}  // namespace

XmltvService::XmltvService(XmltvServiceOptions options)
    : m_limits(options.limits),
      m_downloadDeadline(options.downloadDeadline),
      m_client(std::make_unique<support::http::HttpClient>(clientOptions(options))) {}

XmltvService::~XmltvService() { supersedePendingLoads(); }

void XmltvService::supersedePendingLoads() { ++*m_generation; }

QCoro::Task<XmltvService::Listings> XmltvService::loadFromUrl(std::string url) {
  const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
  const QString scheme = address.scheme().toLower();
  if (!address.isValid() || (scheme != "http" && scheme != "https") || address.host().isEmpty()) {
    throw XmltvLoadError(XmltvFailure::badSource, "the guide address is not an http(s) address");
  }
  // Taken before the first suspension and used for both download and parse. Read again after the
  // download, it would hide a supersede that happened meanwhile.
  const std::uint64_t generation = m_generation->load();

  support::http::HttpRequest request = support::http::HttpRequest::get(address);
  request.headers.set("Cache-Control", "no-cache");
  request.headers.set("Pragma", "no-cache");
  request.options.bodyMode = support::http::BodyMode::streamed;
  // The receive time-out restarts on every byte; the deadline holds for the whole download.
  const auto deadline = support::http::CancelToken::create();
  request.options.cancelToken = deadline;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [deadline] { deadline->cancel(kDeadlineReason); });
  timer.start(m_downloadDeadline);
  QByteArray body;
  try {
    body = co_await download(std::move(request), generation);
  } catch (const support::http::HttpError& e) {
    // Only the deadline's own cancellation is turned into a receive time-out; every other HTTP
    // error goes on unchanged.
    if (e.kind() != support::http::HttpErrorKind::cancelled || e.message() != kDeadlineReason)
      throw;
    throw support::http::HttpError(support::http::HttpErrorKind::receiveTimeout, e.request(),
                                   e.response(), {},
                                   "The guide download did not finish within its deadline");
  }
  // The timer lives until the coroutine ends, so without this it could still fire during the
  // parse, which the deadline does not cover.
  timer.stop();
  // A named closure: GCC 12 mishandles temporaries that live across a co_await.
  Parse parse = [body = std::move(body),
                 limits = m_limits](const std::function<bool()>& cancelled) {
    // The view points into the body the closure owns, so the closure has to outlive the parse.
    return parseBytes(std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
                      limits, cancelled);
  };
  co_return co_await parseOffLoop(std::move(parse), generation);
}

QCoro::Task<QByteArray> XmltvService::download(support::http::HttpRequest request,
                                               std::uint64_t generation) {
  const Generation current = m_generation;  // outlives this service while the load runs
  const support::http::HttpResponse response = co_await m_client->send(std::move(request));

  // The body is held as received (bounded); only its parse inflates it, in pieces.
  const std::int64_t limit = std::max(m_limits.maxCompressedBytes, m_limits.maxDocumentBytes);
  const auto announced = response.stream->expectedLength();
  // The kind of data is not known yet, so the larger limit applies. With the default limits, an
  // announced 100 MiB passes here (under 512 MiB), but if it proves to be gzip the loop below
  // stops it past 64 MiB.
  if (announced && *announced > limit) {
    response.stream->cancel("too large");
    throw tooLarge(limit);
  }
  QByteArray body;
  while (auto chunk = co_await response.stream->next(kPiece)) {
    if (current->load() != generation) {
      response.stream->cancel("superseded");
      throw superseded();
    }
    body.append(*chunk);
    // Worked out again after each chunk, because a first chunk of one byte cannot show the gzip
    // mark yet.
    const std::int64_t bound =
        startsWithGzipMagic(body) ? m_limits.maxCompressedBytes : m_limits.maxDocumentBytes;
    if (body.size() > bound) {
      response.stream->cancel("too large");
      throw tooLarge(bound);
    }
  }
  co_return body;
}

QCoro::Task<XmltvService::Listings> XmltvService::loadFromFile(std::string path) {
  const QString file = QString::fromStdString(path);
  const QFileInfo info(file);
  // A missing file is an empty guide, not a failure; a directory is refused below.
  if (!info.exists()) co_return std::make_shared<const XmltvListings>();
  if (!info.isFile()) {
    throw XmltvLoadError(XmltvFailure::badSource, "the guide path is not a regular file");
  }
  Parse parse = [file, limits = m_limits](const std::function<bool()>& cancelled) {
    return parseFile(file, limits, cancelled);
  };
  co_return co_await parseOffLoop(std::move(parse), m_generation->load());
}

QCoro::Task<XmltvService::Listings> XmltvService::parseOffLoop(Parse parse,
                                                               std::uint64_t generation) {
  const Generation current = m_generation;
  // Worker thread: reads only what the closure owns and the atomic generation.
  auto work = [parse = std::move(parse), current, generation]() -> Listings {
    const auto cancelled = [&] { return current->load() != generation; };
    return std::make_shared<const XmltvListings>(parse(cancelled));
  };
  const QFuture<support::OffLoopOutcome<Listings>> future = support::startOffLoop(std::move(work));
  const support::OffLoopOutcome<Listings> outcome = co_await future;
  // A newer load wins over whatever this one gave, its failure included.
  if (current->load() != generation) throw superseded();
  // A failure caught on the worker is thrown again here, in the awaiting coroutine; the value is
  // read only once no error is left.
  if (outcome.error) std::rethrow_exception(outcome.error);
  co_return Listings(*outcome.value);
}

XmltvListings XmltvService::parseBytes(std::string_view bytes, XmltvLimits limits,
                                       const std::function<bool()>& cancelled) {
  return XmltvParser::parse(bytes, limits, cancelled);
}

XmltvListings XmltvService::parseFile(const QString& path, XmltvLimits limits,
                                      const std::function<bool()>& cancelled) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw XmltvLoadError(XmltvFailure::readFailed, "the guide file cannot be opened");
  }
  XmltvParser parser(limits);
  QByteArray piece(kPiece, Qt::Uninitialized);
  while (true) {
    if (cancelled && cancelled()) throw superseded();
    const qint64 n = file.read(piece.data(), kPiece);
    if (n < 0) throw XmltvLoadError(XmltvFailure::readFailed, "the guide file cannot be read");
    // End of file. An empty file gets here at once, and finish() then fails it as notXml, unlike a
    // missing file.
    if (n == 0) break;
    parser.feed(std::string_view(piece.constData(), static_cast<std::size_t>(n)));
  }
  return parser.finish();
}

}  // namespace tarvio::panel
