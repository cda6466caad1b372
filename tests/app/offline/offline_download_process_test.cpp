// The download service as a process: killed mid-way and resumed, and on a full disk.
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/sqlite/database.h"
#include "test_panel/media/download_bodies.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"

using tarvio::test_panel::DownloadBodies;
using tarvio::test_panel::DownloadBody;

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;
// Three times the size of the small disk used below, and about three seconds of transfer at the
// limited rate, which leaves time to kill the program midway.
constexpr std::int64_t kSize = 3 * kMiB;
// Has characters that need escaping in a URL, and an opening part distinctive enough to search for
// in the program's output.
constexpr const char* kPassword = "s3cr/t?";

// The media server lives in the test process and the downloader in a child process, so killing the
// child leaves the server and its request log intact for the next run.
class OfflineDownloadProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    library =
        std::make_unique<tarvio::test_panel::MediaLibrary>(dir.filePath("media").toStdString());
    server = std::make_unique<tarvio::test_panel::MediaServer>(*library);
    documents = dir.filePath("documents");
    QDir().mkpath(documents);
  }

  // Shared by the first run and the resumed one, so both open the same database and ask for the
  // same movie, content 5.
  QStringList inspectArgs(QStringList extra) const {
    QStringList args{"offline-download",
                     dir.filePath("db"),
                     QString::fromStdString(server->url("")),
                     "demo",
                     kPassword,
                     "--movie",
                     "5",
                     "--wifi-only",
                     "off"};
    return args + extra;
  }

  // Runs the program to its end, or kills it (SIGKILL) once `killWhen` holds.
  int run(const QString& program, const QStringList& args,
          const std::function<bool()>& killWhen = {}) {
    QProcess process;
    // Error output goes straight to the test's own, which keeps the captured standard output to
    // what the program prints as its result.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    EXPECT_TRUE(process.waitForStarted());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (process.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < deadline) {
      if (killWhen && killWhen()) {
        process.kill();
        // The child must be gone before the caller looks at the database and the work file, or
        // they could still change.
        process.waitForFinished();
        output = process.readAllStandardOutput();
        return -1;
      }
      // Returns early when the program ends; otherwise the kill condition is tested again about
      // every 20 ms.
      process.waitForFinished(20);
    }
    output = process.readAllStandardOutput();
    // A crash gives -2, distinct from the -1 of a deliberate kill.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  }

  // Opens the database read-only for a single query. A missing row and a null come back as
  // different texts, so a failed comparison shows which it was.
  std::string rowText(const char* column) {
    tarvio::support::sqlite::Database db(dir.filePath("db/tarvio.db").toStdString(),
                                         tarvio::support::sqlite::OpenMode::readOnly);
    const auto value = db.queryValue(std::string("SELECT ") + column +
                                     " FROM offline_download_items WHERE content_id = 5");
    if (!value) return "<no row>";
    if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    if (const auto* n = std::get_if<std::int64_t>(&*value)) return std::to_string(*n);
    return "<null>";
  }

  QByteArray contents() const {
    return QByteArray::fromStdString(server->downloadBodies().contents(5));
  }
  static QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  std::unique_ptr<tarvio::test_panel::MediaLibrary> library;
  std::unique_ptr<tarvio::test_panel::MediaServer> server;
  QString documents;
  QByteArray output;
};

}  // namespace

TEST_F(OfflineDownloadProcess, KilledMidWayThenResumed) {
  server->downloadBodies().set(5, DownloadBody{.size = kSize, .bytesPerSecond = kMiB});
  const QString work = documents + "/offline/1/vod/5.mp4.part";
  // A new QFileInfo is made on each poll because an existing one may keep a cached size and never
  // see the file grow.
  const int killed = run(TARVIO_INSPECT, inspectArgs({"--documents", documents}),
                         [&] { return QFileInfo(work).size() >= kMiB; });
  ASSERT_EQ(killed, -1) << output.toStdString();
  // A killed process gets no chance to update its row, so the job is still marked as downloading
  // and the resumed run has to start from that state.
  EXPECT_EQ(rowText("status"), "downloading");
  // Read after the kill, so its size is the final one. The bounds that follow prove that the
  // transfer had begun and had not finished.
  const QByteArray prefix = readAll(work);
  ASSERT_GE(prefix.size(), kMiB);
  ASSERT_LT(prefix.size(), kSize);
  // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of data.
  EXPECT_TRUE(prefix == contents().left(prefix.size()));

  // Sets the same size without the rate limit. The tag stays at version 1, which the If-Range
  // check below relies on.
  server->downloadBodies().set(5, DownloadBody{.size = kSize});
  const int resumed = run(TARVIO_INSPECT, inspectArgs({"--documents", documents, "--resume"}));
  EXPECT_EQ(resumed, 0) << output.toStdString();
  EXPECT_EQ(rowText("status"), "completed");
  EXPECT_TRUE(readAll(documents + "/offline/1/vod/5.mp4") == contents());
  EXPECT_FALSE(QFile::exists(work));
  const auto last = server->requests().back();
  EXPECT_EQ(last.method, "GET");
  // The resumed run asks only for what is missing: after 1200000 saved bytes the header would be
  // "bytes=1200000-". If-Range ties this to the unchanged body, since a server answers with the
  // full content when the tag differs.
  EXPECT_EQ(last.header("Range"), "bytes=" + std::to_string(prefix.size()) + "-");
  EXPECT_EQ(last.header("If-Range"), DownloadBodies::etag(5, 1));
  EXPECT_TRUE(output.contains("\"status\":\"completed\"")) << output.toStdString();
  EXPECT_FALSE(output.contains("s3cr")) << output.toStdString();
}

TEST_F(OfflineDownloadProcess, AFullDiskFailsTheJobAndSparesOtherFiles) {
  // Probes whether this system allows user and mount namespaces; a refusal skips the test instead
  // of failing it.
  if (QProcess::execute("unshare", {"-rm", "true"}) != 0) {
    GTEST_SKIP() << "unshare -rm is refused here: no private tmpfs for the full disk";
  }
  server->downloadBodies().set(5, DownloadBody{.size = kSize});
  // The documents folder is a 1 MiB tmpfs in a mount namespace of the child's own.
  const QString script = R"sh(
mount -t tmpfs -o size=1m tmpfs "$1" || exit 90
printf 'keep me' > "$1/other.txt"
shift
"$@"
rc=$?
[ -e "$DOCS/offline/1/vod/5.mp4" ] && echo FINAL-PRESENT
[ "$(cat "$DOCS/other.txt")" = "keep me" ] && echo OTHER-OK
exit $rc
)sh";
  // The child inherits this variable. The script needs it because its shift drops the folder from
  // the arguments before the program runs.
  qputenv("DOCS", documents.toUtf8());
  // After -c, the second "sh" becomes $0 and documents becomes $1; what remains after the shift is
  // the program with its arguments.
  const int rc =
      run("unshare", QStringList{"-rm", "sh", "-c", script, "sh", documents, TARVIO_INSPECT} +
                         inspectArgs({"--documents", documents}));
  qunsetenv("DOCS");
  // The script passes on the program's own exit code, so 1 is its failure, while 90 would mean
  // that the mount did not work.
  EXPECT_EQ(rc, 1) << output.toStdString();
  // The database lies outside the small disk, so the failure can still be recorded and read
  // afterwards.
  EXPECT_EQ(rowText("status"), "failed");
  EXPECT_EQ(rowText("error_message"),
            "Spațiu insuficient pe dispozitiv. Eliberați memorie și reîncercați. (DL-003)");
  // The mounted folder disappears with the child's namespace, so the script checks the files
  // itself and reports through these words.
  EXPECT_FALSE(output.contains("FINAL-PRESENT")) << output.toStdString();
  EXPECT_TRUE(output.contains("OTHER-OK")) << output.toStdString();
}
