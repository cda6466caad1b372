/*
 * Checks the aspect ratio button and its picker against the settings provider. pick() opens the
 * picker on a sheet host, closes it with a row or without one and waits until the coroutine ends;
 * after that stored(), changes and the tooltip show the outcome. SetUp() logs in and waits for the
 * settings to load, so each test starts from loaded values.
 */
#include "live/player_aspect_ratio_button.h"

#include <memory>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/settings_providers.h"
#include "frame/settings/tv_settings_notifier.h"
#include "live/aspect_ratio_picker_state.h"
#include "support/coro/blocking_wait.h"
#include "ui/controls/tv_sheet_host.h"

namespace tarvio::live {
namespace {

using data::AspectRatioMode;
using frame::test::FrameFixture;
using support::blockingWait;

class PlayerAspectRatioButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    container = fixture.makeContainer();
    ASSERT_TRUE(blockingWait(container->notifier(frame::authProvider)
                                 .loginFromResolvedCredentials(fixture.credentials())));
    ASSERT_TRUE(FrameFixture::waitFor(
        [this] { return !container->read(frame::tvSettingsProvider).isLoading; }));
  }
  void TearDown() override { EXPECT_TRUE(FrameFixture::endAndSettle(container)); }

  AspectRatioMode stored() {
    return container->read(frame::tvSettingsProvider).settings.aspectRatioMode;
  }
  // Opens the picker, then closes it with the row (none: dismissed) and waits for the store.
  void pick(std::optional<int> row) {
    // A QCoro task starts running when it is called, so the picker is already on the host before
    // anything is awaited.
    QCoro::Task<void> shown =
        PlayerAspectRatioButton::showPicker(*container, host, [this] { ++changes; });
    auto* picker = qobject_cast<AspectRatioPickerState*>(host.topContent());
    ASSERT_NE(picker, nullptr);
    lastRows = picker->rows();
    if (row) {
      host.finish(host.topId(), *row);
    } else {
      host.closeTop();
    }
    // The task ends after the choice is stored and the callback has run, so the checks that follow
    // a pick() see both.
    blockingWait(std::move(shown));
  }

  FrameFixture fixture;
  std::unique_ptr<support::state::ProviderContainer> container;
  ui::TvSheetHost host;
  std::vector<AspectRatioRow> lastRows;
  int changes = 0;
};

TEST_F(PlayerAspectRatioButtonTest, NineRowsInOrderWithTheCheckOnTheStoredFormat) {
  QStringList labels;
  // The star marks a checked row, so one comparison covers the labels, their order and that 16:9
  // alone is checked.
  for (const auto& row : PlayerAspectRatioButton::rows(AspectRatioMode::ratio16x9)) {
    labels << row.label + (row.checked ? "*" : "");
  }
  EXPECT_EQ(labels, (QStringList{"Auto", "Original", "Fit Width", "Fit Height", "Stretch",
                                 "Fill Screen", "16:9*", "4:3", "Zoom"}));
}

TEST_F(PlayerAspectRatioButtonTest, AChoiceIsStoredThenChangedRunsAndDismissingDoesNothing) {
  PlayerAspectRatioButton button(container.get(), nullptr);
  EXPECT_EQ(button.tooltip(), QStringLiteral("Format imagine (Auto)"));
  // Rows count from 0 in the order of the test above: Auto is 0 and 4:3 is 7.
  pick(7);
  EXPECT_EQ(stored(), AspectRatioMode::ratio4x3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(button.tooltip(), QStringLiteral("Format imagine (4:3)")) << "follows the settings";
  pick(std::nullopt);
  EXPECT_EQ(stored(), AspectRatioMode::ratio4x3);
  EXPECT_EQ(changes, 1) << "dismissed: nothing stored, nothing run";
  // lastRows comes from the picker just dismissed, which was opened after 4:3 had been stored.
  EXPECT_TRUE(lastRows[7].checked);
  pick(7);
  EXPECT_EQ(changes, 2) << "the stored format chosen again runs it all the same";

  // A change made elsewhere reaches the tooltip too.
  auto settings = container->read(frame::tvSettingsProvider).settings;
  settings.aspectRatioMode = AspectRatioMode::zoom;
  blockingWait(container->notifier(frame::tvSettingsProvider).update(settings));
  EXPECT_EQ(button.tooltip(), QStringLiteral("Format imagine (Zoom)"));
}

}  // namespace
}  // namespace tarvio::live
