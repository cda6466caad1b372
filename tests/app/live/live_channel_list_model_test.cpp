/*
 * Checks which change signals the channel list model sends, since these decide how much of a
 * 20,000-row list the view has to redo. The model reads its rows through a function that returns
 * the test's own vector. A test therefore changes `list` first and then calls `listChanged()`, and
 * the model decides whether that was a real change.
 */
#include "live/live_channel_list_model.h"

#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "app/catalogue/live_rules_fixture.h"

namespace tarvio::live {
namespace {

using catalogue::test::channel;
using data::LiveStream;

class LiveChannelListModelTest : public catalogue::test::LiveRulesTest {
 protected:
  void SetUp() override {
    LiveRulesTest::SetUp();
    list = rows(20000);
    // The list is returned by reference, so the model sees the vector itself; the second function
    // answers null, meaning no programme is known for any channel.
    model.setSources([this]() -> const std::vector<LiveStream>& { return list; },
                     [](std::int64_t) -> const data::EpgEntry* { return nullptr; }, sharedService);
  }
  // Row `i` holds id `firstId + i`, so with the default start id 11 sits in row 10.
  static std::vector<LiveStream> rows(int n, int firstId = 1) {
    std::vector<LiveStream> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(channel(firstId + i, "Canal " + std::to_string(i)));
    return out;
  }

  // Declared before `model`, which reads from it and so has to be destroyed first.
  std::vector<LiveStream> list;
  LiveChannelListModel model;
};

// What a key press costs: the two rows whose mark changed, never the list.
TEST_F(LiveChannelListModelTest, TwoHundredStepsTouchOnlyTheRowsLeftAndReached) {
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.setCurrent(0);
  // Drops the signals of the first selection, so that counting starts with step 1.
  changed.clear();
  for (int step = 1; step <= 200; ++step) model.setCurrent(step);
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(layouts.count(), 0);
  EXPECT_EQ(inserted.count(), 0);
  // Two hundred steps with two signals each.
  ASSERT_EQ(changed.count(), 400);
  for (int i = 0; i < changed.count(); ++i) {
    const auto from = changed[i][0].value<QModelIndex>().row();
    const auto to = changed[i][1].value<QModelIndex>().row();
    EXPECT_EQ(from, to);
    // For i = 0, 1, 2, 3 this gives rows 0, 1, 1, 2: step 1 leaves 0 for 1, step 2 leaves 1 for 2.
    EXPECT_EQ(from, i / 2 + (i % 2));  // the row left, then the row reached
    EXPECT_EQ(changed[i][2].value<QList<int>>(), QList<int>{LiveChannelListModel::selectedRole});
  }
  EXPECT_TRUE(model.data(model.index(200), LiveChannelListModel::selectedRole).toBool());
  EXPECT_FALSE(model.data(model.index(199), LiveChannelListModel::selectedRole).toBool());
  // Rows are read where the list keeps them.
  EXPECT_EQ(model.at(12345), &list[12345]);
}

TEST_F(LiveChannelListModelTest, ANewListResetsAnEqualCopyDoesNot) {
  // Watches the model for breaches of Qt's model rules; in this mode it logs them instead of
  // failing the test.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  // A state change copies the list it leaves alone.
  std::vector<LiveStream> copy = list;
  // The contents stay equal but now sit at another address, so a model that compared addresses
  // would reset here.
  list.swap(copy);
  model.listChanged();
  EXPECT_EQ(resets.count(), 0);
  list = rows(30, 500);
  list[0].num = 0;  // no number of its own: its place
  model.listChanged();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(model.count(), 30);
  EXPECT_EQ(model.data(model.index(0), LiveChannelListModel::streamIdRole).toLongLong(), 500);
  EXPECT_EQ(model.data(model.index(0), LiveChannelListModel::numberRole).toInt(), 1);
  // A row past the list the model last saw answers nothing.
  list.resize(10);
  EXPECT_FALSE(model.data(model.index(20), LiveChannelListModel::nameRole).isValid());
}

TEST_F(LiveChannelListModelTest, ThePinMarksItsRowAndFavouritesEveryRow) {
  model.setInlinePreview(true);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.setActiveStreamId(11);
  // One signal only, as no row was pinned before; moving the pin afterwards touches two rows.
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 10);
  EXPECT_TRUE(model.data(model.index(10), LiveChannelListModel::previewTargetRole).toBool());
  changed.clear();
  model.setActiveStreamId(12);
  ASSERT_EQ(changed.count(), 2);  // left and reached
  changed.clear();
  model.setFavorites(std::set<std::int64_t>{3});
  // One signal that reaches the last row, 19999, instead of one for each channel.
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 19999);
  EXPECT_TRUE(model.data(model.index(2), LiveChannelListModel::favoriteRole).toBool());
  EXPECT_FALSE(model.data(model.index(3), LiveChannelListModel::favoriteRole).toBool());
}

}  // namespace
}  // namespace tarvio::live
