// A data folder that cannot keep the database, on real file systems: each trial runs this test
// binary again as root of its own mount namespace over a small tmpfs, made read-only or filled
// up, and that run starts the program's entry on it.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "app/frame/frame_test_fixture.h"
#include "data/local/app_preferences_dao.h"
#include "data/local/database_helper.h"
#include "frame/app_entry.h"
#include "frame/window/quick_desktop_window.h"
#include "support/quick/qml_test_util.h"
#include "ui/strings/app_strings.h"

using namespace tarvio;
using namespace tarvio::frame;
using data::StorageProblem;
using frame::test::FrameFixture;
using support::blockingWait;

namespace {

// The trial is a second process, so the folder, the seed's path and the expected problem reach it
// through these environment variables.
constexpr char kTrialDir[] = "TARVIO_STORAGE_TRIAL_DIR";
constexpr char kTrialSeed[] = "TARVIO_STORAGE_TRIAL_SEED";
constexpr char kTrialKind[] = "TARVIO_STORAGE_TRIAL_KIND";

// An empty result means the file is missing or cannot be opened. An existing empty file still
// gives 32 bytes, so the two cases cannot be confused.
QByteArray digestOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Gives an empty text when the root or the item is missing, so a wrong object name fails the
// comparison instead of crashing the test.
QString shownText(QQuickItem* root, const char* name) {
  auto* item = root ? root->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
  return item ? item->property("text").toString() : QString();
}

struct Trial {
  const char* name;
  // Shell run as root of the namespace once the tmpfs is on $DIR; $SEED is an intact database.
  const char* prepare;
  StorageProblem::Kind kind;
};

// The order inside each command matters: the seed is copied while the folder is still writable and
// has room, and only then is the folder locked or filled. dd is meant to run until it fails for
// lack of space; "|| true" keeps that failure from ending the script, which runs under set -e.
const Trial kTrials[] = {
    {"ReadOnlyFolderWithItsDatabase", R"(cp "$SEED" "$DIR/" && mount -o remount,ro "$DIR")",
     StorageProblem::Kind::readOnly},
    {"ReadOnlyFolderAtTheFirstStart", R"(mount -o remount,ro "$DIR")",
     StorageProblem::Kind::readOnly},
    {"FullDiskWithItsDatabase",
     R"(cp "$SEED" "$DIR/" && { dd if=/dev/zero of="$DIR/filler" bs=4096 2>/dev/null || true; })",
     StorageProblem::Kind::full},
    {"FullDiskAtTheFirstStart",
     R"({ dd if=/dev/zero of="$DIR/filler" bs=4096 2>/dev/null || true; })",
     StorageProblem::Kind::full},
};

// Lets GoogleTest print a trial by its name in its messages.
void PrintTo(const Trial& trial, std::ostream* out) { *out << trial.name; }

class AppEntryStorage : public ::testing::TestWithParam<Trial> {};

// An intact database with a preference the trials must find untouched.
QString makeSeed(const QTemporaryDir& dir) {
  const QString folder = dir.filePath(QStringLiteral("seed"));
  {
    data::DatabaseHelper helper(folder);
    data::AppPreferencesDao dao(helper);
    auto preferences = blockingWait(dao.getPreferences());
    preferences.fastScrollEnabled = false;
    blockingWait(dao.savePreferences(preferences));
    // The trials copy this one file and compare its digest, so the database is closed before the
    // path is handed out.
    blockingWait(helper.database())->close();
  }
  return QDir(folder).filePath(QString::fromLatin1(data::DatabaseHelper::kFileName));
}

// Whether this machine lets a user make a namespace of its own with a tmpfs in it.
bool namespacesAllowed() {
  // Being static, the probe runs once per process and its answer serves the later trials.
  static const bool allowed = [] {
    QProcess probe;
    // Goes through what a trial needs, on a small scale: a user and mount namespace, a tmpfs
    // mounted in it, and cleaning up. The steps are joined by &&, so the first that fails decides
    // the exit code. A missing unshare, a crash or a timeout also counts as not allowed.
    probe.start(QStringLiteral("unshare"), {"--user", "--map-root-user", "--mount", "sh", "-c",
                                            "d=$(mktemp -d) && mount -t tmpfs -o size=1m tmpfs "
                                            "\"$d\" && umount \"$d\" && rmdir \"$d\""});
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
  }();
  return allowed;
}

TEST_P(AppEntryStorage, TheWindowSaysWhyAndTheDataStaysAsItWas) {
  if (!namespacesAllowed()) GTEST_SKIP() << "no user namespaces here: unshare is refused";
  const Trial& trial = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString seed = makeSeed(dir);
  const QString mount = dir.filePath(QStringLiteral("mount"));
  // The mount point must exist before the script can put the tmpfs on it.
  ASSERT_TRUE(QDir().mkpath(mount));

  QProcess child;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("DIR", mount);
  env.insert("SEED", seed);
  env.insert(kTrialDir, mount);
  // Only a trial that copies the database passes on the seed's path. For the first-start trials it
  // is empty, which tells the child to expect no database in the folder.
  env.insert(kTrialSeed, QString::fromLatin1(trial.prepare).contains("SEED") ? seed : QString());
  env.insert(kTrialKind, QString::number(int(trial.kind)));
  child.setProcessEnvironment(env);
  // Both output streams are joined, so a failure message shows the shell's errors along with the
  // test's own output.
  child.setProcessChannelMode(QProcess::MergedChannels);
  // The argument after the script becomes $0, here the path of this test binary, and exec replaces
  // the shell with it, so the child's exit code is that of the test run. The filter picks the
  // trial test, whose DISABLED_ prefix needs the second flag. The mount exists only in the child's
  // namespace and goes away with it.
  const QString script =
      QStringLiteral(R"(set -e; mount -t tmpfs -o size=4m tmpfs "$DIR"; %1; exec "$0" )"
                     R"(--gtest_filter=AppEntryStorageTrial.* --gtest_also_run_disabled_tests)")
          .arg(QString::fromLatin1(trial.prepare));
  child.start(QStringLiteral("unshare"), {"--user", "--map-root-user", "--mount", "sh", "-c",
                                          script, QCoreApplication::applicationFilePath()});
  ASSERT_TRUE(child.waitForFinished(60000)) << "the trial did not end";
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // The exit code alone is not enough: a run whose filter matches no test also ends with 0.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Trials, AppEntryStorage, ::testing::ValuesIn(kTrials),
                         [](const auto& info) { return std::string(info.param.name); });

// The trial's own run, inside the namespace; disabled elsewhere, so only a trial runs it.
class AppEntryStorageTrial : public ::testing::Test, public FrameFixture {};

TEST_F(AppEntryStorageTrial, DISABLED_TheProgramShowsTheStorageWindow) {
  const QString folder = qEnvironmentVariable(kTrialDir);
  ASSERT_FALSE(folder.isEmpty()) << "run by AppEntryStorage only";
  const QString seed = qEnvironmentVariable(kTrialSeed);
  const auto kind = StorageProblem::Kind(qEnvironmentVariableIntValue(kTrialKind));
  const QString file = QDir(folder).filePath(QString::fromLatin1(data::DatabaseHelper::kFileName));
  // Taken before the program touches the folder, as the state to compare with at the end.
  const QByteArray before = digestOf(file);
  // Confirms that the preparation worked: a database is there exactly when a seed was passed.
  EXPECT_EQ(before.isEmpty(), seed.isEmpty());

  database = std::make_shared<data::DatabaseHelper>(folder);
  auto engine = tarvio::test::makeQmlEngine();
  QPointer<QQuickWindow> window = new QQuickWindow;
  QuickDesktopWindow desktop{window};
  // Declared outside the block because the quit callback refers to it for as long as the entry
  // lives.
  std::vector<int> quits;
  {
    // The block ends the entry's life before the final digest, so anything written while it shuts
    // down would be noticed too.
    AppEntry entry(*engine, desktop, {"tarvio_app"}, FrameHooks{}, overrides(),
                   [&](int code) { quits.push_back(code); });
    blockingWait(entry.start());
    // The lines below dereference the problem, so the test must stop here if there is none.
    ASSERT_NE(entry.storageProblem(), nullptr);
    EXPECT_EQ(entry.storageProblem()->problem(), (StorageProblem{kind, folder}));
    EXPECT_EQ(entry.app(), nullptr);  // nothing of the program started
    ASSERT_TRUE(FrameFixture::waitFor([&] { return window->isVisible(); }));
    EXPECT_EQ(window->size(), AppEntry::kWindowSize);

    const ui::AppStrings strings;
    EXPECT_EQ(shownText(entry.root(), "storageCause"), kind == StorageProblem::Kind::readOnly
                                                           ? strings.storageReadOnly()
                                                           : strings.storageFull());
    EXPECT_TRUE(shownText(entry.root(), "storageFolder").contains(folder));
    EXPECT_EQ(shownText(entry.root(), "storageHint"), strings.storageDataKept());

    // OK on the focused button closes the program, which did not run.
    auto* close = entry.root()->findChild<QQuickItem*>("storageClose");
    ASSERT_NE(close, nullptr);
    // The key goes to whichever item has the focus, so Return may only be sent once the button has
    // it.
    ASSERT_TRUE(FrameFixture::waitFor([&] { return close->hasActiveFocus(); }));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(FrameFixture::waitFor([&] { return !quits.empty(); }));
    // Quitting must be asked for exactly once, with the failure code 1.
    EXPECT_EQ(quits, std::vector<int>{1});
  }
  // Objects released with deleteLater wait for an event loop that no longer runs here, so their
  // deletion is carried out by hand before the file is read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // For a first start both digests are empty, so this also shows that no readable database file
  // was left behind.
  EXPECT_EQ(digestOf(file), before) << "the database changed";
  if (!seed.isEmpty()) {
    // The copy must still equal the original outside the mount, byte for byte.
    EXPECT_EQ(before, digestOf(seed));
  }
}

}  // namespace
