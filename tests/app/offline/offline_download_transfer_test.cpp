/*
 * Runs real transfers from a loopback server and checks the row, the files on disk, the requests
 * sent and the waits between tries. A transfer writes to a ".part" file with a ".part.meta" beside
 * it that ties it to a job, a version and a size; on completion both give way to the final file.
 * Tests register a body, create a job, run it with runToEnd() or resume(), and compare the
 * outcome. The fixture's hooks pause or cancel at a byte count, and its pinned clock and recorded
 * waits keep most tests independent of real time; one test uses the steady clock on purpose.
 */
#include "offline/offline_download_transfer.h"

#include <gtest/gtest.h>

#include "offline/offline_download_completion.h"
#include "offline/offline_work_file_meta.h"
#include "offline_download_loopback.h"
#include "support/log_capture.h"
#include "test_panel/media/download_bodies.h"

using namespace tarvio::offline;
using std::chrono::seconds;
using tarvio::data::OfflineDownloadStatus;
using tarvio::offline::test::OfflineLoopbackTest;
using tarvio::test_panel::DownloadBodies;
using tarvio::test_panel::DownloadBody;

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;
constexpr std::int64_t kSize = 3 * kMiB;
constexpr std::int64_t kFast = 4 * kMiB;  // bytes per second: a pause lands well before the end

// The waits between empty passes: 1 to 7 s, then 8 s, up to the 24th pass.
std::vector<std::chrono::milliseconds> stallWaits() {
  std::vector<std::chrono::milliseconds> out;
  for (int n = 1; n < 24; ++n) out.emplace_back(seconds(std::min(n, 8)));
  return out;
}

}  // namespace

TEST(OfflineDownloadTransferRules, ContentRangeSizesAndAcceptance) {
  using tarvio::support::http::HttpHeaders;
  const auto total = [](const char* value) {
    return OfflineDownloadTransfer::parseContentRangeTotal(HttpHeaders{{"Content-Range", value}});
  };
  // The total is what follows the slash. Blanks at the end are tolerated, "*" before the slash is
  // the form a 416 answer uses, and "*" after it means that the size is unknown and gives no
  // value.
  EXPECT_EQ(total("bytes 0-99/1000"), 1000);
  EXPECT_EQ(total("bytes 0-99/1000  "), 1000);
  EXPECT_EQ(total("bytes */3145728"), 3145728);
  EXPECT_EQ(total("bytes 100-199/*"), std::nullopt);
  EXPECT_EQ(total("bytes 0-99/\xd9\xa3"), std::nullopt);  // an Arabic-Indic digit is no digit
  EXPECT_EQ(total(""), std::nullopt);
  EXPECT_EQ(OfflineDownloadTransfer::parseContentRangeTotal(HttpHeaders{}), std::nullopt);

  // A small shortfall is accepted, either as a share or in bytes: 1,000,000 missing of
  // 1,000,000,000 passes, 10,000,000 of 100,000,000 does not, and 60,000 of 200,000 passes as it
  // is below 65,536. An unknown size or a longer file passes too. An empty file is refused even
  // when just 10 bytes were expected.
  EXPECT_TRUE(OfflineDownloadCompletion::shouldAcceptFinalFile(1'000'000'000, 999'000'000));
  EXPECT_FALSE(OfflineDownloadCompletion::shouldAcceptFinalFile(100'000'000, 90'000'000));
  EXPECT_TRUE(OfflineDownloadCompletion::shouldAcceptFinalFile(200'000, 140'000));  // < 64 KiB
  EXPECT_TRUE(OfflineDownloadCompletion::shouldAcceptFinalFile(std::nullopt, 1));
  EXPECT_TRUE(OfflineDownloadCompletion::shouldAcceptFinalFile(10, 20));
  EXPECT_FALSE(OfflineDownloadCompletion::shouldAcceptFinalFile(10, 0));

  EXPECT_EQ(OfflineDownloadTransfer::formatSize(1'073'741'824), "1.00 GB");
  // One byte below a GiB is still counted in MB, and rounding then shows 1024.0.
  EXPECT_EQ(OfflineDownloadTransfer::formatSize(1'073'741'823), "1024.0 MB");
  EXPECT_EQ(OfflineDownloadTransfer::formatSize(0), "0.0 MB");
  // The marker field is put in front and the caller's own fields are kept, so a Range survives the
  // merge.
  const auto headers = OfflineDownloadTransfer::offlineHeaders({{"Range", "bytes=5-"}});
  EXPECT_EQ(headers.fields().front(), (HttpHeaders::Field{"X-QOR-Offline-Download", "1"}));
  EXPECT_EQ(headers.value("Range"), "bytes=5-");
}

using OfflineTransfer = OfflineLoopbackTest;

// One 3 MiB body per case: a first transfer (paused near 1 MiB where the case asks), then the
// faults of the second, and what the row and the file are at the end.
TEST_F(OfflineTransfer, FaultsOfA3MiBBody) {
  struct Case {
    const char* name;
    bool pauseFirst;
    DownloadBody body;   // from the start
    DownloadBody later;  // after the pause
    OfflineDownloadStatus status;
    std::string error;  // "" for none
    int finalVersion;   // 0: no final file
    bool stalls;        // the waits of 24 empty passes
  };
  const DownloadBody plain{.size = kSize};
  const DownloadBody paced{.size = kSize, .bytesPerSecond = kFast};
  // An answer that ends early but brought bytes is continued at once, while one that keeps ending
  // at the same place uses up the empty passes and fails with what it has. A body whose version
  // changes half-way must end as version 2 from its first byte, never as a mix. Missing or vague
  // size headers do not stop a transfer from completing. HTTP errors fail without waiting, and 461
  // has its own text.
  const Case cases[] = {
      {"plain", false, plain, {}, OfflineDownloadStatus::completed, "", 1, false},
      {"pause and resume", true, paced, plain, OfflineDownloadStatus::completed, "", 1, false},
      {"ranges ignored on resume", true, paced, DownloadBody{.size = kSize, .ignoreRanges = true},
       OfflineDownloadStatus::completed, "", 1, false},
      {"one short answer",
       false,
       DownloadBody{.size = kSize, .shortAt = kMiB, .shortTimes = 1},
       {},
       OfflineDownloadStatus::completed,
       "",
       1,
       false},
      {"always short",
       false,
       DownloadBody{.size = kSize, .shortAt = kMiB, .shortTimes = -1},
       {},
       OfflineDownloadStatus::failed,
       "Descărcare incompletă (1.0 MB din 3.0 MB). (DL-001)",
       0,
       true},
      {"empty body of a known size",
       false,
       DownloadBody{.size = kSize, .shortAt = 0},
       {},
       OfflineDownloadStatus::failed,
       "Descărcare incompletă (0.0 MB din 3.0 MB). (DL-001)",
       0,
       true},
      {"new version mid-way",
       false,
       DownloadBody{.size = kSize, .newVersionAfter = kMiB},
       {},
       OfflineDownloadStatus::completed,
       "",
       2,
       false},
      {"206 without Content-Range", true, paced,
       DownloadBody{.size = kSize, .noContentRange = true}, OfflineDownloadStatus::completed, "", 1,
       false},
      {"total unknown in Content-Range", true, paced,
       DownloadBody{.size = kSize, .unknownTotal = true}, OfflineDownloadStatus::completed, "", 1,
       false},
      {"no Content-Length, no HEAD",
       false,
       DownloadBody{.size = kSize, .noContentLength = true, .headRefused = true},
       {},
       OfflineDownloadStatus::completed,
       "",
       1,
       false},
      {"461",
       false,
       DownloadBody{.size = kSize, .status = 461},
       {},
       OfflineDownloadStatus::failed,
       "Serverul a respins User-Agent-ul aplicației.",
       0,
       false},
      {"500",
       false,
       DownloadBody{.size = kSize, .status = 500},
       {},
       OfflineDownloadStatus::failed,
       "Conectarea a eșuat. (NET-002)",
       0,
       false},
      {"404",
       false,
       DownloadBody{.size = kSize, .status = 404},
       {},
       OfflineDownloadStatus::failed,
       "Conectarea a eșuat. (NET-002)",
       0,
       false},
  };
  std::int64_t content = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh content id gives each case its own body, row and file path, and the recorded waits
    // are cleared so that a case is judged by its own.
    ++content;
    waits.clear();
    server->downloadBodies().set(content, c.body);
    const auto item = job(content);
    if (c.pauseFirst) {
      // The pause is asked for once 1 MiB has come, but the transfer stops at a chunk boundary, so
      // the checks below accept any size from 1 MiB up to just under the full 3 MiB.
      pauseAtBytes = kMiB;
      const auto paused = runToEnd(item.id);
      ASSERT_EQ(paused.status, OfflineDownloadStatus::paused);
      EXPECT_EQ(paused.errorMessage, "În pauză");
      const QByteArray prefix = readAll(finalPath("vod/" + std::to_string(content) + ".mp4.part"));
      // The row and the work file must agree to the byte, because the resume continues from this
      // offset. The bytes are compared as well: a wrong prefix of the right length would spoil the
      // final file.
      EXPECT_EQ(paused.bytesDownloaded, prefix.size());
      EXPECT_GE(prefix.size(), kMiB);
      EXPECT_LT(prefix.size(), kSize);
      EXPECT_EQ(prefix, QByteArray::fromStdString(server->downloadBodies().contents(content))
                            .left(prefix.size()));
      DownloadBody later = c.later;
      // The body is exchanged only after the pause, so the fault meets the resumed transfer and
      // not the first one.
      server->downloadBodies().set(content, later);
    }
    const auto end = c.pauseFirst ? resume(item.id) : runToEnd(item.id);
    EXPECT_EQ(end.status, c.status);
    if (c.error.empty()) {
      // The streamed text is evaluated only when the expectation fails, and in that case the
      // optional does hold a message.
      EXPECT_FALSE(end.errorMessage.has_value()) << *end.errorMessage;
    } else {
      EXPECT_EQ(end.errorMessage, c.error);
    }
    const QString final = finalPath("vod/" + std::to_string(content) + ".mp4");
    if (c.finalVersion > 0) {
      QByteArray want;
      // The expected bytes are built for the version named by the case, so a file that mixed two
      // versions would differ even though its size is right.
      for (std::int64_t k = 0; k < kSize; ++k) {
        want.append(static_cast<char>(DownloadBodies::byteAt(content, c.finalVersion, k)));
      }
      const QByteArray got = readAll(final);
      EXPECT_EQ(got.size(), kSize);
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing 3 MiB of bytes.
      EXPECT_TRUE(got == want);
      EXPECT_EQ(end.bytesDownloaded, kSize);
      // The stored checksum covers the whole file, so after a resume it must include the bytes
      // that were on disk before the second transfer.
      EXPECT_EQ(storedChecksum(item.id), sha256(want));
      EXPECT_FALSE(QFile::exists(final + ".part"));
      EXPECT_FALSE(QFile::exists(final + ".part.meta"));
    } else {
      EXPECT_FALSE(QFile::exists(final));
    }
    if (c.stalls) {
      EXPECT_EQ(waits, stallWaits());
      // The work file stays for a later try.
      EXPECT_EQ(QFileInfo(final + ".part").size(), end.bytesDownloaded);
    } else {
      // Waiting belongs to passes that bring nothing; neither the single short answer nor the HTTP
      // errors may cause a delay.
      EXPECT_TRUE(waits.empty());
    }
    // All methods are checked, not just GET: a HEAD that asks for the size has to carry the marker
    // too.
    for (const auto& r : server->requests()) {
      EXPECT_EQ(r.header("X-QOR-Offline-Download"), "1") << r.method << " " << r.path;
    }
  }
}

TEST_F(OfflineTransfer, AResumeAsksForTheRestOfTheSameFile) {
  server->downloadBodies().set(7, DownloadBody{.size = kSize, .bytesPerSecond = kFast});
  const auto item = job(7);
  pauseAtBytes = kMiB;
  const auto paused = runToEnd(item.id);
  ASSERT_EQ(paused.status, OfflineDownloadStatus::paused);
  EXPECT_EQ(paused.bytesTotal, kSize);
  // Size and version are unchanged, so the entity tag is still the one the work file was started
  // with; only the speed limit is gone.
  server->downloadBodies().set(7, DownloadBody{.size = kSize});
  const auto done = resume(item.id);
  EXPECT_EQ(done.status, OfflineDownloadStatus::completed);
  const auto requests = gets(7);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[0].header("Range").has_value());
  // The offset is the stored byte count: after a pause at 1,100,000 bytes the header reads
  // "bytes=1100000-".
  EXPECT_EQ(requests[1].header("Range"), "bytes=" + std::to_string(paused.bytesDownloaded) + "-");
  // With If-Range the server sends the rest only if the file is still the same version, and
  // otherwise the whole file, so two versions cannot be joined.
  EXPECT_EQ(requests[1].header("If-Range"), DownloadBodies::etag(7, 1));
  EXPECT_EQ(live.back(), OfflineDownloadLiveProgress{});  // the job left the live map
}

TEST_F(OfflineTransfer, A416CompletesOnlyAtTheFilesOwnSize) {
  struct Case {
    const char* name;
    std::int64_t workBytes;
    int gets;
  };
  // A work file of 3,145,728 bytes asks for a range that starts at the very end; the 416 names the
  // same total, so one GET settles it. With 100 bytes more the file does not match that total, so
  // it is dropped and a second GET fetches everything.
  const Case cases[] = {{"at the end", kSize, 1}, {"under a longer file", kSize + 100, 2}};
  std::int64_t content = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++content;
    // No size from HEAD, so only the 416 tells it.
    server->downloadBodies().set(content, DownloadBody{.size = kSize, .headRefused = true});
    const auto item = job(content);
    QByteArray bytes = QByteArray::fromStdString(server->downloadBodies().contents(content));
    // In the first case this appends nothing; in the second the extra bytes would show up in the
    // comparison with the served body.
    bytes.append(QByteArray(c.workBytes - kSize, 'x'));
    const QString final = finalPath("vod/" + std::to_string(content) + ".mp4");
    writeUnderRoot(account, "vod/" + QString::number(content) + ".mp4.part", bytes);
    // The metadata carries this job's id and the current tag, so the work file is taken for the
    // job's own and the resume really is tried.
    OfflineWorkFileMeta{item.id, DownloadBodies::etag(content, 1), kSize}.write(final +
                                                                                ".part.meta");
    const auto end = runToEnd(item.id);
    EXPECT_EQ(end.status, OfflineDownloadStatus::completed);
    EXPECT_EQ(readAll(final).size(), kSize);
    EXPECT_EQ(readAll(final),
              QByteArray::fromStdString(server->downloadBodies().contents(content)));
    EXPECT_EQ(static_cast<int>(gets(content).size()), c.gets);
  }
}

TEST_F(OfflineTransfer, AWorkFileOfNoJobIsNeverContinued) {
  server->downloadBodies().set(30, DownloadBody{.size = kSize});
  const auto item = job(30);
  const QString final = finalPath("vod/30.mp4");
  // The filler differs from the served bytes, so a transfer that continued this file would fail
  // the content check below.
  writeUnderRoot(account, "vod/30.mp4.part", QByteArray(kMiB, 'z'));
  // The tag and the size match the server's body, which leaves the foreign job id as the sole
  // reason to refuse the file.
  OfflineWorkFileMeta{item.id + 1000, DownloadBodies::etag(30, 1), kSize}.write(final +
                                                                                ".part.meta");
  const auto end = runToEnd(item.id);
  EXPECT_EQ(end.status, OfflineDownloadStatus::completed);
  EXPECT_EQ(readAll(final), QByteArray::fromStdString(server->downloadBodies().contents(30)));
  ASSERT_EQ(gets(30).size(), 1u);
  // No Range header means that the transfer began at byte 0, with the leftover file ignored from
  // the first request on.
  EXPECT_FALSE(gets(30)[0].header("Range").has_value());
}

TEST_F(OfflineTransfer, StartFailuresAndConnectionsRefused) {
  // Without any address the job has to fail with its own message, not with the connection error
  // that follows.
  noUrls = true;
  const auto noSource = runToEnd(job(40).id);
  EXPECT_EQ(noSource.status, OfflineDownloadStatus::failed);
  EXPECT_EQ(noSource.errorMessage, "URL sursă lipsă.");
  noUrls = false;
  // The address is switched only after the first job has ended. Nothing is expected to listen on
  // this loopback port, so the connection itself is refused.
  serverUrl = "http://127.0.0.1:1";
  const auto refused = runToEnd(job(41).id);
  EXPECT_EQ(refused.status, OfflineDownloadStatus::failed);
  EXPECT_EQ(refused.errorMessage, "Conectarea a eșuat. (NET-002)");
}

TEST_F(OfflineTransfer, TwoEpisodesWithoutNumbersKeepTheirOwnFiles) {
  // The sizes differ so that a swap of the two files would be noticed.
  server->downloadBodies().set(50, DownloadBody{.size = 100'000});
  server->downloadBodies().set(51, DownloadBody{.size = 120'000});
  const auto a = wait(service->enqueueEpisode(
      account, {.id = 50, .episodeNumber = 0, .containerExtension = "mp4"}));
  // With no season and episode 0 both jobs would be named s0e0.mp4. The second gets its content id
  // as a suffix, s0e0-51.mp4, so neither overwrites the other.
  const auto b = wait(service->enqueueEpisode(
      account, {.id = 51, .episodeNumber = 0, .containerExtension = "mp4"}));
  wait(service->idle());
  EXPECT_EQ(wait(dao->findById(a.id))->status, OfflineDownloadStatus::completed);
  EXPECT_EQ(wait(dao->findById(b.id))->status, OfflineDownloadStatus::completed);
  EXPECT_EQ(readAll(finalPath("series/0/s0e0.mp4")),
            QByteArray::fromStdString(server->downloadBodies().contents(50)));
  EXPECT_EQ(readAll(finalPath("series/0/s0e0-51.mp4")),
            QByteArray::fromStdString(server->downloadBodies().contents(51)));
  EXPECT_EQ(a.title, "S00E00");
}

TEST_F(OfflineTransfer, HostileExtensionsStayInTheAddressAndTheRoot) {
  // Each value would change a path or an address if used as it stands: steps to a parent folder, a
  // colon, or a query with a fragment. The file name must fall back to mp4 in each case.
  const char* hostile[] = {"../x", "mp4/../../a", "mkv:ads", "mp4?x=1#y"};
  std::int64_t content = 60;
  for (const char* ext : hostile) {
    SCOPED_TRACE(ext);
    ++content;
    server->downloadBodies().set(content, DownloadBody{.size = 1000});
    const auto end = runToEnd(job(content, ext).id);
    EXPECT_EQ(end.status, OfflineDownloadStatus::completed);
    EXPECT_TRUE(QFile::exists(finalPath("vod/" + std::to_string(content) + ".mp4")));
    const auto requests = gets(content);
    ASSERT_EQ(requests.size(), 1u);
    // The address keeps the odd extension, but encoded, so the server sees it as part of the last
    // path segment and not as further segments or a query.
    const std::string encoded = tarvio::data::PlaybackUrls::encodeCredential(ext);
    EXPECT_NE(requests[0].target.find("/" + std::to_string(content) + "." + encoded),
              std::string::npos)
        << requests[0].target;
  }
  // Nothing landed beside the account folders.
  EXPECT_EQ(QDir(documents).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{"offline"});
  // The levels are checked one by one: documents holds "offline" alone, that holds just the
  // account's folder, and this one just "vod".
  EXPECT_EQ(QDir(documents + "/offline").entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{QString::number(account)});
  EXPECT_EQ(QDir(rootOf(account)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList{"vod"});
}

TEST_F(OfflineTransfer, CancelDeletesTheWorkFileAndTheRow) {
  server->downloadBodies().set(70, DownloadBody{.size = kSize, .bytesPerSecond = kFast});
  const auto item = job(70);
  // The cancel comes in the middle of the transfer, when the work file is open. No row is left to
  // read at the end, so the worker is started and awaited here directly.
  cancelAtBytes = kMiB;
  service->startQueue(account);
  wait(service->idle());
  EXPECT_FALSE(wait(dao->findById(item.id)).has_value());
  EXPECT_FALSE(QFile::exists(finalPath("vod/70.mp4.part")));
  EXPECT_FALSE(QFile::exists(finalPath("vod/70.mp4.part.meta")));
  EXPECT_FALSE(QFile::exists(finalPath("vod/70.mp4")));
}

TEST_F(OfflineTransfer, NoCredentialInAnyLogOrStoredText) {
  // The capture has to exist before the first job runs, or early lines would be missed.
  tarvio::test::LogCapture logs;
  server->downloadBodies().set(80, DownloadBody{.size = kSize, .shortAt = 0});
  server->downloadBodies().set(81, DownloadBody{.size = kSize, .status = 500});
  // Three different failures are provoked, an empty body, an HTTP error and a refused connection,
  // as each has its own way of building a message.
  runToEnd(job(80).id);
  runToEnd(job(81).id);
  serverUrl = "http://127.0.0.1:1";
  runToEnd(job(82).id);
  const QString text = logs.text();
  // The password is looked for both plain and percent-encoded, and the path of a movie address
  // must not appear either.
  EXPECT_FALSE(text.contains("Pa55")) << text.toStdString();
  EXPECT_FALSE(text.contains("Pa55%2Fw0rd")) << text.toStdString();
  EXPECT_FALSE(text.contains("/movie/")) << text.toStdString();
  // Error texts are stored in the rows and shown to the user, so they are held to the same rule as
  // the log.
  for (const auto& item : wait(dao->listByAccount(account))) {
    EXPECT_EQ(item.errorMessage.value_or("").find("Pa55"), std::string::npos);
  }
}

// On a slow server, in real time: the database hears of progress at most every 1.5 s or 2
// points, the screens on every chunk, and a pause stops the transfer within a chunk.
TEST_F(OfflineTransfer, ASlowServerThrottlesWritesAndPausesAtOnce) {
  constexpr std::int64_t kSlow = 64 * 1024;
  constexpr std::int64_t kBody = 320 * 1024;
  // The whole body would take 5 s, so the pause at half of it comes after about 2.5 s.
  server->downloadBodies().set(90, DownloadBody{.size = kBody, .bytesPerSecond = kSlow});
  // The fixture's clock is pinned and would never let the time between writes pass, so this test
  // builds a second service on real time over the same database.
  OfflineDownloadRuntime realTime;  // the steady clock
  OfflineDownloadService slow(
      *dao, factory, [] { return OfflineConnection::wifi; }, realTime);
  // The new service starts without a source of addresses and borrows the fixture's, since a job
  // with no address fails at once.
  slow.playbackUrlsForAccount = service->playbackUrlsForAccount;
  std::int64_t liveReports = 0;
  std::int64_t pausedAt = -1;
  const auto item = job(90);
  slow.onLiveProgress = [&](std::int64_t id, OfflineDownloadLiveProgress p) {
    ++liveReports;
    // The pause is asked for once, at the first report past the half. Its result is not awaited,
    // because this callback runs within the transfer that the pause is to stop.
    if (pausedAt < 0 && p.bytesReceived >= kBody / 2) {
      pausedAt = p.bytesReceived;
      slow.pauseDownload(account, id);
    }
  };
  slow.startQueue(account);
  wait(slow.idle());
  const auto paused = wait(dao->findById(item.id)).value();
  ASSERT_EQ(paused.status, OfflineDownloadStatus::paused);
  // What arrived after the pause was asked for: less than one second of this server.
  EXPECT_GE(paused.bytesDownloaded, pausedAt);
  EXPECT_LT(paused.bytesDownloaded - pausedAt, kSlow);
  // The bound of 27 is the 25 writes for half the body plus two to spare; the lower bound shows
  // that progress is stored during the transfer and not just at its end.
  const int writes = slow.counters().progressWrites;
  // Half the body in about 2.5 s: a write per 2 points at most (25), never one per chunk.
  EXPECT_LE(writes, 27);
  EXPECT_GE(writes, 2);
  // Live reports must clearly outnumber the writes: with 10 writes, more than 40 reports are
  // needed.
  EXPECT_GT(liveReports, 4 * writes);
}

// The rows change every 2 points, the views hear of a running transfer's writes at most once a
// second (its bytes show through the live progress meanwhile) and of its end at once.
TEST_F(OfflineTransfer, ProgressWritesReachTheViewsAtMostOnceASecond) {
  // Large enough for several writes whatever size the chunks come in under load.
  server->downloadBodies().set(92, DownloadBody{.size = 16 * kMiB});
  server->downloadBodies().set(93, DownloadBody{.size = 16 * kMiB});
  struct Case {
    std::int64_t contentId;
    std::int64_t msPerChunk;  // the pinned clock's step on every chunk
  };
  for (const Case c : {Case{92, 0}, Case{93, 40}}) {
    SCOPED_TRACE(c.msPerChunk);
    const auto item = job(c.contentId);
    // The live list and the write counter grow over both cases, so each case measures from where
    // it began.
    const auto live0 = live.size();
    const std::int64_t start = clock.nowMs();
    const int writes0 = service->counters().progressWrites;
    auto report = service->onLiveProgress;
    service->onLiveProgress = [&, report](std::int64_t id, OfflineDownloadLiveProgress p) {
      clock.advance(c.msPerChunk);
      report(id, p);
    };
    // How many chunks had come at each change: those with chunks before and after it are the
    // running transfer's (the start comes before the first, the end after the last but the
    // closing report, which one more allows).
    std::vector<std::size_t> chunksAtChange;
    service->onChanged = [&] {
      ++changes;
      chunksAtChange.push_back(live.size());
    };
    EXPECT_EQ(runToEnd(item.id).status, OfflineDownloadStatus::completed);
    const std::size_t chunks = live.size();
    int progressChanges = 0;
    // If 10 reports existed before and 60 after, a change seen at 10 is the start and one at 60
    // the end; a change at 35 belongs to the running transfer and is counted.
    for (const auto at : chunksAtChange) progressChanges += at > live0 && at < chunks ? 1 : 0;
    const int writes = service->counters().progressWrites - writes0;
    const std::int64_t elapsed = clock.nowMs() - start;
    EXPECT_GE(writes, 5) << "every 2 points";
    EXPECT_GE(chunks - live0, static_cast<std::size_t>(writes));
    // The limit follows the pinned clock, not real time: 0 ms allows 2 changes and 4000 ms allows
    // 6, however many writes there were.
    EXPECT_LE(progressChanges, elapsed / 1000 + 2) << writes << " writes in " << elapsed << " ms";
    if (elapsed >= 3000) {
      // The lower bound applies once three seconds have passed on that clock, and shows that the
      // views are slowed down but not left without news until the end.
      EXPECT_GE(progressChanges, 2);
    }
  }
}
