#include "ui/models/record_list_model.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QSignalSpy>

#include "support/quick/qml_test_util.h"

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
