/*
 * Drives LiveQuickList through fake services and checks its rows, loading state and picker while
 * panel answers are pending, late, failed or too few. load() starts a request that the fetch
 * service parks in `asked`; answer() later fills the oldest one and wakes it, so a test can look
 * at the list before and after an answer. The other services only record row counts or count
 * calls. When a first answer holds fewer than three channels the list asks again with force set,
 * so such a test has to answer twice.
 */
#include "live/live_quick_list.h"

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "playback/controllers/controller_steps.h"
#include "support/coro/wakeup.h"

namespace tarvio::live {
namespace {

using data::LiveStream;

// Ids are the category number times 100 plus the row index: rowsOf("1", 4) gives 100 to 103, so a
// test can name a row by its id. The category has to be numeric, since std::stoi throws otherwise.
std::vector<LiveStream> rowsOf(const std::string& category, int n) {
  std::vector<LiveStream> rows;
  for (int i = 0; i < n; ++i) {
    LiveStream s;
    s.streamId = std::stoi(category) * 100 + i;
    s.categoryId = category;
    s.name = "C" + std::to_string(s.streamId);
    rows.push_back(s);
  }
  return rows;
}

// The panel's answers, released by the test in any order.
struct Answer {
  std::string id;
  bool force = false;
  support::Wakeup due;
  std::vector<LiveStream> rows;
  bool fails = false;
};

class LiveQuickListTest : public ::testing::Test {
 protected:
  LiveQuickListTest() {
    LiveQuickList::Services services;
    services.fetch = [this](std::string id, std::string, bool force) {
      auto answer = std::make_shared<Answer>();
      answer->id = id;
      answer->force = force;
      asked.push_back(answer);
      return answerOf(answer);
    };
    services.hydrate = [this](const auto& rows) { hydrated.push_back(rows.size()); };
    services.refreshInBackground = [this](const auto& rows) { refreshed.push_back(rows.size()); };
    services.applyStreams = [this](const auto& rows) { applied.push_back(rows.size()); };
    services.ensureCategories = [this] { ++categoryLoads; };
    services.changed = [this] { ++changes; };
    list = std::make_unique<LiveQuickList>(std::move(services));
  }

  // Takes the shared pointer by value, so the coroutine's own copy keeps the answer alive after
  // answer() has popped it from the queue.
  static QCoro::Task<std::vector<LiveStream>> answerOf(std::shared_ptr<Answer> answer) {
    co_await answer->due;
    if (answer->fails) throw std::runtime_error("panel down");
    co_return answer->rows;
  }

  // Answers the oldest open request.
  void answer(std::vector<LiveStream> rows, bool fails = false) {
    ASSERT_FALSE(asked.empty());
    std::shared_ptr<Answer> a = asked.front();
    asked.pop_front();
    a->rows = std::move(rows);
    a->fails = fails;
    // Rows and failure flag are set first because the waiting fetch reads them once it resumes.
    // The event loop then runs so that the load has moved on, and a forced request is queued,
    // before the caller looks.
    a->due.notify();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  void load(const std::string& id, bool background) {
    // Not awaited: the load cannot finish until the test calls answer(), so waiting here would
    // never end.
    playback::runDetached(list->load(id, "Live " + id, background));
  }

  std::deque<std::shared_ptr<Answer>> asked;
  std::vector<std::size_t> hydrated, refreshed, applied;
  int categoryLoads = 0;
  int changes = 0;
  // Declared last so that it is destroyed first, while the queue and counters its service
  // callbacks write to still exist.
  std::unique_ptr<LiveQuickList> list;
};

TEST_F(LiveQuickListTest, OpeningAndClosingKeepTheCategoryAndDropTheRest) {
  list->opened("1", "Live 1", rowsOf("1", 2));
  list->setPickerOpen(true);
  list->setPreviewStreamId(101);
  EXPECT_FALSE(list->loading());
  list->opened("", "Search", {});
  EXPECT_EQ(list->categoryId(), "1") << "an empty id keeps the old category";
  EXPECT_TRUE(list->loading()) << "no rows: loading";
  EXPECT_FALSE(list->pickerOpen());
  EXPECT_FALSE(list->previewStreamId());
  list->closed();
  EXPECT_EQ(list->categoryId(), "1");
  EXPECT_TRUE(list->streams().empty());
  EXPECT_FALSE(list->loading());
}

TEST_F(LiveQuickListTest, SelectedRowIsThePreviewElseThePlayingOneElseTheFirst) {
  const auto rows = rowsOf("1", 4);
  EXPECT_EQ(list->selectedIndex({}, 102), 0);
  // The rows are 100 to 103, so id 102 sits at index 2. An unknown id, no id or an empty list all
  // give 0, so 0 alone does not prove that a row exists.
  EXPECT_EQ(list->selectedIndex(rows, 102), 2);
  EXPECT_EQ(list->selectedIndex(rows, 999), 0);
  EXPECT_EQ(list->selectedIndex(rows, std::nullopt), 0);
  list->setPreviewStreamId(103);
  EXPECT_EQ(list->selectedIndex(rows, 102), 3);
}

TEST_F(LiveQuickListTest, ForegroundLoadsByWhatTheListHeld) {
  struct Case {
    const char* name;
    std::string held;  // the category the list shows
    int heldRows;
    std::string loaded;
    bool loadingAtStart;
    bool rowsKeptAtStart;
  };
  const Case cases[] = {
      {"SameCategoryKeepsItsRowsWhileTheyRefresh", "1", 4, "1", false, true},
      {"AnotherCategoryEmptiesAndShowsLoading", "1", 4, "2", true, false},
      {"NothingHeldShowsLoading", "1", 0, "1", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One list serves all the cases, so opened() resets it each time, while hydrated and refreshed
    // keep growing to the three fives expected after the loop.
    list->opened(c.held, "Live " + c.held, rowsOf(c.held, c.heldRows));
    list->setPickerOpen(true);
    list->setPreviewStreamId(c.heldRows ? std::optional<std::int64_t>(100) : std::nullopt);
    load(c.loaded, false);
    EXPECT_EQ(list->loading(), c.loadingAtStart);
    EXPECT_FALSE(list->pickerOpen()) << "every foreground load closes the picker";
    EXPECT_EQ(!list->streams().empty(), c.rowsKeptAtStart);
    EXPECT_EQ(list->previewStreamId().has_value(), c.rowsKeptAtStart);
    EXPECT_EQ(list->categoryId(), c.loaded);
    answer(rowsOf(c.loaded, 5));
    EXPECT_FALSE(list->loading());
    EXPECT_EQ(list->streams().size(), 5u);
    EXPECT_TRUE(asked.empty()) << "five channels are not asked again";
  }
  EXPECT_EQ(hydrated, (std::vector<std::size_t>{5, 5, 5}));
  EXPECT_EQ(refreshed, (std::vector<std::size_t>{5, 5, 5}));
}

TEST_F(LiveQuickListTest, FewerThanThreeChannelsAreFetchedAgainFromThePanel) {
  struct Case {
    const char* name;
    int cached;
    int fresh;
    std::size_t shownAfter;
    bool loadingBetween;
  };
  const Case cases[] = {
      {"NoneCachedThenTwenty", 0, 20, 20, true},
      {"OneCachedShownThenThirty", 1, 30, 30, false},
      {"TwoCachedAndTheForcedAnswerEmptyKeepsThem", 2, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the rows left by the previous case, which had the same category "3"; otherwise the
    // load would keep them and not start out as loading.
    list->closed();
    applied.clear();
    load("3", false);
    answer(rowsOf("3", c.cached));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked.front()->force);
    // With nothing cached there is nothing to show, so loading lasts until the forced answer; one
    // cached row is enough to end it early.
    EXPECT_EQ(list->loading(), c.loadingBetween);
    EXPECT_EQ(list->streams().size(), static_cast<std::size_t>(c.cached));
    answer(rowsOf("3", c.fresh));
    EXPECT_FALSE(list->loading());
    EXPECT_EQ(list->streams().size(), c.shownAfter);
    // Only a forced answer with rows is passed to applyStreams; an empty one is ignored and leaves
    // the cached rows in place.
    EXPECT_EQ(applied.size(), c.fresh ? 1u : 0u);
  }
}

TEST_F(LiveQuickListTest, AFailedLoadEndsLoadingAndKeepsTheRows) {
  list->opened("1", "Live 1", rowsOf("1", 4));
  load("1", false);
  answer({}, true);
  EXPECT_FALSE(list->loading());
  EXPECT_EQ(list->streams().size(), 4u);
  // A failed forced refetch keeps the cached rows shown before it.
  load("2", false);
  // One row is below the limit of three, so a forced request is now open and the next answer()
  // fails that one.
  answer(rowsOf("2", 1));
  answer({}, true);
  EXPECT_FALSE(list->loading());
  EXPECT_EQ(list->streams().size(), 1u);
}

TEST_F(LiveQuickListTest, StaleAnswersAreDropped) {
  // A load whose category is no longer shown writes nothing.
  list->opened("1", "Live 1", {});
  load("1", false);
  load("2", false);
  // Goes to the older request, for category "1", while the list already shows "2"; its six rows
  // must neither appear nor end loading.
  answer(rowsOf("1", 6));
  EXPECT_TRUE(list->streams().empty());
  EXPECT_TRUE(list->loading());
  answer(rowsOf("2", 7));
  EXPECT_EQ(list->streams().size(), 7u);
  EXPECT_EQ(list->streams().front().categoryId, "2");
  // A later foreground load of the same category drops the earlier one.
  list->closed();
  load("2", false);
  load("2", false);
  // Both requests are for "2", so comparing categories cannot tell them apart; the list has to
  // know which load is the latest.
  answer(rowsOf("2", 3));
  EXPECT_TRUE(list->loading()) << "the older answer ended nothing";
  answer(rowsOf("2", 4));
  EXPECT_FALSE(list->loading());
  EXPECT_EQ(list->streams().size(), 4u);
  // The list's end drops what was in flight.
  load("5", false);
  // The load is still suspended when its list goes away. Once woken it must return without using
  // the list, so there is no state left to check.
  list.reset();
  answer(rowsOf("5", 4));
}

TEST_F(LiveQuickListTest, BackgroundLoadsFillTheRowsWithoutTouchingLoadingOrThePicker) {
  list->opened("1", "Live 1", rowsOf("1", 4));
  list->setPickerOpen(true);
  // Opening the list and the picker may already have reported changes, so the check compares
  // against the count from here.
  const int before = changes;
  load("2", true);
  EXPECT_EQ(changes, before) << "no rebuild before the answer";
  EXPECT_TRUE(list->pickerOpen());
  EXPECT_EQ(list->categoryId(), "2");
  EXPECT_EQ(categoryLoads, 1) << "the picker's categories are asked for";
  // A background load also refetches when it gets one row; the empty forced answer that follows
  // keeps that row.
  answer(rowsOf("2", 1));
  answer({});
  EXPECT_FALSE(list->loading());
  EXPECT_TRUE(list->pickerOpen());
  EXPECT_EQ(list->streams().size(), 1u);
}

TEST_F(LiveQuickListTest, ThePlayersReadinessCountsOnlyWhenItChanges) {
  // Before any report the player counts as not ready, so a first false is no change.
  EXPECT_FALSE(list->notePlayerReady(false));
  EXPECT_TRUE(list->notePlayerReady(true));
  EXPECT_FALSE(list->notePlayerReady(true));
  list->opened("1", "Live 1", {});
  EXPECT_TRUE(list->notePlayerReady(true)) << "opening forgets it";
}

}  // namespace
}  // namespace tarvio::live
