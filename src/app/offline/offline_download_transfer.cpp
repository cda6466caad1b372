/*
 * Fetches one job's bytes over HTTP into a work file and moves that file into place once the size
 * is settled. run() works out the paths and the address, opens the writer and hands over to
 * passes(), which calls streamPass() again and again, each time from the length the writer has
 * reached. m_total is the best known size and may be changed by an answer, a HEAD probe or a
 * restart, while m_meta ties the work file to the job and to the server's version of the file.
 * Errors inside the passes or complete() travel back to run(), which closes the writer before
 * recordFailure() turns them into a paused, failed or discarded job.
 */
#include "offline/offline_download_transfer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>
#include <utility>

#include <QCoro/QCoroTimer>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "data/errors/offline_download_incomplete_exception.h"
#include "data/errors/user_agent_rejected_exception.h"
#include "data/errors/user_facing_error.h"
#include "offline/offline_download_completion.h"
#include "offline/offline_log.h"
#include "offline/offline_storage_paths.h"
#include "support/errors/file_system_error.h"
#include "support/http/http_body_stream.h"
#include "support/http/http_error.h"
#include "support/log/redact.h"
#include "support/text/text_functions.h"

namespace tarvio::offline {

namespace {

using data::OfflineDownloadIncompleteException;
using std::chrono::milliseconds;
using support::http::HttpError;
using support::http::HttpErrorKind;
using support::http::HttpHeaders;
using support::http::HttpRequest;

constexpr const char* kOfflineHeader = "X-QOR-Offline-Download";
constexpr const char* kPausedText = "În pauză";
constexpr const char* kNoSourceText = "URL sursă lipsă.";
// Counts empty passes in a row. The waits after them grow as 1, 2, 3 up to 8 seconds and then stay
// at 8, so the 23 waits before the 24th empty pass gives up come to 36 + 15 * 8 = 156 seconds,
// without the requests' own time.
constexpr int kMaxStalls = 24;
constexpr int kLongestStallWaitSeconds = 8;
constexpr std::int64_t kReadChunk = 256 * 1024;
// What may wait for the writer thread; beyond it the next read waits.
constexpr std::int64_t kMaxPendingWrite = 8 * 1024 * 1024;
// A size probe waits no longer for its answer than a connection may take: the download
// profile's receive time-out (hours, for a stalled body) is no bound for a HEAD.
constexpr milliseconds kProbeTimeout{30'000};
constexpr std::int64_t kSpeedSampleMs = 500;
// A database write is skipped only while both limits hold: less than this time since the last one
// and less than kProgressWritePoints of change.
constexpr std::int64_t kProgressWriteMs = 1500;
constexpr double kProgressWritePoints = 2.0;
constexpr std::int64_t kGiB = 1'073'741'824;
constexpr std::int64_t kMiB = 1'048'576;

// Gives no value for a missing header or one that is not a whole number in range. A stated 0 is a
// value, so callers that need a positive length check for it themselves.
std::optional<std::int64_t> headerInt(const HttpHeaders& headers, const char* name) {
  const auto value = headers.value(name);
  if (!value) return std::nullopt;
  bool ok = false;
  const qlonglong n = value->trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

// The reason is read from the error's message, where throwIfCancelled() puts it, so the texts
// "pause" and "cancel" must match exactly. An error of another kind with the same message does not
// count.
bool isCancelWith(std::exception_ptr error, const char* reason) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& e) {
    return e.kind() == HttpErrorKind::cancelled && e.message() == reason;
  } catch (...) {
    return false;
  }
}

// The validator a ranged request may send as If-Range: a strong ETag, else Last-Modified.
std::optional<std::string> validatorOf(const HttpHeaders& headers) {
  // A weak tag promises only equivalent content, not the same bytes, so it cannot vouch for
  // joining two parts at an offset. With neither header the range is sent without If-Range, and
  // the size check in streamPass() is what is left to notice a changed file.
  if (const auto etag = headers.value("ETag"); etag && !etag->trimmed().startsWith("W/")) {
    return etag->trimmed().toStdString();
  }
  if (const auto modified = headers.value("Last-Modified"); modified && !modified->isEmpty()) {
    return modified->trimmed().toStdString();
  }
  return std::nullopt;
}

// Handlers are tried in order, so the named types must stand before std::exception to get their
// readable names; typeid's name depends on the compiler.
std::string typeNameOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const OfflineDownloadIncompleteException&) {
    return "OfflineDownloadIncompleteException";
  } catch (const support::FileSystemError&) {
    return "FileSystemError";
  } catch (const std::exception& e) {
    return typeid(e).name();
  } catch (...) {
    return "unknown";
  }
}

}  // namespace

HttpHeaders OfflineDownloadTransfer::offlineHeaders(const std::vector<HttpHeaders::Field>& extra) {
  HttpHeaders headers{{kOfflineHeader, "1"}};
  for (const auto& [name, value] : extra) headers.set(name, value);
  return headers;
}

std::optional<std::int64_t> OfflineDownloadTransfer::parseContentRangeTotal(
    const HttpHeaders& headers) {
  const auto value = headers.value("Content-Range");
  if (!value || value->trimmed().isEmpty()) return std::nullopt;
  static const QRegularExpression total(R"(/([0-9]+)\s*$)");
  const auto match = total.match(QString::fromLatin1(value->trimmed()));
  if (!match.hasMatch()) return std::nullopt;
  bool ok = false;
  const qlonglong n = match.captured(1).toLongLong(&ok);
  // A number too large for 64 bits fails the conversion and is treated as no total.
  if (!ok) return std::nullopt;
  return n;
}

// The units are binary despite the labels: 1,610,612,736 bytes give "1.50 GB", and one byte under
// 1 GiB still shows as "1024.0 MB".
std::string OfflineDownloadTransfer::formatSize(std::int64_t bytes) {
  char text[48];
  if (bytes >= kGiB) {
    std::snprintf(text, sizeof text, "%.2f GB", static_cast<double>(bytes) / kGiB);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / kMiB);
  }
  return text;
}

OfflineDownloadTransfer::OfflineDownloadTransfer(Context context, OfflineDownloadItem job,
                                                 OfflineDownloadSettings settings,
                                                 std::optional<data::PlaybackUrls> urls,
                                                 std::shared_ptr<support::http::CancelToken> token)
    : m_context(std::move(context)),
      m_job(std::move(job)),
      m_settings(settings),
      m_urls(std::move(urls)),
      m_token(std::move(token)) {}

OfflineDownloadTransfer::~OfflineDownloadTransfer() = default;

// Hands the job's own username and password to the redaction as further strings to hide; without
// URLs there are none to name.
std::string OfflineDownloadTransfer::redacted(const std::string& text) const {
  if (!m_urls) return support::log::redact(text);
  return support::log::redact(text, {m_urls->username(), m_urls->password()});
}

// The check comes after the wait because the timer knows nothing of the token: a pause during an 8
// second wait is acted on when the wait ends.
QCoro::Task<void> OfflineDownloadTransfer::waitFor(milliseconds delay) {
  if (m_context.runtime.wait) {
    co_await m_context.runtime.wait(delay);
  } else {
    co_await QCoro::sleepFor(delay);
  }
  throwIfCancelled();
}

// A pause or cancel that came while no request ran.
void OfflineDownloadTransfer::throwIfCancelled() const {
  if (m_token && m_token->isCancelled()) {
    // Built with the token's reason as its message, so recordFailure() handles it through
    // isCancelWith() like a cancelled request.
    throw HttpError(HttpErrorKind::cancelled, HttpRequest{}, std::nullopt, {},
                    m_token->reason().value_or(QString()));
  }
}

// m_job is a copy taken at the start, so only a new lookup shows that the row has been deleted
// since.
QCoro::Task<bool> OfflineDownloadTransfer::jobExists() {
  const auto row = co_await m_context.dao.findById(m_job.id);
  co_return row.has_value();
}

// Measures the file on disk, not the writer's count, so it must follow a flush or close to include
// the last chunks.
std::int64_t OfflineDownloadTransfer::workFileLength() const {
  const QFileInfo info(m_workPath);
  return info.exists() ? info.size() : 0;
}

void OfflineDownloadTransfer::discardWorkFile() {
  QFile::remove(m_workPath);
  QFile::remove(m_metaPath);
}

// Errors up to the reading of the record leave through the caller; from the opening of the writer
// on they are caught and recorded here.
QCoro::Task<void> OfflineDownloadTransfer::run() {
  std::string stored =
      QString::fromStdString(m_job.containerExtension.value_or("")).trimmed().toStdString();
  if (stored.empty()) stored = "mp4";
  m_relPath = co_await m_context.dao.jobRelPath(m_job);
  const QString documents = m_context.dao.documents();
  const QString root = OfflineStoragePaths::accountRoot(m_job.accountId, documents);
  m_finalPath = OfflineStoragePaths::absolutePath(m_job.accountId, m_relPath, documents);
  m_workPath = OfflineStoragePaths::workPath(m_finalPath);
  m_metaPath = OfflineStoragePaths::metaPath(m_finalPath);

  if (!m_urls) {
    co_await m_context.dao.markFailed(m_job.id, kNoSourceText);
    m_context.notifyChanged();
    m_context.liveProgress(m_job.id, {});
    co_return;
  }
  // m_relPath comes from the stored job, so the path is checked before a folder is made or a file
  // opened.
  if (!OfflineStoragePaths::liesUnder(m_finalPath, root)) {
    // The error is never thrown; it is built only to get the matching text for the row.
    const std::string text = data::UserFacingError::message(
        support::FileSystemError(support::FileSystemFailure::accessDenied,
                                 "offline path outside the account folder"),
        "download");
    co_await m_context.dao.markFailed(m_job.id, text);
    m_context.notifyChanged();
    m_context.liveProgress(m_job.id, {});
    co_return;
  }
  // The stored extension goes into the address encoded like the credentials: it is outside
  // input and must not change the path or add a query.
  const std::string extension = data::PlaybackUrls::encodeCredential(stored);
  m_address = QString::fromStdString(m_job.contentType == data::OfflineContentType::vod
                                         ? m_urls->vod(m_job.contentId, extension)
                                         : m_urls->seriesEpisode(m_job.contentId, extension));

  co_await m_context.dao.markDownloading(m_job.id);
  m_context.notifyChanged();
  if (!QDir().mkpath(QFileInfo(m_finalPath).path())) {
    throw support::FileSystemError(support::FileSystemFailure::other,
                                   "cannot make the offline folder");
  }
  // A size stored with the job saves the HEAD request. A stored 0 counts as unknown, and m_total
  // stays empty if the probe finds nothing either.
  if (m_job.bytesTotal >= 1) {
    m_total = m_job.bytesTotal;
  } else {
    m_total = co_await probeContentLength();
  }
  // A work file continues only under a record that names this job: anything else may be
  // another job's bytes or another file.
  m_meta = OfflineWorkFileMeta::read(m_metaPath);
  // This has to happen before the writer opens the path, because the length it then reports is
  // where the first pass starts.
  if (!m_meta || m_meta->jobId != m_job.id) {
    discardWorkFile();
    m_meta.reset();
  }

  // co_await is not allowed inside a catch handler, so the error is kept and dealt with further
  // down. That also puts recordFailure() after the close, when the work file can be measured or
  // deleted.
  std::exception_ptr failure;
  try {
    co_await m_writer.open(m_workPath);
    const Outcome outcome = co_await passes();
    if (outcome == Outcome::complete) co_await complete();
  } catch (...) {
    failure = std::current_exception();
  }
  // After a success complete() has already closed the writer, so this is a second call to close().
  // Its error counts only when there was none before.
  std::exception_ptr closing;
  try {
    co_await m_writer.close();
  } catch (...) {
    closing = std::current_exception();
  }
  if (!failure) failure = closing;
  if (failure) co_await recordFailure(failure);
  m_context.liveProgress(m_job.id, {});
}

// Empties the work file while the writer stays open for the next pass. The old total belonged to
// the old content, so the size is asked for again and may come back unknown.
QCoro::Task<void> OfflineDownloadTransfer::restart() {
  co_await m_writer.truncate();
  QFile::remove(m_metaPath);
  m_meta.reset();
  m_total = co_await probeContentLength();
}

// Loops until the file has its full length, the row is gone or an error is thrown. `stalls` counts
// only consecutive passes that added nothing; progress or a restart sets it back to 0.
QCoro::Task<OfflineDownloadTransfer::Outcome> OfflineDownloadTransfer::passes() {
  int stalls = 0;
  for (;;) {
    if (!co_await jobExists()) co_return Outcome::stopped;
    throwIfCancelled();
    const std::int64_t start = m_writer.length();
    // Lets a job whose bytes were all there before, but whose file was not yet moved, finish
    // without a request. A total of 0 does not count here, so such a job still makes one.
    if (m_total && *m_total > 0 && start >= *m_total) co_return Outcome::complete;

    const Pass pass = co_await streamPass(start);
    if (pass.restartFromZero) {
      co_await restart();
      stalls = 0;
      continue;
    }
    if (pass.expectedTotal) m_total = pass.expectedTotal;
    const std::int64_t length = m_writer.length();
    const std::int64_t added = length - start;
    if (m_total && length >= *m_total) co_return Outcome::complete;
    // Without any size the end of the body has to serve as the end of the file, but only after one
    // more probe has failed to give a length.
    if (!m_total) {
      if (added > 0) {
        m_total = co_await probeContentLength();
        if (!m_total) co_return Outcome::complete;
        stalls = 0;
        continue;
      }
      // A resumed file the server has nothing to add to, with no size ever stated.
      if (length > 0) co_return Outcome::complete;
      throw OfflineDownloadIncompleteException("Descărcare incompletă.");
    }
    // A known total the file has not reached: only the server's word ends it early.
    if (added > 0) {
      // The next pass follows without a wait: with a total of 1000 and a body that broke off at
      // 600, it asks for "bytes=600-".
      stalls = 0;
      continue;
    }
    ++stalls;
    // Kept because the probe below may lower m_total, and the error text should name the size that
    // was promised before.
    const std::int64_t before = *m_total;
    if (stalls >= 2) {
      const auto probed = co_await probeContentLength();
      // With a total of 1000 and a file of 900, a HEAD answer of 900 settles the job as complete
      // at 900. A single empty pass is not enough to ask.
      if (probed && length > 0 && *probed == length) {
        m_total = length;
        co_return Outcome::complete;
      }
      if (probed && *probed < length) {  // the server's file is smaller: another file
        co_await restart();
        stalls = 0;
        continue;
      }
      // The server's size is smaller than assumed but still beyond the file: at length 900, a
      // total of 1000 and a probe of 950, the passes go on towards 950.
      if (probed && *probed < *m_total) m_total = probed;
    }
    if (stalls >= kMaxStalls) {
      throw OfflineDownloadIncompleteException("Descărcare incompletă (" + formatSize(length) +
                                               " din " + formatSize(before) + ").");
    }
    co_await waitFor(std::chrono::seconds(std::min(stalls, kLongestStallWaitSeconds)));
  }
}

QCoro::Task<OfflineDownloadTransfer::Pass> OfflineDownloadTransfer::streamPass(std::int64_t start) {
  std::vector<HttpHeaders::Field> extra;
  if (start >= 1) {
    extra.emplace_back("Range", "bytes=" + QByteArray::number(static_cast<qlonglong>(start)) + "-");
    // If the file has changed, If-Range makes the server send all of it with status 200 instead of
    // a part, which the check below turns into a restart.
    if (m_meta && m_meta->validator) {
      extra.emplace_back("If-Range", QByteArray::fromStdString(*m_meta->validator));
    }
  }
  HttpRequest request = HttpRequest::get(QUrl(m_address));
  request.headers = offlineHeaders(extra);
  request.options.bodyMode = support::http::BodyMode::streamed;
  request.options.followRedirects = true;
  request.options.cancelToken = m_token;
  // 416 is let through as an answer because it can mean that the file is already whole.
  request.options.acceptStatus = [](int status) { return status < 400 || status == 416; };
  support::http::HttpResponse response;
  try {
    response = co_await m_context.client.send(std::move(request));
  } catch (const HttpError& e) {
    // The server answered and closed before the body: an empty pass, not a failure.
    const bool answered = e.response() && e.response()->status >= 200 && e.response()->status < 300;
    if (e.kind() != HttpErrorKind::connectionError || !answered) throw;
    response = *e.response();
    response.stream.reset();
  }

  if (response.status == 416) {
    std::optional<std::int64_t> size = parseContentRangeTotal(response.headers);
    if (!size) size = co_await probeContentLength();
    if (size && *size == start) co_return Pass{0, start, false};
    if (size && *size < start) co_return Pass{0, std::nullopt, true};  // a longer, other file
    co_return Pass{0, size, false};
  }
  // The body begins at byte 0, so appending it would repeat the first bytes. The pass ends before
  // a chunk is read.
  if (start > 0 && response.status == 200) co_return Pass{0, std::nullopt, true};
  std::optional<std::int64_t> expected = parseContentRangeTotal(response.headers);
  if (response.status != 206) {
    if (!expected) expected = headerInt(response.headers, "Content-Length");
    if (!expected) expected = co_await probeContentLength();
  } else if (!expected) {
    // In a 206 answer Content-Length covers only the part being sent: from 600 on, a length of 400
    // means a total of 1000.
    const auto length = headerInt(response.headers, "Content-Length");
    if (length && *length > 0) expected = start + *length;
  }
  if (start > 0 && m_meta && m_meta->total && expected && *expected != *m_meta->total) {
    co_return Pass{0, std::nullopt, true};  // the same validator, another size: start over
  }
  // Written before the first chunk, since run() discards a work file that has no record. Later
  // passes keep this record, so they are compared with the first answer.
  if (start == 0) {
    m_meta = OfflineWorkFileMeta{m_job.id, validatorOf(response.headers), expected};
    m_meta->write(m_metaPath);
  }

  std::int64_t written = 0;
  std::exception_ptr failure;
  try {
    while (response.stream) {
      std::optional<QByteArray> chunk;
      try {
        chunk = co_await response.stream->next(kReadChunk);
      } catch (const HttpError& e) {
        // A server that closes the body early ends the pass; the next one asks for the rest.
        if (e.kind() != HttpErrorKind::connectionError) throw;
      }
      if (!chunk) break;
      // The size has to be read before the chunk is moved into the writer.
      written += chunk->size();
      m_writer.append(std::move(*chunk));
      co_await m_writer.settle(kMaxPendingWrite);
      co_await reportProgress(start + written, expected);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Bytes already received are still flushed, so that a pause or a broken pass keeps them for the
  // next run.
  if (failure) {
    try {
      co_await m_writer.flush();
    } catch (...) {
      // The first failure is the one that counts.
    }
    std::rethrow_exception(failure);
  }
  co_await m_writer.flush();
  co_await reportProgress(m_writer.length(), expected);
  co_return Pass{written, expected, false};
}

// Every failure, a cancel included, comes back as "size unknown"; a caller cannot tell it from a
// server that states no length.
QCoro::Task<std::optional<std::int64_t>> OfflineDownloadTransfer::probeContentLength() {
  try {
    HttpRequest request;
    request.method = "HEAD";
    request.url = QUrl(m_address);
    request.headers = offlineHeaders();
    request.options.followRedirects = true;
    request.options.receiveTimeout = kProbeTimeout;
    request.options.cancelToken = m_token;
    request.options.acceptStatus = [](int status) { return status < 500; };
    const auto response = co_await m_context.client.send(std::move(request));
    if (response.status >= 400) co_return std::nullopt;
    co_return headerInt(response.headers, "Content-Length");
  } catch (...) {
    co_return std::nullopt;
  }
}

// The row is marked completed last, after the file stands under its final name, and an error
// before that leaves through run() to recordFailure().
QCoro::Task<void> OfflineDownloadTransfer::complete() {
  if (!co_await jobExists()) co_return;
  co_await m_writer.flush();
  if (!QFileInfo::exists(m_workPath)) {
    throw OfflineDownloadIncompleteException("Fișierul descărcat lipsește.");
  }
  const std::int64_t size = workFileLength();
  if (size < 1) throw OfflineDownloadIncompleteException("Fișier descărcat gol.");
  if (!OfflineDownloadCompletion::shouldAcceptFinalFile(m_total, size)) {
    throw OfflineDownloadIncompleteException("Descărcare incompletă (" + formatSize(size) +
                                             " din " + formatSize(m_total.value_or(0)) + ").");
  }
  const std::string checksum = m_writer.digest().value_or("");
  // The file must be closed before the move, as Windows does not let an open file be renamed in
  // the usual case.
  co_await m_writer.close();
  if (!co_await jobExists()) co_return;  // cancelled meanwhile: no final file for a gone job
  // QFile::rename and QFile::copy do not overwrite, so a file left from an earlier download has to
  // go first.
  if (QFileInfo::exists(m_finalPath)) QFile::remove(m_finalPath);
  if (!QFile::rename(m_workPath, m_finalPath)) {
    qCWarning(lcOfflineDownload) << "Offline rename failed, trying copy";
    if (!QFile::copy(m_workPath, m_finalPath)) {
      throw support::FileSystemError(support::FileSystemFailure::other,
                                     "cannot move the offline file into place");
    }
    if (QFileInfo::exists(m_workPath)) QFile::remove(m_workPath);
  }
  // The record goes only once the move has worked. If the move fails, the work file still matches
  // its job and the next run can finish without loading it again.
  QFile::remove(m_metaPath);
  co_await m_context.dao.markCompleted(m_job.accountId, checksum,
                                       QFileInfo(m_finalPath).fileName().toStdString(), size,
                                       m_job.id, m_relPath);
  m_context.notifyChanged();
}

// Live progress is passed on at each call, the database write only now and then. A standard
// exception in here is logged and the transfer goes on.
QCoro::Task<void> OfflineDownloadTransfer::reportProgress(std::int64_t received,
                                                          std::optional<std::int64_t> expected) {
  try {
    // The size this pass learned comes first, then the known total, then the one stored with the
    // job; with none of them the percentage stays 0.
    const std::optional<std::int64_t> known = expected ? expected : m_total;
    const std::int64_t shown = known ? *known : m_job.bytesTotal;
    double percent = 0;
    if (shown >= 1) {
      percent = static_cast<double>(received) / static_cast<double>(shown) * 100.0;
      // The file is not in place yet, so 100 is not shown: 995 of 1000 bytes give 99.5, and 1000
      // of 1000 give 99.
      if (percent >= 100.0) percent = 99.0;
    }
    const std::int64_t now = m_context.runtime.clock->nowMs();
    if (now - m_sampleAtMs >= kSpeedSampleMs) {
      // After a restart the count falls below the last sample. Then only the sample point moves
      // and the old speed stays, instead of a negative one. Otherwise 1,048,576 bytes in 500 ms
      // give 2,097,152 bytes per second.
      if (received >= m_sampleBytes) {
        m_speed = std::llround(static_cast<double>(received - m_sampleBytes) * 1000.0 /
                               static_cast<double>(std::max<std::int64_t>(1, now - m_sampleAtMs)));
      }
      m_sampleAtMs = now;
      m_sampleBytes = received;
    }
    m_context.liveProgress(m_job.id, {received, shown >= 1 ? shown : 0, m_speed});
    if (now - m_writtenAtMs < kProgressWriteMs &&
        std::abs(percent - m_writtenPercent) < kProgressWritePoints) {
      co_return;
    }
    // Set before the write is awaited, so a write that fails is not tried again at the very next
    // chunk.
    m_writtenAtMs = now;
    m_writtenPercent = percent;
    // A pass that ends in an error never returns its expected size to passes(); taking it over
    // here lets recordFailure() store it.
    if (!m_total && shown >= 1) m_total = shown;
    co_await m_context.dao.updateProgress(m_job.id, received,
                                          shown >= 1 ? shown : m_total.value_or(0), percent);
    if (m_context.counters) ++m_context.counters->progressWrites;
    if (m_context.notifyProgressWritten) {
      m_context.notifyProgressWritten();
    } else {
      m_context.notifyChanged();
    }
  } catch (const std::exception& e) {
    qCWarning(lcOfflineDownload).noquote()
        << "Offline progress update failed:" << QString::fromStdString(redacted(e.what()));
  }
}

QCoro::Task<void> OfflineDownloadTransfer::recordFailure(std::exception_ptr error) {
  // Stands before the row check because the files must go even when the row is already deleted.
  if (isCancelWith(error, "cancel")) {
    discardWorkFile();
    m_context.notifyChanged();
    co_return;
  }
  if (!co_await jobExists()) co_return;
  const OfflineByteCounts bytes{workFileLength(), m_total ? *m_total : m_job.bytesTotal};
  // The work file and its record stay on disk, so a later run resumes from the stored length.
  if (isCancelWith(error, "pause")) {
    co_await m_context.dao.markPaused(m_job.id, kPausedText, bytes);
    m_context.notifyChanged();
    co_return;
  }
  std::string text;
  bool rejected = false;
  bool clientError = false;
  // Rethrown only to look at its type. Other errors leave both flags false and get a log line with
  // their type below.
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& e) {
    clientError = true;
    rejected = e.innerIs<data::UserAgentRejectedException>();
  } catch (...) {
  }
  if (rejected) {
    text = data::UserAgentRejectedException::kText;
  } else {
    text = redacted(data::UserFacingError::message(error, "download"));
    if (!clientError) {
      qCWarning(lcOfflineDownload).noquote()
          << QString::fromStdString("Offline download failed (" + typeNameOf(error) + "): " + text);
    }
  }
  co_await m_context.dao.markFailed(m_job.id, text, bytes);
  m_context.notifyChanged();
}

}  // namespace tarvio::offline
