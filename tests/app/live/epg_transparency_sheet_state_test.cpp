/*
 * Drives the sheet that sets the two transparency percentages of the guide, on a real provider
 * container and preferences database but without any drawn interface. Keys and values go straight
 * into the sheet's state, and the effects are read back from the live preview, the stored
 * preferences, the close result and a count of preference changes. A test opens the container
 * first, then the sheet on top of it, and takes them down in the reverse order. Storing is
 * asynchronous, so tests that apply wait for the result or for the saving flag to fall.
 */
#include "live/epg_transparency_sheet_state.h"

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/frame/frame_test_fixture.h"
#include "data/local/database_helper.h"
#include "frame/guide/live_epg_transparency_preview_notifier.h"
#include "frame/settings/app_preferences_notifier.h"
#include "frame/settings/app_preferences_provider.h"
#include "live/live_epg_transparency_sheet.h"
#include "support/coro/blocking_wait.h"
#include "ui/controls/tv_sheet_host.h"

namespace tarvio::live {
namespace {

using frame::test::FrameFixture;
using Row = EpgTransparencySheetState::Row;
using support::blockingWait;

class EpgTransparencySheetTest : public ::testing::Test {
 protected:
  void SetUp() override { open(fixture.database); }
  void TearDown() override {
    // The sheet works on the container, so it has to go while the container still exists.
    host.reset();
    EXPECT_TRUE(FrameFixture::endAndSettle(container));
  }
  // Also called in the middle of a test to start over on another database; the old container has
  // to be ended and settled before that.
  void open(std::shared_ptr<data::DatabaseHelper> database) {
    container = std::make_unique<support::state::ProviderContainer>(
        fixture.overrides({frame::databaseHelperProvider.overrideWithValue(std::move(database))}));
    blockingWait(container->notifier(frame::appPreferencesProvider).loaded());
    stores = 0;
    // Listening starts after the load has finished, so the loading itself is not counted as a
    // store.
    storesHeard = container->listen(frame::appPreferencesProvider,
                                    [this](const auto&, const auto&) { ++stores; });
  }
  // Opens the sheet in a window of that size.
  EpgTransparencySheetState& show(double width = 1280, double height = 720) {
    // A second call replaces the host and with it the sheet of the first, so a reference returned
    // earlier must not be used afterwards.
    host = std::make_unique<ui::TvSheetHost>();
    showLiveEpgTransparencySheet(*container, *host, width, height,
                                 [this](bool applied) { result = applied; });
    auto* state = qobject_cast<EpgTransparencySheetState*>(host->topContent());
    EXPECT_NE(state, nullptr);
    return *state;
  }
  std::optional<frame::LiveEpgTransparencyPreview> preview() {
    return container->read(frame::liveEpgTransparencyPreviewProvider);
  }
  data::AppPreferences stored() {
    return container->read(frame::appPreferencesProvider).preferences;
  }
  // Drops what `key` returns; tests that care whether a key was taken call `key` themselves.
  static void press(EpgTransparencySheetState& s, int key, int times = 1) {
    for (int i = 0; i < times; ++i) s.key(key);
  }

  FrameFixture fixture;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<ui::TvSheetHost> host;
  // Empty for as long as the sheet has not reported its close, which keeps "still open" apart from
  // "closed without applying".
  std::optional<bool> result;
  int stores = 0;
  support::state::Subscription storesHeard;
};

TEST_F(EpgTransparencySheetTest, OpensOnTheStoredValuesAndTheKeysWalkTheRows) {
  EpgTransparencySheetState& s = show();
  ASSERT_TRUE(preview());
  EXPECT_EQ(preview()->barPercent, 75);
  EXPECT_EQ(preview()->detailsPercent, 70);
  EXPECT_EQ(s.focusRow(), Row::Details);
  EXPECT_FALSE(s.key(Qt::Key_Up)) << "nothing above the details row";
  struct Step {
    int key;
    Row after;
  };
  // Down to the last row and back up, so each row is reached and left; Up on the first row was
  // refused just before.
  const std::vector<Step> walk{{Qt::Key_Down, Row::Bar},
                               {Qt::Key_Down, Row::Apply},
                               {Qt::Key_Up, Row::Bar},
                               {Qt::Key_Up, Row::Details}};
  for (const auto& step : walk) {
    EXPECT_TRUE(s.key(step.key));
    EXPECT_EQ(s.focusRow(), step.after);
  }
  EXPECT_FALSE(s.key(Qt::Key_A));
}

TEST_F(EpgTransparencySheetTest, ValuesStepByOneAndStayWithinZeroAndHundred) {
  EpgTransparencySheetState& s = show();
  s.setDetails(95);
  press(s, Qt::Key_Right, 10);
  EXPECT_EQ(s.detailsPercent(), 100) << "held Right from 95 stops at 100";
  // Moves from the details row to the bar row, so the Left and Right that follow change the bar
  // value.
  press(s, Qt::Key_Down);
  s.setBar(1);
  // Three steps down from 1 stop at 0, which is why a single Right afterwards gives 1 and not -1.
  press(s, Qt::Key_Left, 3);
  EXPECT_EQ(s.barPercent(), 0);
  press(s, Qt::Key_Right);
  EXPECT_EQ(preview()->barPercent, 1) << "the preview follows every key";
  EXPECT_EQ(stored().liveEpgBarTransparencyPercent, 75) << "nothing stored yet";
}

TEST_F(EpgTransparencySheetTest, EnterTwiceStoresOnceAndClosesWithTrue) {
  EpgTransparencySheetState& s = show();
  // Details start at 70, and five steps down give 65. The bar is left alone and must still be 75
  // at the end.
  press(s, Qt::Key_Left, 5);  // details 65
  press(s, Qt::Key_Down, 2);
  s.key(Qt::Key_Return);
  EXPECT_TRUE(s.saving());
  // Sent before any waiting, so the first store is still under way; the count of one below shows
  // that this key started no second one.
  s.key(Qt::Key_Enter);  // finds the saving flag set
  ASSERT_TRUE(FrameFixture::waitFor([this] { return result.has_value(); }));
  EXPECT_EQ(*result, true);
  EXPECT_EQ(stores, 1);
  EXPECT_EQ(stored().liveEpgDetailsTransparencyPercent, 65);
  EXPECT_FALSE(preview()) << "the preview ended";
  EXPECT_FALSE(host->hasSheet());

  // The stored values survive a reopened database.
  host.reset();
  // The first container is ended before a second helper opens the same folder, so the values read
  // next come from the database and not from memory.
  ASSERT_TRUE(FrameFixture::endAndSettle(container));
  open(std::make_shared<data::DatabaseHelper>(fixture.dir.path()));
  EXPECT_EQ(stored().liveEpgDetailsTransparencyPercent, 65);
  EXPECT_EQ(stored().liveEpgBarTransparencyPercent, 75);
}

TEST_F(EpgTransparencySheetTest, EveryOtherCloseStoresNothingAndEndsThePreview) {
  struct Case {
    const char* name;
    std::function<void()> close;
  };
  // Both cases run on one container, so a store or a preview left behind by the first would show
  // up in the second.
  const std::vector<Case> cases{
      {"Back", [this] { host->closeTop(); }},
      {"the page goes with it open", [this] { host.reset(); }},
  };
  for (const auto& c : cases) {
    // Without this the second case could pass on the `false` the first one left.
    result.reset();
    EpgTransparencySheetState& s = show();
    s.setBar(10);
    c.close();
    EXPECT_FALSE(preview()) << c.name;
    // An empty optional does not equal `false`, so this also proves that the close was reported.
    EXPECT_EQ(result, false) << c.name;
    EXPECT_EQ(stored().liveEpgBarTransparencyPercent, 75) << c.name;
    EXPECT_EQ(stores, 0) << c.name;
  }
}

TEST_F(EpgTransparencySheetTest, AFailedStoreKeepsTheSheetThePreviewAndApply) {
  // The container lets go of the database before its file is replaced.
  ASSERT_TRUE(FrameFixture::endAndSettle(container));
  // A folder where the database file should be: every write fails.
  const QString file = QDir(fixture.dir.path()).filePath(data::DatabaseHelper::kFileName);
  QFile::remove(file);
  ASSERT_TRUE(QDir().mkpath(file));
  open(std::make_shared<data::DatabaseHelper>(fixture.dir.path()));
  EpgTransparencySheetState& s = show();
  s.setBar(20);
  s.focus(Row::Apply);
  s.key(Qt::Key_Space);
  // The saving flag falls after a failure too, so this wait ends without the sheet closing.
  ASSERT_TRUE(FrameFixture::waitFor([&s] { return !s.saving(); }));
  EXPECT_FALSE(s.failure().isEmpty()) << "reported";
  EXPECT_TRUE(host->hasSheet());
  // Still empty: a failed store is not reported as a close, and the user can try again or leave.
  EXPECT_EQ(result, std::nullopt);
  ASSERT_TRUE(preview());
  EXPECT_EQ(preview()->barPercent, 20);
  // The key is taken only because the first failure released the saving flag; it starts a second
  // store that fails as well.
  EXPECT_TRUE(s.key(Qt::Key_Return)) << "Aplică is enabled again";
  // Lets the second attempt finish before the folder it runs into is removed.
  ASSERT_TRUE(FrameFixture::waitFor([&s] { return !s.saving(); }));
  ASSERT_TRUE(QDir(file).removeRecursively());
}

TEST_F(EpgTransparencySheetTest, TheShorterSideBelow720IsTheTouchLayout) {
  EXPECT_TRUE(EpgTransparencySheetState::isCompact(1280, 700));
  // The limit itself is outside: a shorter side of 700 is compact, one of exactly 720 is not.
  EXPECT_FALSE(EpgTransparencySheetState::isCompact(1280, 720));
  EXPECT_TRUE(show(1280, 700).compact());
  EXPECT_EQ(host->topContent()->property("hint").toString(),
            QStringLiteral("Glisează sliderul · previzualizare live · Aplică salvează"));
  EXPECT_FALSE(show(1280, 720).compact());
}

}  // namespace
}  // namespace tarvio::live
