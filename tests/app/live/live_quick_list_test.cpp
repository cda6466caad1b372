#include "live/live_quick_list.h"

#include <gtest/gtest.h>

namespace tarvio::live {
namespace {

// Today the quick list is its flags; the list itself comes next.
TEST(LiveQuickListTest, TodaysFlagsThePickerClosesWithTheList) {
  LiveQuickList list;
  EXPECT_FALSE(list.pickerOpen());
  EXPECT_FALSE(list.previewStreamId());
  list.setPickerOpen(true);
  list.setPreviewStreamId(42);
  list.closed();
  EXPECT_FALSE(list.pickerOpen());
  EXPECT_EQ(list.previewStreamId(), 42) << "the preview is the screen's to drop";
}

TEST(LiveQuickListTest, ThePlayersReadinessCountsOnlyWhenItChanges) {
  LiveQuickList list;
  EXPECT_FALSE(list.notePlayerReady(false));
  EXPECT_TRUE(list.notePlayerReady(true));
  EXPECT_FALSE(list.notePlayerReady(true));
  EXPECT_TRUE(list.notePlayerReady(false));
}

}  // namespace
}  // namespace tarvio::live
