// The program ended by a signal: the real tarvio_app over a stand-in application library whose
// close request saves a row and then hangs, with a real libmpv core playing.
#include <csignal>
#include <string>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "test_panel/media/media_library.h"

namespace tarvio::host {
namespace {

using test_panel::MediaAsset;
using test_panel::MediaLibrary;

class ExitSignalsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_media = new QTemporaryDir;
    s_library = new MediaLibrary(s_media->path().toStdString());
    s_library->ensure({MediaAsset::liveTsGop05});
  }
  static void TearDownTestSuite() {
    delete s_library;
    delete s_media;
  }

  // The program and the stand-in library as data/app.so, in a folder of their own.
  QString programFolder() {
    const QString folder = m_root.filePath("program");
    QDir().mkpath(folder + "/data");
    EXPECT_TRUE(QFile::copy(TEST_APP_LIBRARY, folder + "/data/app.so"));
    EXPECT_TRUE(QFile::copy(TARVIO_APP_PROGRAM, folder + "/tarvio_app"));
    return folder;
  }

  static int savedRows(const QString& path) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_exec(
          db, "SELECT count(*) FROM saves WHERE what = 'progress'",
          [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::stoi(values[0]);
            return 0;
          },
          &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
  }

  inline static QTemporaryDir* s_media = nullptr;
  inline static MediaLibrary* s_library = nullptr;
  QTemporaryDir m_root;
};

// Each end signal goes through the window's close (the save runs) and the process is gone
// within 3 s with 0, though the save never ends and a player runs; a handler a library put in
// during the start does not stand in for the program's.
TEST_F(ExitSignalsTest, AnEndSignalClosesTheWindowAndTheProgramIsGoneWithinThreeSeconds) {
  struct Case {
    const char* name;
    int signal;
    bool foreignHandlers;
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, false},
      {"SIGINT", SIGINT, false},
      {"SIGHUP", SIGHUP, false},
      {"SIGTERM after a library's handler", SIGTERM, true},
  };
  const QString folder = programFolder();
  const QString media = QString::fromStdString(s_library->file(MediaAsset::liveTsGop05).string());
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString record = m_root.filePath(QString("saves%1.db").arg(run++));
    QStringList arguments{"--scene=hangs-on-close", "--media=" + media, "--record=" + record};
    if (c.foreignHandlers) arguments << "--foreign-handlers=yes";
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(folder + "/tarvio_app", arguments);
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while (!output.contains("test app: playing") && waited.elapsed() < 60000 &&
           program.state() == QProcess::Running) {
      program.waitForReadyRead(200);
      output += program.readAll();
    }
    ASSERT_TRUE(output.contains("test app: playing")) << output.toStdString();
    // The host puts its handlers back at the first frame; give it that frame.
    while (!output.contains("first frame") && waited.elapsed() < 60000) {
      program.waitForReadyRead(200);
      output += program.readAll();
    }
    ASSERT_TRUE(output.contains("first frame")) << output.toStdString();

    QElapsedTimer ending;
    ending.start();
    ::kill(static_cast<pid_t>(program.processId()), c.signal);
    const bool gone = program.waitForFinished(3000);
    output += program.readAll();
    ASSERT_TRUE(gone) << "still running " << ending.elapsed() << " ms after the signal\n"
                      << output.toStdString();
    EXPECT_LT(ending.elapsed(), 3000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("test app: saved, hanging")) << output.toStdString();
    EXPECT_EQ(savedRows(record), 1) << output.toStdString();
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
  }
}

}  // namespace
}  // namespace tarvio::host
