/*
 * Checks the offline downloads page at three levels: the pure functions that sort items into
 * sections and turn them into rows, the whole page driven by keys in an offscreen scene, and the
 * settings card's view model alone. The page tests share a fixture that signs in and opens the
 * route; a test then fills the download table, calls show() to build the scene, and waits on the
 * view model or the focus before it presses a key. Rows written straight to the table reach the
 * page only through a bumped tick. Screen state is read back both from the view model and from
 * named items.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "frame/catalogue/vod_providers.h"
#include "frame/common/service_scope.h"
#include "frame/parental/request_adult_access.h"
#include "frame/routes/router_providers.h"
#include "frame/startup/startup_providers.h"
#include "offline/offline_download_settings_panel_view_model.h"
#include "offline/offline_downloads_screen_view_model.h"
#include "offline_frame_fixture.h"
#include "shell/main_shell_view_model.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "ui/focus/tv_shell_controller.h"
#include "ui/focus/tv_shell_scope.h"

// The downloads page: its rows per status, and the page itself on an offscreen window over the
// program's container, signed in to the loopback panel, driven by keys.
namespace {

using namespace tarvio;
using namespace tarvio::offline;
using data::OfflineContentType;
using data::OfflineDownloadStatus;
using support::blockingWait;

// 1024 * 1024 * 1024 bytes. The 64-bit type matters because 3 * kGiB is 3221225472, more than a
// 32-bit int holds.
constexpr std::int64_t kGiB = 1073741824;

// The content id is kept apart from the row id (item 3 has content 103), so a row that carried the
// wrong one of the two would fail the id check. All other fields keep their defaults, which the
// rows below read as a film.
OfflineDownloadItem job(std::int64_t id, OfflineDownloadStatus status) {
  OfflineDownloadItem i;
  i.id = id;
  i.contentId = 100 + id;
  i.title = "Film " + std::to_string(id);
  i.status = status;
  return i;
}

// The five flags compare as one value, and the expected table fills them by position: play, pause,
// resume, cancel, remove. Changing the order here silently changes the meaning of that table.
struct Actions {
  bool play, pause, resume, cancel, remove;
  bool operator==(const Actions&) const = default;
};
Actions actionsOf(const OfflineDownloadTileRow& r) {
  return {r.canPlay, r.canPause, r.canResume, r.canCancel, r.canDelete};
}

// Runs the two static steps without a container or a scene: sectioned() decides the order,
// tileRows() adds headings, status lines and the permitted actions.
TEST(OfflineDownloadsScreenRows, SectionsKeepTheListOrderAndEachStatusHasItsActions) {
  // The list's order (newest change first), mixed.
  const std::vector<OfflineDownloadItem> items = {
      job(1, OfflineDownloadStatus::completed), job(2, OfflineDownloadStatus::failed),
      job(3, OfflineDownloadStatus::queued),    job(4, OfflineDownloadStatus::paused),
      job(5, OfflineDownloadStatus::expired),   job(6, OfflineDownloadStatus::downloading),
      job(7, OfflineDownloadStatus::completed)};
  // The order of these two calls counts: a heading goes on the first row of each group, so the
  // rows have to be built from the grouped list. The empty second argument means no live transfer
  // figures.
  const auto ordered = OfflineDownloadsScreenViewModel::sectioned(items);
  const auto rows = OfflineDownloadsScreenViewModel::tileRows(ordered, {});
  struct Expected {
    qint64 id;
    const char* section;
    Actions actions;
  };
  // Traced from the mixed input: 3, 4 and 6 (queued, paused, downloading) form the first group in
  // their input order, then 1 and 7 (completed), then 2 and 5 (failed, expired). Only 3, 1 and 2
  // carry a heading; the others have an empty one.
  const Expected expected[] = {
      {3, "În curs", {false, true, false, true, false}},
      {4, "", {false, false, true, true, false}},
      {6, "", {false, true, false, true, false}},
      {1, "Salvate", {true, false, false, false, true}},
      {7, "", {true, false, false, false, true}},
      {2, "Eșuate", {false, false, true, true, false}},
      {5, "", {false, false, true, true, false}},
  };
  // Fatal on purpose, since the loop indexes both lists with the same counter.
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].itemId, expected[i].id);
    EXPECT_EQ(rows[i].section, QString::fromUtf8(expected[i].section));
    EXPECT_EQ(actionsOf(rows[i]), expected[i].actions);
  }
  // Row 6 is item 5, the expired one, which shares the failed group and its actions but keeps its
  // own status text.
  EXPECT_EQ(rows[6].statusLine, QString::fromUtf8("Film · Expirat"));

  // The live figures are looked up by item id, here 8. 1048576 bytes per second is printed as 1.0
  // MB/s, while the 10 of 20 bytes in the same entry do not give the row a bar.
  auto episode = job(8, OfflineDownloadStatus::downloading);
  episode.contentType = OfflineContentType::seriesEpisode;
  episode.posterUrl = "  ";
  const auto one = OfflineDownloadsScreenViewModel::tileRows(
      {episode}, {{8, {.bytesReceived = 10, .bytesTotal = 20, .bytesPerSecond = 1048576}}});
  EXPECT_EQ(one[0].statusLine, QString::fromUtf8("Episod · Se descarcă · 1.0 MB/s"));
  EXPECT_EQ(one[0].kindIcon, QStringLiteral("tv"));
  EXPECT_TRUE(one[0].poster.isEmpty()) << "a blank address shows the kind icon";
  EXPECT_LT(one[0].progress, 0) << "no bar at 0 %";
}

constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Offline 1.0
Item {
  id: root
  property ServiceScope services
  AppPaletteScope.themeId: "dark_premium"
  OfflineDownloadsScreen { objectName: "page"; anchors.fill: parent; services: root.services }
}
)";

// The base fixture's constructor has already built the container when SetUp runs. Members are
// filled in two stages: start() sets the dao, show() sets scope, scene, page and model, so helpers
// that use those are valid only after show().
class OfflineDownloadsScreenTest : public ::testing::Test,
                                   public offline::test::OfflineFrameFixture {
 protected:
  void SetUp() override { start(); }
  // Separate from SetUp so that a test can call it again after remake(), which replaces the
  // container and so loses the sign-in, the ready flags, the route and the dao. The sign-in comes
  // first because it sets the accountId that later rows are stored under.
  void start() {
    signIn();
    dao = container->read(offlineDownloadDaoProvider);
    container->notifier(frame::contentCacheReadyProvider).set(true);
    container->notifier(frame::splashExitReadyProvider).set(true);
    container->read(frame::appRouterProvider)->go("/offline-downloads");
    ASSERT_EQ(path(), "/offline-downloads");
  }
  // Goes from the outside in: the scene's items use the scope, and the scope refers to the
  // container, so each must be gone before end() waits for the worker and closes the container.
  void TearDown() override {
    if (scene && pictures) scene->releasePictures();
    scene.reset();
    scope.reset();
    end();
  }
  // A saved movie (downloaded from the panel), a running one and a failed one.
  void seed() {
    // The saved movie takes the real path through the queue, and idle() lets the worker finish it
    // first. The other two rows are then written directly through the dao, which gives them a
    // fixed status with no transfer behind it.
    data::VodStream saved;
    saved.streamId = 11;
    saved.name = "Salvat";
    saved.containerExtension = "mp4";
    blockingWait(enqueueOfflineMovie(*container, saved));
    idle();
    auto running = blockingWait(
        dao->enqueue(accountId, "mp4", 12, OfflineContentType::vod, std::nullopt, "Rulează"));
    blockingWait(dao->markDownloading(running.id));
    // 400 of 1000 bytes with 40 percent stored, which the page shows as "Se descarcă 40%".
    blockingWait(dao->updateProgress(running.id, 400, 1000, 40));
    auto failed = blockingWait(
        dao->enqueue(accountId, "mp4", 13, OfflineContentType::vod, std::nullopt, "Eșuat"));
    blockingWait(dao->markFailed(failed.id, "Server indisponibil"));
    bumpTick();
  }
  // Any new value will do; the change is what makes the list be read again after a direct write
  // through the dao.
  void bumpTick() {
    container->notifier(offlineDownloadsTickProvider).update([](int t) { return t + 1; });
  }
  void show() {
    scope = std::make_unique<frame::ServiceScope>(*container);
    scene = std::make_unique<tarvio::test::QmlScene>(kScene, 1280, 900,
                                                     frame::test::servicesOf(*scope));
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    QStringList warnings = scene->warnings();
    // Qt's image tells of a picture that failed to load; the tile shows the kind's icon then.
    if (failingPictures)
      warnings.removeIf([](const QString& w) { return w.contains("Not Found"); });
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    // The first callback is the request to move to the side rail. It only counts, so the focus
    // stays in the page and the tests can go on pressing keys from the same spot.
    ui::TvShellScope::install(scene->root(),
                              ui::TvShellController([this] { ++railRequests; }, [] {}));
    page = scene->root()->findChild<QQuickItem*>("page");
    ASSERT_TRUE(page);
    model = page->property("screenState").value<OfflineDownloadsScreenViewModel*>();
    ASSERT_TRUE(model);
    model->setLiveIntervalMs(0);
    // Waiting for the load alone is not enough: every key walk starts from the first switch, so
    // the focus must have landed there too.
    ASSERT_TRUE(waitFor([&] { return !model->loading() && focused() == "offlineWifiOnly"; }))
        << "focus: " << focused().toStdString();
  }
  QString focused() const { return tarvio::test::activeFocusName(scene->window()); }
  void press(int key) { tarvio::test::pressKey(scene->window(), key); }
  // Does no range check, so wait for the expected number of rows before calling it.
  QString statusOf(int row) const {
    return model->rows()[static_cast<std::size_t>(row)].statusLine;
  }
  std::string path() const { return container->read(frame::appRouterProvider)->location(); }

  std::shared_ptr<OfflineDownloadDao> dao;
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<tarvio::test::QmlScene> scene;
  QQuickItem* page = nullptr;
  OfflineDownloadsScreenViewModel* model = nullptr;
  int railRequests = 0;
  bool pictures = false;  // the scene showed the rail's pictures
  // Set before show(), which reads it while checking the scene's warnings.
  bool failingPictures = false;
};

TEST_F(OfflineDownloadsScreenTest, AnEmptyListShowsTheCardAndTheEmptyText) {
  show();
  EXPECT_TRUE(model->empty());
  EXPECT_EQ(model->rows().size(), 0u);
  const auto empty = tarvio::test::visualItemsNamed(page, "offlineEmpty");
  ASSERT_FALSE(empty.isEmpty());
  EXPECT_TRUE(empty.first()->isVisible());
  press(Qt::Key_Left);
  EXPECT_EQ(railRequests, 1) << "Left at the row's start goes to the side rail";
}

TEST_F(OfflineDownloadsScreenTest, KeysWalkTheCardAndTheTilesPauseAndPlay) {
  seed();
  show();
  ASSERT_TRUE(waitFor([&] { return model->rows().size() == 3; }));
  EXPECT_EQ(model->rows()[0].section, QString::fromUtf8("În curs"));
  EXPECT_EQ(statusOf(0), QString::fromUtf8("Film · Se descarcă 40%"));

  // Starts from the first switch, where show() left the focus, and goes down one stop per press:
  // the second switch, the two chip rows, then the body of the first tile.
  const std::vector<QString> down = {"offlineNotify", "storageChip0", "queueChip0", "tileBody"};
  for (const QString& name : down) {
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), name);
  }
  press(Qt::Key_Right);
  ASSERT_EQ(focused(), QStringLiteral("tileButton_pause"));
  press(Qt::Key_Return);
  // The pause is carried out asynchronously, so the status line is polled before the replaced
  // button is checked.
  ASSERT_TRUE(waitFor([&] { return statusOf(0) == QString::fromUtf8("Film · În pauză"); }));
  EXPECT_EQ(focused(), QStringLiteral("tileButton_resume")) << "the buttons follow the status";
  press(Qt::Key_Left);
  EXPECT_EQ(focused(), QStringLiteral("tileBody"));
  press(Qt::Key_Left);
  EXPECT_EQ(railRequests, 1);

  // The saved tile: OK plays it through the gate.
  ASSERT_EQ(model->rows()[1].section, QString::fromUtf8("Salvate"));
  // Both tiles name their body "tileBody", so the name alone can't tell them apart. The stream id
  // 11 in the playback session below proves that the focus had moved to the saved tile.
  press(Qt::Key_Down);
  ASSERT_EQ(focused(), QStringLiteral("tileBody"));
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return path() == "/vod-player"; }));
  const auto session = container->read(frame::vodPlaybackSessionProvider);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->stream.streamId, 11);
  EXPECT_EQ(session->stream.name, "Salvat");
}

TEST_F(OfflineDownloadsScreenTest, ARefusedGatePlaysNothingAndAClosedPageNeither) {
  std::vector<std::string> labels;
  std::vector<bool> restricted;
  bool allow = false;
  // The gate is replaced by one that records each question and answers with `allow`. SetUp has
  // already started the default container, so start() must run again on the new one before
  // anything is seeded.
  remake({frame::adultAccessGateProvider.overrideWithValue(frame::AdultAccessGate(
      [&](support::state::ProviderContainer&, std::string label, bool adult,
          std::optional<std::string>, frame::GateCaller) -> QCoro::Task<bool> {
        labels.push_back(label);
        restricted.push_back(adult);
        co_return allow;
      }))});
  start();
  seed();
  show();
  ASSERT_TRUE(waitFor([&] { return model->rows().size() == 3; }));
  ASSERT_TRUE(model->rows()[1].canPlay);
  model->activate(1);
  // There is no event to wait for when nothing should happen, so the loop runs for a moment to
  // give a wrong navigation the chance to show.
  FrameFixture::spin(50);
  EXPECT_EQ(labels, std::vector<std::string>{"offline_play:11"});
  EXPECT_EQ(restricted, std::vector<bool>{false});
  EXPECT_EQ(path(), "/offline-downloads");
  EXPECT_FALSE(container->read(frame::vodPlaybackSessionProvider));

  // The row keeps no adult flag: a title that reads adult asks restricted.
  auto adult = blockingWait(
      dao->enqueue(accountId, "mp4", 14, OfflineContentType::vod, std::nullopt, "XXX Noapte"));
  // Marks the row completed without downloading anything; the gate refuses, so the file is never
  // needed.
  blockingWait(dao->markCompleted(accountId, "00", "14.mp4", 10, adult.id, "vod/14.mp4"));
  bumpTick();
  ASSERT_TRUE(waitFor([&] { return model->rows().size() == 4; }));
  // Looks the row up by id, so the test does not depend on where the new item is sorted among the
  // saved ones.
  for (int row = 0; row < 4; ++row) {
    if (model->rows()[static_cast<std::size_t>(row)].itemId == adult.id) model->activate(row);
  }
  ASSERT_TRUE(waitFor([&] { return labels.size() == 2; }));
  EXPECT_EQ(labels.back(), "offline_play:14");
  EXPECT_TRUE(restricted.back());
  FrameFixture::spin(50);
  EXPECT_EQ(path(), "/offline-downloads");

  // The gate would now agree, which leaves the closed page as the only reason for play(1) to do
  // nothing.
  allow = true;
  model->close();
  model->play(1);
  FrameFixture::spin(50);
  EXPECT_EQ(path(), "/offline-downloads") << "a closed page plays nothing";
}

// Bad input: a poster that fails and one that is missing show the kind's icon; a list that
// cannot be read shows its user-facing text in place of the card and the tiles.
TEST_F(OfflineDownloadsScreenTest, AFailingPosterShowsTheKindIconAndAFailingListItsText) {
  // An address on the loopback panel that answers with an error, so the picture fails without
  // leaving the machine.
  const std::string missing = panel.baseUrl() + "/no-such-poster.png";
  auto failing =
      blockingWait(dao->enqueue(accountId, "mp4", 21, OfflineContentType::vod, missing, "Afiș"));
  blockingWait(dao->markFailed(failing.id, "Serverul nu răspunde."));
  auto bare = blockingWait(dao->enqueue(accountId, "mp4", 22, OfflineContentType::seriesEpisode,
                                        std::nullopt, "Serial · S01E01"));
  blockingWait(dao->markFailed(bare.id, "Serverul nu răspunde."));
  bumpTick();
  failingPictures = true;
  show();
  ASSERT_TRUE(waitFor([&] { return model->rows().size() == 2; }));
  for (const auto& row : model->rows()) {
    EXPECT_EQ(row.poster.toStdString(), row.itemId == failing.id ? missing : "");
  }
  // Counts only visible icons. The item without a poster and the one whose poster fails must both
  // end up showing theirs, hence 2; the second needs the polling, as its request has to fail
  // first.
  const auto shownIcons = [&] {
    int n = 0;
    for (auto* icon : tarvio::test::visualItemsNamed(page, "kindIcon")) n += icon->isVisible();
    return n;
  };
  EXPECT_TRUE(waitFor([&] { return shownIcons() == 2; })) << shownIcons();

  // With the table renamed, the read set off by the next tick fails inside the database, which
  // exercises the real error path.
  auto db = blockingWait(database->database());
  db->execute("ALTER TABLE offline_download_items RENAME TO offline_download_items_gone");
  bumpTick();
  ASSERT_TRUE(waitFor([&] { return !model->error().isEmpty(); }));
  EXPECT_TRUE(model->rows().empty());
  const auto errors = tarvio::test::visualItemsNamed(page, "offlineError");
  ASSERT_FALSE(errors.isEmpty());
  EXPECT_TRUE(errors.first()->isVisible());
  auto* card = page->findChild<QQuickItem*>("offlineSettingsPanel");
  ASSERT_TRUE(card);
  EXPECT_FALSE(card->isVisible()) << "no card over a failed list";
  // Gives the table its name back before TearDown, which still waits on the download service.
  db->execute("ALTER TABLE offline_download_items_gone RENAME TO offline_download_items");
}

constexpr char kShellScene[] = R"(
import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Shell 1.0
import Tarvio.Offline 1.0
Item {
  id: root
  property ServiceScope services
  AppPaletteScope.themeId: "dark_premium"
  MainShell { objectName: "shell"; anchors.fill: parent; services: root.services; page: downloads }
  OfflineDownloadsScreen { id: downloads; objectName: "page"; anchors.fill: parent; services: root.services }
}
)";

// The page inside the shell: the rail's downloads row opens it with the focus on the card's
// first switch.
TEST_F(OfflineDownloadsScreenTest, TheRailsDownloadsRowLeadsToTheCardsFirstSwitch) {
  // start() left the router on the downloads page; moving away first makes the rail's row do the
  // navigation.
  container->read(frame::appRouterProvider)->go("/home");
  scope = std::make_unique<frame::ServiceScope>(*container);
  scene = std::make_unique<tarvio::test::QmlScene>(kShellScene, 1280, 900,
                                                   frame::test::servicesOf(*scope));
  // Set before the first assertion, so TearDown releases the pictures even when the test stops
  // early.
  pictures = true;
  ASSERT_TRUE(scene->root()) << scene->error().toStdString();
  auto* shellItem = scene->root()->findChild<QQuickItem*>("shell");
  ASSERT_TRUE(shellItem);
  auto* shell = shellItem->property("model").value<shell::MainShellViewModel*>();
  auto* rail = shellItem->findChild<QQuickItem*>("rail");
  ASSERT_TRUE(shell && rail);
  // The row's position is searched by path, because the tabs may not be filled yet and their order
  // is not fixed here.
  int row = -1;
  ASSERT_TRUE(waitFor([&] {
    const auto tabs = shell->currentTabs();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      if (tabs[i].path == QStringLiteral("/offline-downloads")) row = static_cast<int>(i);
    }
    return row >= 0;
  }));
  press(Qt::Key_F1);
  ASSERT_TRUE(rail->hasActiveFocus());
  while (rail->property("currentIndex").toInt() < row) press(Qt::Key_Down);
  // Catches a rail that started below the wanted row, where the loop would not press at all.
  ASSERT_EQ(rail->property("currentIndex").toInt(), row);
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return focused() == "offlineWifiOnly"; }))
      << "focus: " << focused().toStdString();
  EXPECT_EQ(path(), "/offline-downloads");
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), QStringLiteral("offlineNotify"));
}

// Uses the fixture as a local object, with no page or scene: the view model is read directly.
TEST(OfflineDownloadSettingsPanel, ACapOutsideTheChoicesSelectsNoChip) {
  offline::test::OfflineFrameFixture f;
  f.signIn();
  auto& c = *f.container;
  // 3 GiB is not among the storage choices, while 5 is the second queue choice, so one row of
  // chips shows no selection and the other does.
  blockingWait(c.notifier(offlineDownloadSettingsProvider)
                   .save({.maxStorageBytes = 3 * kGiB, .maxQueueItems = 5}));
  OfflineDownloadSettingsPanelViewModel panel(c);
  ASSERT_TRUE(f.waitFor([&] { return panel.shown() && panel.usedLine().contains("0 KB"); }));
  EXPECT_EQ(panel.usedLine(), QString::fromUtf8("Folosit: 0 KB · Limită: 3.0 GB"));
  for (const auto& chip : panel.storageRows())
    EXPECT_FALSE(chip.selected) << chip.label.toStdString();
  EXPECT_TRUE(panel.queueRows()[1].selected);
  EXPECT_TRUE(panel.capNoteShown());

  // The first storage choice is "no limit", so the used line changes to "nelimitat" and the note
  // about the cap disappears.
  panel.chooseStorage(0);
  ASSERT_TRUE(f.waitFor([&] { return panel.storageRows()[0].selected; }));
  EXPECT_EQ(panel.usedLine(), QString::fromUtf8("Folosit: 0 KB · Limită: nelimitat"));
  EXPECT_FALSE(panel.capNoteShown());
  // Read from the database rather than the panel: saving a new storage choice must leave the queue
  // limit of 5 as it was.
  EXPECT_EQ(
      blockingWait(c.read(offlineDownloadDaoProvider)->getSettings(f.accountId)).maxQueueItems, 5);
}

}  // namespace
