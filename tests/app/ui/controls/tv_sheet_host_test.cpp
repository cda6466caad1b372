/*
 * Opens sheets on a host without any scene and closes them by handle, by id, by Back and by
 * destroying the host, recording what each opener hears. However a sheet closes, its callback must
 * run exactly once.
 */
#include "ui/controls/tv_sheet_host.h"

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

namespace tarvio::ui {
namespace {

// The callbacks hold a pointer to this object, so it must outlive any sheet that is still open.
struct Heard {
  std::vector<std::pair<char, std::optional<QVariant>>> results;
  TvSheetHost::Closed closed(char name) {
    return [this, name](std::optional<QVariant> result) { results.emplace_back(name, result); };
  }
};

const QUrl kSheet(QStringLiteral("qrc:/Sheet.qml"));

TEST(TvSheetHost, AHandleClosesItsOwnSheetOnceAndTheResultReachesTheOpener) {
  TvSheetHost host;
  Heard heard;
  const TvSheetHandle a = host.open(kSheet, new QObject, heard.closed('a'));
  const TvSheetHandle b = host.open(kSheet, new QObject, heard.closed('b'));
  ASSERT_EQ(host.count(), 2u);
  EXPECT_EQ(host.sheets()->rowCount(), 2);

  a.close(QVariant(true));  // under b: b stays
  EXPECT_FALSE(a.isOpen());
  EXPECT_TRUE(b.isOpen());
  a.close(QVariant(false));  // already closed: nothing, and b does not go with it
  EXPECT_TRUE(b.isOpen());
  ASSERT_EQ(heard.results.size(), 1u);
  EXPECT_EQ(heard.results[0].first, 'a');
  EXPECT_EQ(heard.results[0].second, QVariant(true));

  EXPECT_TRUE(host.closeTop()) << "Back";
  EXPECT_FALSE(host.closeTop()) << "nothing left";
  ASSERT_EQ(heard.results.size(), 2u);
  EXPECT_EQ(heard.results[1].second, std::nullopt) << "Back brings no result";
  EXPECT_FALSE(host.hasSheet());
}

TEST(TvSheetHost, ContentGoesLaterAndAGoingHostClosesWhatIsOpen) {
  Heard heard;
  QPointer<QObject> first = new QObject;
  QPointer<QObject> second = new QObject;
  // Declared outside the block so that the handle can be used after the host is destroyed.
  std::optional<TvSheetHandle> kept;
  {
    TvSheetHost host;
    kept = host.open(kSheet, first, heard.closed('1'));
    host.open(kSheet, second, heard.closed('2'));
    host.dismiss(kept->id());
    EXPECT_TRUE(first) << "deleted later, so the sheet's items never read a deleted object";
    // No event loop runs here, so the queued deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
  }
  // No events are delivered after the block, so the host's destruction alone must have deleted the
  // content of the sheet still open.
  EXPECT_FALSE(second);
  ASSERT_EQ(heard.results.size(), 2u);
  EXPECT_EQ(heard.results[1].first, '2');
  EXPECT_EQ(heard.results[1].second, std::nullopt);
  EXPECT_FALSE(kept->isOpen());
  kept->close(QVariant(1));  // the host is gone: nothing
  EXPECT_EQ(heard.results.size(), 2u);
}

}  // namespace
}  // namespace tarvio::ui
