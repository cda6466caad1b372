/*
 * Drives the backup page with key presses on its window and checks what it shows, where the focus
 * goes and what reaches the database and the documents folder. SetUp signs in; each test then
 * calls show(), which opens the page above /settings and leaves the focus on the export button,
 * where the key sequences begin. Work started by a key ends later on the event loop, so tests wait
 * for a condition before they read the result. Busy states that may be over before a poll sees
 * them are recorded by a listener on the provider.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "app/settings/settings_page_scene.h"
#include "data/local/parental_settings_dao.h"
#include "frame/parental/parental_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/startup/startup_providers.h"
#include "settings/backup_providers.h"
#include "settings/backup_screen_view_model.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "ui/controls/qml_pin_entry_presenter.h"

// The backup page on an offscreen window, signed in to the loopback panel over a temporary
// database and documents folder, driven by keys; the PIN dialog is the real one.
namespace {

using namespace tarvio;
using frame::test::FrameFixture;
using support::blockingWait;

class BackupScreenTest : public ::testing::Test, public FrameFixture {
 protected:
  void SetUp() override {
    auto db = database;
    // The repository is built over the fixture's database and a folder inside its temporary
    // directory, so an export leaves the user's own documents alone. The lambda holds its own
    // copies of both because it runs later, when the provider is asked for.
    container = std::make_unique<support::state::ProviderContainer>(
        overrides({settings::backupRepositoryProvider.overrideWith(
            [db, folder = documents()](support::state::Ref&) {
              return std::make_shared<settings::BackupRepository>(db, folder);
            })}));
    ASSERT_TRUE(blockingWait(
        container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    accountId = container->read(frame::authProvider).session->account.id;
    frame::markContentCacheReady(*container);
    frame::markSplashExitReady(*container);
    router = container->read(frame::appRouterProvider);
  }
  // Takes things down in the reverse order of their making: the presenter was built on the page's
  // root and the page on the container. Resetting an empty pointer does nothing, so this also
  // holds for a test that stopped before show().
  void TearDown() override {
    presenter.reset();
    shown.reset();
    if (container) endAndSettle(container);
  }
  void show() {
    // Going to /settings first and pushing /backup on top leaves a page underneath, which is where
    // Escape returns to.
    router->go("/settings");
    router->push("/backup");
    ASSERT_EQ(router->location(), "/backup");
    shown = std::make_unique<settings::test::ShownSettingsPage>(*container, "BackupScreen");
    ASSERT_TRUE(shown->problems().empty()) << shown->problems();
    presenter = std::make_unique<ui::QmlPinEntryPresenter>(shown->root());
    model = shown->model<settings::BackupScreenViewModel>();
    ASSERT_TRUE(model);
    // The sync switch first, then "sync now", then the export.
    ASSERT_TRUE(waitFor([&] { return focused() == QStringLiteral("syncSwitch"); }))
        << focused().toStdString();
    press(Qt::Key_Down);
    ASSERT_EQ(focused(), QStringLiteral("syncNow"));
    press(Qt::Key_Down);
    ASSERT_EQ(focused(), QStringLiteral("backupExport"));
  }
  QString documents() const { return dir.filePath(QStringLiteral("Documents")); }
  // A file that empties the account's favourites.
  QString writeEmptyBackup() {
    const QString path = dir.filePath(QStringLiteral("empty.json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"version": 2, "tables": {"favorites": []}})");
    return path;
  }
  QString focused() const { return tarvio::test::activeFocusName(shown->window()); }
  void press(int key) { tarvio::test::pressKey(shown->window(), key); }
  // Gives the first item of that name, or null if there is none. The callers use the result
  // directly, so the name must exist on the page.
  QQuickItem* item(const char* name) const {
    const auto found = tarvio::test::visualItemsNamed(shown->page(), QString::fromLatin1(name));
    return found.isEmpty() ? nullptr : found.first();
  }
  // Reads the QML property by its name. A control without such a property would give an invalid
  // value and so read as false, just like a greyed button.
  bool available(const char* name) const { return item(name)->property("available").toBool(); }
  // Counts the signed-in account's rows alone; reading the table directly shows what an import did
  // without relying on the page.
  int favourites() {
    auto db = blockingWait(database->database());
    return static_cast<int>(std::get<std::int64_t>(
        *db->queryValue("SELECT count(*) FROM favorites WHERE account_id = ?", accountId)));
  }

  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<settings::test::ShownSettingsPage> shown;
  std::unique_ptr<ui::QmlPinEntryPresenter> presenter;
  std::shared_ptr<support::router::Router> router;
  // Not owned: it is obtained from the page in show() and must not be used once TearDown has
  // dropped the page.
  settings::BackupScreenViewModel* model = nullptr;
  std::int64_t accountId = 0;
};

// The sync block: no sync yet reads "—"; OK on the switch stores it on and the subtitle
// follows; Up from the export returns through "sync now" to the switch, and the sync button
// stays usable while an export runs.
TEST_F(BackupScreenTest, TheSyncSwitchAndTheLastSyncLine) {
  show();
  EXPECT_EQ(item("syncLastLine")->property("text").toString(),
            QStringLiteral("Ultima sincronizare: —"));
  EXPECT_FALSE(model->autoSync());
  EXPECT_EQ(model->autoSyncSubtitle(),
            QStringLiteral("Oprită — folosește „Sincronizează acum” manual."));
  std::vector<bool> syncWhileBusy;
  // The button's state is read inside the callback, at the moment the busy state is published.
  // After the key press it might be too late, with the export already over. The subscription is
  // kept in a variable so that it lasts through the export.
  auto busyWatch = container->listen(
      settings::backupProvider,
      [&](const auto&, const settings::BackupState& next) {
        if (next.isBusy) syncWhileBusy.push_back(available("syncNow"));
      },
      false);
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return !model->busy() && item("backupExportPath")->isVisible(); }));
  // Exactly one entry: the export published its busy state once, and "sync now" was available at
  // that time.
  EXPECT_EQ(syncWhileBusy, std::vector<bool>{true});
  press(Qt::Key_Up);
  ASSERT_EQ(focused(), QStringLiteral("syncNow"));
  press(Qt::Key_Up);
  ASSERT_EQ(focused(), QStringLiteral("syncSwitch"));
  press(Qt::Key_Return);
  // The switch is stored asynchronously, so the model is polled and not read straight after the
  // key.
  ASSERT_TRUE(waitFor([&] { return model->autoSync(); }));
  EXPECT_EQ(model->autoSyncSubtitle(),
            QStringLiteral("Pornită — sincronizează la pornire și după modificări."));
  EXPECT_EQ(focused(), QStringLiteral("syncSwitch"));
}

TEST_F(BackupScreenTest, ExportShowsItsPathAnEmptyImportFailsBackPops) {
  show();
  // While a step runs both buttons are greyed (read as the busy state is published).
  std::vector<std::pair<bool, bool>> whileBusy;
  auto busyWatch = container->listen(
      settings::backupProvider,
      [&](const auto&, const settings::BackupState& next) {
        if (next.isBusy)
          whileBusy.emplace_back(available("backupExport"), available("backupImport"));
      },
      false);

  EXPECT_FALSE(item("backupExportPath")->isVisible());
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return item("backupExportPath")->isVisible(); }));
  const QString path = QDir(documents()).filePath(QStringLiteral("backup.json"));
  // The text is the label, a line break and the full path, so the path starts on its own line.
  EXPECT_EQ(item("backupExportPath")->property("text").toString(),
            QStringLiteral("Exportat la:\n") + path);
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_FALSE(item("backupError")->isVisible());
  EXPECT_EQ(focused(), QStringLiteral("backupExport")) << "the focus stays on the button";

  press(Qt::Key_Down);
  EXPECT_EQ(focused(), QStringLiteral("tvTextShell")) << "the path field";
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), QStringLiteral("backupImport"));
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), QStringLiteral("backupImport")) << "the last control keeps the focus";
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return item("backupError")->isVisible(); }));
  // The field is empty, so the repository's message, which ends with the path as given, stops
  // after the colon and space. The page shows it with "Exception: " in front.
  EXPECT_EQ(item("backupError")->property("text").toString(),
            QStringLiteral("Exception: Fișier backup inexistent: "));

  // The field's path restores the file written and clears the error.
  model->pathField()->setText(QStringLiteral("  ") + path + QStringLiteral(" "));
  // The focus is still on the import button after the failure. The path was set with two spaces
  // before and one after it, so the import works only if they are trimmed; otherwise no such file
  // would be found.
  press(Qt::Key_Return);
  // Waits for both conditions, since an error that has gone does not by itself mean that the
  // import has ended.
  ASSERT_TRUE(waitFor([&] { return !model->busy() && !item("backupError")->isVisible(); }));
  // Three steps ran, the export, the failed import and the successful one. Each published its busy
  // state once, and both buttons were unavailable each time.
  EXPECT_EQ(whileBusy, (std::vector<std::pair<bool, bool>>(3, {false, false})));

  press(Qt::Key_Up);
  press(Qt::Key_Up);
  EXPECT_EQ(focused(), QStringLiteral("backupExport"));
  press(Qt::Key_Escape);
  EXPECT_EQ(router->location(), "/settings");
}

TEST_F(BackupScreenTest, WithTheLockOnAnImportAsksThePinAndCancelChangesNothing) {
  {
    auto db = blockingWait(database->database());
    db->execute(
        "INSERT INTO favorites (account_id, content_type, content_id, title) VALUES (?, 'live', 1, "
        "'Kept')",
        accountId);
  }
  data::ParentalSettingsDao dao(*database);
  blockingWait(dao.setPin(accountId, "1234"));
  // The config is read after setPin and changed in one field, so what setPin stored is written
  // back along with the lock.
  auto config = blockingWait(dao.getConfig(accountId));
  config.enabled = true;
  blockingWait(dao.saveConfig(accountId, config));
  // The rows were written through the DAO, past the notifier, so it has to read them again before
  // the page relies on the lock.
  blockingWait(container->notifier(frame::parentalConfigProvider).load());
  show();
  const QString empty = writeEmptyBackup();
  model->pathField()->setText(empty);

  press(Qt::Key_Down);
  press(Qt::Key_Down);
  ASSERT_EQ(focused(), QStringLiteral("backupImport"));
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return presenter->isOpen(); })) << "the PIN is asked";
  press(Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return !presenter->isOpen(); }));
  // That nothing happens cannot be waited for as a condition, so the event loop runs for 100 ms to
  // let a wrongly started import show itself. The one favourite must still be there afterwards.
  spin(100);
  EXPECT_EQ(favourites(), 1);
  EXPECT_FALSE(model->busy());
  EXPECT_FALSE(item("backupError")->isVisible()) << "a refusal shows nothing";

  // The right PIN lets the same import through.
  ASSERT_TRUE(waitFor([&] { return focused() == QStringLiteral("backupImport"); }))
      << focused().toStdString();
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return presenter->isOpen(); }));
  // The dialog can report itself open before the focus has reached its keypad, and digits pressed
  // earlier would go to another item.
  ASSERT_TRUE(waitFor([&] { return focused().startsWith(QStringLiteral("pinKey")); }));
  // The digits are those given to setPin. No confirming key follows, so the fourth digit is what
  // submits the PIN.
  for (const int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4}) press(key);
  // The file holds an empty favourites array, so the count going from 1 to 0 proves that the
  // import ran.
  ASSERT_TRUE(waitFor([&] { return favourites() == 0; }));
}

}  // namespace
