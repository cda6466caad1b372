#include "home/cosmic_cover_list_model.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include "support/log_capture.h"

using namespace tarvio;
using namespace tarvio::home;

namespace {

CosmicCoverItem channel(int id, const std::string& suffix = "") {
  data::LiveStream stream;
  stream.streamId = id;
  stream.name = "Channel " + std::to_string(id) + suffix;
  return CosmicLiveCover{stream, std::nullopt};
}

std::vector<CosmicCoverItem> channels(const std::vector<int>& ids) {
  std::vector<CosmicCoverItem> items;
  for (const int id : ids) items.push_back(channel(id));
  return items;
}

std::vector<QString> titles(const CosmicCoverListModel& model) {
  std::vector<QString> out;
  for (int row = 0; row < model.count(); ++row) {
    out.push_back(model.data(model.index(row), CosmicCoverListModel::titleRole).toString());
  }
  return out;
}

// Every change of the covers leaves the rows of the new list, told to views by moves, inserts,
// changes and removals the model checker accepts, never by a reset; a cover that stays is
// followed by its index wherever it goes.
TEST(CosmicCoverListModel, CoversThatStayMoveAsRowsAndTheRestChangeInPlace) {
  struct Case {
    const char* name;
    std::vector<int> before;
    std::vector<int> after;
    int followed;  // a cover in both lists
    int moves;
    int inserts;
    bool shrinks;  // the rows past the new end go, as one range
  };
  const Case cases[] = {
      {"a rank moves one to the front", {1, 2, 3, 4}, {3, 1, 2, 4}, 3, 1, 0, false},
      {"reversed", {1, 2, 3, 4}, {4, 3, 2, 1}, 2, 3, 0, false},
      {"a newcomer in front", {1, 2, 3}, {9, 1, 2, 3}, 2, 0, 1, false},
      {"two more at the end", {1, 2}, {2, 1, 3, 4}, 1, 1, 1, false},
      {"one leaves, one arrives at its place", {1, 2, 3}, {1, 9, 3}, 3, 0, 0, false},
      {"one leaves from the middle", {1, 2, 3, 4}, {1, 3, 4}, 4, 2, 0, true},
      {"shorter and moved", {1, 2, 3, 4, 5}, {5, 1}, 5, 1, 0, true},
      {"from nothing", {}, {1, 2}, -1, 0, 1, false},
      {"to nothing", {1, 2}, {}, -1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CosmicCoverListModel model;
    model.setItems(channels(c.before));
    test::LogCapture checker("qt.modeltest");
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QPersistentModelIndex followed;
    for (std::size_t row = 0; row < c.before.size(); ++row) {
      if (c.before[row] == c.followed) followed = model.index(static_cast<int>(row));
    }

    model.setItems(channels(c.after));
    EXPECT_EQ(model.items(), channels(c.after));
    std::vector<QString> expected;
    for (const int id : c.after) expected.push_back(QString("Channel %1").arg(id));
    EXPECT_EQ(titles(model), expected);
    EXPECT_EQ(moves.count(), c.moves);
    EXPECT_EQ(inserts.count(), c.inserts);
    EXPECT_EQ(removals.count(), c.shrinks ? 1 : 0);
    EXPECT_EQ(resets.count(), 0);
    if (c.followed >= 0) {
      ASSERT_TRUE(followed.isValid());
      EXPECT_EQ(followed.data(CosmicCoverListModel::titleRole).toString(),
                QString("Channel %1").arg(c.followed));
    }
    EXPECT_TRUE(checker.lines().empty()) << checker.text().toStdString();
  }
}

// A cover that stays where it was but shows something new (its rank, its name) is a change of
// its row, not a move.
TEST(CosmicCoverListModel, ACoverThatChangesInPlaceIsOneChangedRow) {
  CosmicCoverListModel model;
  model.setItems(channels({1, 2, 3}));
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
  model.setItems({channel(1), channel(2, " HD"), channel(3)});
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
  EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 1);
  EXPECT_EQ(moves.count(), 0);
  model.setItems({channel(1), channel(2, " HD"), channel(3)});
  EXPECT_EQ(changed.count(), 1) << "an equal list changes nothing";
}

}  // namespace
