#include "ui/models/record_list_model.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QSignalSpy>

#include "support/quick/qml_test_util.h"
#include "ui/models/record_list_model_pool.h"

namespace tarvio::ui {
namespace {

struct Chip {
  Q_GADGET
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(int weight MEMBER weight)

 public:
  QString label;
  int weight = 0;
  friend bool operator==(const Chip&, const Chip&) = default;
};

class ChipHolder : public QObject {
  Q_OBJECT
  Q_PROPERTY(tarvio::ui::RecordListModelBase* chips READ chips CONSTANT)

 public:
  RecordListModelBase* chips() { return &m_chips; }
  RecordListModel<Chip> m_chips;
};

TEST(RecordListModel, RolesAreTheRecordsPropertiesByName) {
  RecordListModel<Chip> model;
  model.setRows({{"a", 1}, {"b", 2}});
  const auto names = model.roleNames();
  ASSERT_EQ(names.size(), 2);
  const int label = names.key("label");
  const int weight = names.key("weight");
  EXPECT_EQ(model.data(model.index(1), label).toString(), "b");
  EXPECT_EQ(model.data(model.index(0), weight).toInt(), 1);
  EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
  EXPECT_FALSE(model.data(model.index(2), label).isValid());
  EXPECT_FALSE(model.at(-1).isValid());
  EXPECT_FALSE(model.at(2).isValid());
}

// A focused delegate keeps its place: rows that stay change in place, the rest come and go at the
// end, never through a reset; an equal list says nothing.
TEST(RecordListModel, UpdatesInPlaceAndGrowsOrShrinksAtTheEnd) {
  RecordListModel<Chip> model;
  model.setRows({{"a", 1}, {"b", 2}, {"c", 3}});
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy count(&model, &RecordListModelBase::countChanged);

  model.setRows({{"a", 1}, {"B", 2}, {"c", 3}});
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
  EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 1);
  EXPECT_EQ(count.count(), 0);

  model.setRows({{"a", 1}, {"B", 2}, {"c", 3}, {"d", 4}});
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 3);
  EXPECT_EQ(count.count(), 1);

  model.setRows({{"z", 0}});
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
  EXPECT_EQ(removed.at(0).at(2).toInt(), 3);
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(model.count(), 1);

  model.setRows({{"z", 0}});
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(count.count(), 2);
  EXPECT_EQ(reset.count(), 0);
}

// With a key, rows that keep their keys change in place as without one; a key that comes, goes or
// moves makes every row anew (one reset), so a delegate never holds another row's identity.
TEST(RecordListModel, AKeyThatChangesMakesTheRowsAnew) {
  struct Step {
    std::vector<Chip> rows;
    int resets, changes;
  };
  const Step steps[] = {
      {{{"a", 1}, {"b", 2}}, 0, 1},            // same keys, one label changed: in place
      {{{"a", 1}, {"b", 2}, {"c", 3}}, 1, 1},  // a key more
      {{{"a", 3}, {"b", 2}, {"c", 1}}, 2, 1},  // the keys moved
      {{{"a", 3}, {"b", 2}, {"c", 1}}, 2, 1},  // equal: nothing
      {{}, 3, 1},                              // none left
  };
  RecordListModel<Chip> model;
  model.setRows({{"x", 1}, {"b", 2}});
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy count(&model, &RecordListModelBase::countChanged);
  int counts = 0;
  for (const auto& step : steps) {
    const int before = model.count();
    model.setRows(step.rows, &Chip::weight);
    if (model.count() != before) ++counts;
    EXPECT_EQ(model.rows(), step.rows);
    EXPECT_EQ(reset.count(), step.resets);
    EXPECT_EQ(changed.count(), step.changes);
    EXPECT_EQ(count.count(), counts);
  }
}

// A pool keeps one list per slot for the owner's life: the same slot is the same list, changed in
// place.
TEST(RecordListModelPool, OneListPerSlotKeptAndChangedInPlace) {
  QObject owner;
  RecordListModelPool<Chip> pool(&owner);
  RecordListModelBase* second = pool.set(2, {{"a", 1}});
  RecordListModelBase* first = pool.set(0, {});
  EXPECT_NE(first, second);
  EXPECT_EQ(second->parent(), &owner);
  QSignalSpy reset(second, &QAbstractItemModel::modelReset);
  EXPECT_EQ(pool.set(2, {{"a", 1}, {"b", 2}}), second);
  EXPECT_EQ(second->count(), 2);
  EXPECT_EQ(first->count(), 0);
  EXPECT_EQ(reset.count(), 0);
}

// QML reads the rows through required properties of a delegate, the count, and one row's record.
TEST(RecordListModel, QmlReadsRolesCountAndOneRecord) {
  test::WarningCollector warnings;
  auto engine = test::makeQmlEngine();
  warnings.watch(*engine);
  ChipHolder holder;
  holder.m_chips.setRows({{"a", 1}, {"b", 2}});
  QQmlComponent component(engine.get());
  component.setData(
      "import QtQuick\n"
      "Item {\n"
      "  property QtObject holder\n"
      "  readonly property int count: holder.chips.count\n"
      "  readonly property string second: holder.chips.at(1).label\n"
      "  readonly property string joined: {\n"
      "    let out = ''\n"
      "    for (let i = 0; i < row.count; ++i) out += row.itemAt(i).text\n"
      "    return out\n"
      "  }\n"
      "  Row {\n"
      "    Repeater {\n"
      "      id: row\n"
      "      model: holder.chips\n"
      "      delegate: Text { required property string label; required property int weight; "
      "text: label + weight }\n"
      "    }\n"
      "  }\n"
      "}\n",
      QUrl("qrc:/record_list_model_test.qml"));
  std::unique_ptr<QObject> item(
      component.createWithInitialProperties({{"holder", QVariant::fromValue<QObject*>(&holder)}}));
  ASSERT_TRUE(item) << component.errorString().toStdString();
  EXPECT_EQ(item->property("count").toInt(), 2);
  EXPECT_EQ(item->property("second").toString(), "b");
  EXPECT_EQ(item->property("joined").toString(), "a1b2");

  holder.m_chips.setRows({{"a", 1}, {"b", 2}, {"c", 5}});
  EXPECT_EQ(item->property("count").toInt(), 3);
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

}  // namespace
}  // namespace tarvio::ui

#include "record_list_model_test.moc"
