#include "host/host_program.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include "host/host_plugins.h"
#include "host/test_app_record.h"

namespace tarvio::host {
namespace {

// What one run of the host did, seen from outside.
struct RunResult {
  // Neither 0 nor 1, the two codes the tests expect, so an unset result cannot pass for either.
  int exitCode = -1;
  bool windowCreated = false;
  bool everVisible = false;
  bool firstFrame = false;
  QRect geometryWhenCreated;
  QString titleWhenCreated;
  QString titleAtFirstFrame;
  QSize minimumSizeAtFirstFrame;
  bool framelessAtFirstFrame = false;
  std::vector<std::string> registrarsAsked;
};

class HostProgramTest : public ::testing::Test {
 protected:
  // A program folder whose data/app.so is a copy of `library` (none: no data/app.so).
  QString programFolder(const std::optional<QString>& library) {
    // The counter gives program0, program1 and so on. With a path of its own, each copy of the
    // library also has its own globals, so one run's record does not mix with another's.
    const QString folder = m_root.filePath(QString("program%1").arg(m_folders++));
    QDir().mkpath(folder + "/data");
    if (library) {
      EXPECT_TRUE(QFile::copy(*library, folder + "/data/app.so"));
    }
    return folder;
  }

  // Connects to the host's signals before host.run(), which blocks until the program ends; the
  // lambdas may hold references to the locals because those outlive that call.
  static RunResult run(const QString& folder, std::vector<std::string> arguments = {}) {
    RunResult result;
    HostProgram host(folder, std::move(arguments));
    QQuickWindow* window = nullptr;
    QObject::connect(&host, &HostProgram::windowCreated, [&](QQuickWindow* created) {
      window = created;
      result.windowCreated = true;
      result.geometryWhenCreated = created->geometry();
      result.titleWhenCreated = created->title();
      // Latches: hiding the window at close does not clear it, so a single moment of visibility in
      // a failed start is caught.
      QObject::connect(created, &QWindow::visibleChanged,
                       [&](bool visible) { result.everVisible = result.everVisible || visible; });
    });
    QObject::connect(&host, &HostProgram::registrarRequested, [&](const QString& name) {
      result.registrarsAsked.push_back(name.toStdString());
    });
    QObject::connect(&host, &HostProgram::firstFrameSwapped, [&] {
      // Uses the window pointer that the windowCreated handler stored, so that signal has to come
      // first.
      result.firstFrame = true;
      result.titleAtFirstFrame = window->title();
      result.minimumSizeAtFirstFrame = window->minimumSize();
      // The zero timer puts the close off until this handler has returned to the event loop, so
      // the window is not closed in the middle of its own frame signal.
      result.framelessAtFirstFrame = window->flags().testFlag(Qt::FramelessWindowHint);
      // As the user would: the window's close button.
      QTimer::singleShot(0, window, [&window] { window->close(); });
    });
    // A run that never draws must not hang the suite.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&window] {
      if (window != nullptr) {
        window->close();
      }
    });
    // When the 30 s pass without a frame, the close lets run() return with firstFrame still false,
    // and the test's expectations report it.
    guard.start(30000);
    result.exitCode = host.run();
    return result;
  }

  // Opens the path the host loaded. While that library is still in the process, the loader returns
  // the same instance, so the globals are those the run wrote. If the symbol is not found, the
  // result is a default record.
  static test::TestAppRecord record(const QString& folder) {
    QLibrary library(folder + "/data/app.so");
    const auto function =
        reinterpret_cast<test::TestAppRecordFunction>(library.resolve("testAppRecord"));
    return function ? *function() : test::TestAppRecord{};
  }

  QTemporaryDir m_root;
  int m_folders = 0;
};

TEST_F(HostProgramTest, ShowsTheWindowOnlyOnceTheRootIsCompleteAndLeavesWithZeroWhenItCloses) {
  const QString folder = programFolder(QString(TEST_APP_LIBRARY));
  const RunResult result = run(folder);

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.everVisible);
  EXPECT_TRUE(result.firstFrame);
  EXPECT_EQ(result.titleWhenCreated, "tarvio_app");
  EXPECT_EQ(result.geometryWhenCreated, QRect(10, 10, 1280, 720));
  const test::TestAppRecord seen = record(folder);
  ASSERT_TRUE(seen.entered);
  EXPECT_FALSE(seen.windowVisibleAtEntry);
  EXPECT_FALSE(seen.windowVisibleAfterRoot);
}

TEST_F(HostProgramTest, AFailedStartLeavesWithOneAndNeverShowsTheWindow) {
  struct Case {
    const char* name;
    std::optional<QString> library;
    std::vector<std::string> arguments;
  };
  // The failures move from loading the file to completing the root. "fails" and "broken" report an
  // error through done, but "throws" and "empty" report success, so there the host has to notice
  // by itself that no usable root exists.
  const std::vector<Case> cases = {
      {"no library", std::nullopt, {}},
      {"not a library", QString(TARVIO_SOURCE_DIR "/README.md"), {}},
      {"no entry", QString(TEST_APP_WITHOUT_ENTRY), {}},
      {"entry fails", QString(TEST_APP_LIBRARY), {"--scene=fails"}},
      {"QML syntax error in the root", QString(TEST_APP_LIBRARY), {"--scene=broken"}},
      {"root throws on completion", QString(TEST_APP_LIBRARY), {"--scene=throws"}},
      {"no root built", QString(TEST_APP_LIBRARY), {"--scene=empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = run(programFolder(c.library), c.arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(result.everVisible);
    EXPECT_FALSE(result.firstFrame);
  }
}

TEST_F(HostProgramTest, FindsTheLibraryBesideTheProgramFromAnotherWorkingDirectory) {
  const QString folder = programFolder(QString(TEST_APP_LIBRARY));
  const QString elsewhere = m_root.filePath("elsewhere");
  // This data folder stays empty, so a lookup relative to the working directory would find no
  // app.so and the run would leave with 1.
  QDir().mkpath(elsewhere + "/data");
  const QString before = QDir::currentPath();
  QDir::setCurrent(elsewhere);
  const RunResult result = run(QDir(folder).absolutePath());
  // Put back before the expectations, since the working directory belongs to the whole process.
  QDir::setCurrent(before);

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.firstFrame);
}

TEST_F(HostProgramTest, HandsTheEntryTheArgumentsInUtf8) {
  // The second case holds a plain argument and one with two non-ASCII letters, two bytes each,
  // around a space; it must arrive as one argument, byte for byte.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--x", "\xc3\xbc \xc3\x9f"},
  };
  for (const auto& arguments : cases) {
    const QString folder = programFolder(QString(TEST_APP_LIBRARY));
    const RunResult result = run(folder, arguments);
    EXPECT_EQ(result.exitCode, 0);
    const test::TestAppRecord seen = record(folder);
    EXPECT_EQ(seen.arguments, arguments);
  }
}

TEST_F(HostProgramTest, AsksEachRegistrarOnceInOrderBeforeTheEntry) {
  const QString folder = programFolder(QString(TEST_APP_LIBRARY));
  const RunResult result = run(folder);

  std::vector<std::string> expected;
  for (const HostPlugin& plugin : hostPlugins()) {
    expected.emplace_back(plugin.registrarName);
  }
  // Adding or removing a plug-in means changing this number too.
  EXPECT_EQ(expected.size(), 10u);
  EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end()));
  // In a sorted list equal names stand side by side, so finding no equal neighbours proves that
  // there are no duplicates.
  EXPECT_EQ(std::adjacent_find(expected.begin(), expected.end()), expected.end());
  EXPECT_EQ(result.registrarsAsked, expected);
  // Every plug-in had published its service when the entry ran.
  EXPECT_EQ(record(folder).services, expected);
}

TEST_F(HostProgramTest, TheApplicationShapesTheWindowThroughTheWindowManagerBeforeItShows) {
  const QString folder = programFolder(QString(TEST_APP_LIBRARY));
  const RunResult result = run(folder, {"--scene=shaped"});

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.titleWhenCreated, "tarvio_app");
  // The title at creation was still the host's, so the new one was set between creation and the
  // first frame.
  EXPECT_EQ(result.titleAtFirstFrame, "Tarvio Pro");
  EXPECT_EQ(result.minimumSizeAtFirstFrame, QSize(1024, 640));
  EXPECT_TRUE(result.framelessAtFirstFrame);
}

TEST_F(HostProgramTest, TheApplicationLibraryShowsDrawsAndClosesWithZero) {
  // The program's own per-user data goes to a folder of the test.
  qputenv("XDG_DATA_HOME", m_root.filePath("xdg-data").toUtf8());
  // Runs the application's folder in place, with no scene argument; the run ends through the same
  // close after the first frame.
  const RunResult result = run(QString(APP_PROGRAM_FOLDER));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.everVisible);
  EXPECT_TRUE(result.firstFrame);
}

}  // namespace
}  // namespace tarvio::host
