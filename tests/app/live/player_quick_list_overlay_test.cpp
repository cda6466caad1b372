/*
 * Checks the in-player channel list: which row or category holds the focus, what each row shows,
 * how keys are answered and how new inputs move the focus. The fixture builds the overlay with a
 * fixed clock and with callbacks that write what the owner hears into one list of strings. Work
 * the overlay puts off until after a frame is queued in the fixture and runs only when a test
 * calls drawFrame, so each test controls what happens before and after a frame.
 */
#include "live/player_quick_list_overlay.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "catalogue/live_channel_group_service.h"

namespace tarvio::live {
namespace {

using data::LiveStream;
using Overlay = PlayerQuickListOverlay;

LiveStream channelRow(std::int64_t id, std::int64_t num, std::string icon = "") {
  LiveStream s;
  s.streamId = id;
  s.num = num;
  s.name = "Canal " + std::to_string(id);
  s.streamIcon = std::move(icon);
  return s;
}

data::LiveCategory category(std::string id, std::int64_t count = 0) {
  data::LiveCategory c;
  c.categoryId = id;
  c.categoryName = "Cat " + id;
  c.channelCount = count;
  return c;
}

// Row i gets label i, stream id 500 + i and number i + 1, all different, so a test can tell which
// of them is shown. The chosen category is the second of three, index 1, and its count is 0.
Overlay::Inputs inputsOf(int rows, int current, bool withStreams = true) {
  Overlay::Inputs in;
  std::vector<LiveStream> streams;
  for (int i = 0; i < rows; ++i) {
    in.itemLabels.push_back(QString::number(i));
    streams.push_back(channelRow(500 + i, i + 1));
  }
  if (withStreams) in.streams = streams;
  in.currentIndex = current;
  in.categories = {category("1", 12), category("2"), category("3", 4)};
  in.categoryId = "2";
  in.categoryName = "Cat 2";
  return in;
}

// The inputs share their channels: a change gives them a new list.
void editStreams(Overlay::Inputs& in, const std::function<void(std::vector<LiveStream>&)>& edit) {
  // The inputs must hold streams. A copy is edited and put back as a new list, so other inputs
  // that share the old one don't change.
  std::vector<LiveStream> streams = *in.streams;
  edit(streams);
  in.streams = std::move(streams);
}

// What the owner heard, and the frames the list waits for, drawn by hand.
class PlayerQuickListOverlayTest : public ::testing::Test {
 protected:
  std::unique_ptr<Overlay> make(Overlay::Inputs inputs, bool guide = true) {
    Overlay::Options options;
    options.inputs = std::move(inputs);
    options.groups = std::make_shared<catalogue::LiveChannelGroupService>();
    options.onSelected = [this](int i) { heard.push_back("select " + std::to_string(i)); };
    options.onClose = [this] { heard.push_back("close"); };
    if (guide)
      options.onShowGuide = [this](int i) { heard.push_back("guide " + std::to_string(i)); };
    options.onCategoryBarPressed = [this] { heard.push_back("bar"); };
    options.onCategoryChosen = [this](const data::LiveCategory& c) {
      heard.push_back("category " + c.categoryId);
    };
    options.onCategoryPickerClose = [this] { heard.push_back("pickerClose"); };
    // A fixed time gives the same programme progress on every run; the test's programme entries
    // are placed around this second.
    options.nowSecs = [] { return std::int64_t{1'709'323'200}; };
    options.afterFrame = [this](std::function<void()> f) { frames.push_back(std::move(f)); };
    return std::make_unique<Overlay>(std::move(options));
  }
  void drawFrame() {
    // The due callbacks are moved out before they run, so one that queues more work adds it for
    // the next frame and doesn't disturb this loop. The clear brings the moved-from vector to a
    // known empty state.
    auto due = std::move(frames);
    frames.clear();
    for (auto& f : due) f();
  }

  std::vector<std::string> heard;
  std::vector<std::function<void()>> frames;
};

TEST_F(PlayerQuickListOverlayTest, TheFocusedRowStartsOnTheCurrentIndexClamped) {
  struct Case {
    int rows, current, focused;
  };
  // An index past the end goes to the last row, 9 of 5 rows giving 4, and a negative one to 0.
  // With no rows the result is 0 as well, though no row 0 exists.
  for (const Case c : {Case{5, 2, 2}, Case{5, 9, 4}, Case{5, -3, 0}, Case{0, 3, 0}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, current " + std::to_string(c.current));
    auto list = make(inputsOf(c.rows, c.current));
    EXPECT_EQ(list->focusedIndex(), c.focused);
    EXPECT_EQ(list->focusedCategoryIndex(), 1) << "the category of the id";
  }
  // No rows: Up goes to the bar, Down and OK have nothing to act on.
  auto empty = make(inputsOf(0, 0));
  EXPECT_TRUE(empty->emptyShown());
  // Both keys count as handled although the owner hears nothing.
  EXPECT_TRUE(empty->channelKey(Qt::Key_Down, 0, false, false));
  EXPECT_TRUE(empty->channelKey(Qt::Key_Return, 0, false, false));
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(empty->channelKey(Qt::Key_Up, 0, false, false));
  EXPECT_TRUE(empty->categoryBarFocused());
}

TEST_F(PlayerQuickListOverlayTest, RichRowsOnlyWhenEveryLabelHasItsChannel) {
  struct Case {
    const char* name;
    int extraStreams;
    bool rich;
  };
  for (const Case c :
       {Case{"Equal", 0, true}, Case{"OneMore", 1, false}, Case{"OneLess", -1, false}}) {
    SCOPED_TRACE(c.name);
    Overlay::Inputs in = inputsOf(3, 0);
    editStreams(in, [&](std::vector<LiveStream>& streams) {
      if (c.extraStreams > 0) streams.push_back(channelRow(900, 9));
      if (c.extraStreams < 0) streams.pop_back();
    });
    auto list = make(in);
    EXPECT_EQ(list->rich(), c.rich);
    // One channel too many or too few makes the whole list plain: in OneLess, row 1 still has its
    // own channel and loses the rich look all the same.
    EXPECT_EQ(list->rows()[1].rich, c.rich);
    EXPECT_EQ(list->rows()[1].label, "1");
    EXPECT_EQ(list->rows()[1].logo, "") << "no logo on a plain row";
  }
}

TEST_F(PlayerQuickListOverlayTest, ChannelRowsShowNumberLogoProgrammeAndMarks) {
  Overlay::Inputs in = inputsOf(4, 1);
  editStreams(in, [](std::vector<LiveStream>& streams) {
    // The blanks around this address must be trimmed from the logo, and the number 0 makes the
    // title fall back to the position.
    streams[0] = channelRow(500, 0, "  https://logos.test/a.png ");
    streams[1] = channelRow(501, 7, "file:///etc/passwd");
    streams[2].streamIcon = "http://logos.test/c.png";
  });
  data::EpgEntry onAir;
  onAir.title = "Știri";
  onAir.startTimestamp = 1'709'323'200 - 600;
  onAir.stopTimestamp = 1'709'323'200 + 1200;
  data::EpgEntry justBegun = onAir;
  // Ten of 1210 seconds is a progress of about 0.008, within the 0.02 that shows no bar.
  justBegun.startTimestamp = 1'709'323'200 - 10;
  data::EpgEntry untitled = onAir;
  untitled.title.clear();
  in.epgByStreamId = {{500, onAir}, {501, justBegun}, {502, untitled}};
  // The preview is matched by stream id, so 502 marks row 2, while the current row is given by its
  // index, 1. The two marks can therefore fall on different rows.
  in.previewStreamId = 502;
  auto list = make(in);
  const auto& rows = list->rows();
  EXPECT_EQ(rows[0].title, "1. Canal 500") << "num 0: the position plus one";
  EXPECT_EQ(rows[1].title, "7. Canal 501");
  EXPECT_EQ(rows[0].logo, "https://logos.test/a.png");
  EXPECT_EQ(rows[1].logo, "") << "a file: logo shows the TV icon";
  EXPECT_EQ(rows[2].logo, "http://logos.test/c.png");
  EXPECT_EQ(rows[0].programme, "Știri");
  EXPECT_NEAR(rows[0].progress, 600.0 / 1800, 1e-6);
  EXPECT_EQ(rows[1].progress, 0) << "a progress of 0.02 or less shows no bar";
  EXPECT_EQ(rows[2].programme, "\u2014");
  EXPECT_EQ(rows[3].programme, "\u2014") << "no programme";
  EXPECT_TRUE(rows[1].current);
  EXPECT_TRUE(rows[2].previewing);
  EXPECT_FALSE(rows[1].previewing);
}

TEST_F(PlayerQuickListOverlayTest, TheBarTheHintAndTheBody) {
  Overlay::Inputs in = inputsOf(0, 0);
  in.categoryName.clear();
  // With no rows, loading decides between the spinner and the empty text.
  in.isLoading = true;
  auto list = make(in);
  EXPECT_EQ(list->barTitle(), "Categorie");
  EXPECT_EQ(list->barCount(), "");
  EXPECT_TRUE(list->spinnerShown());
  EXPECT_FALSE(list->emptyShown());
  EXPECT_EQ(list->hint(), "OK — previzualizează · OK din nou — fullscreen · ↑ categorie");
  in = inputsOf(3, 0);
  in.hintText = QStringLiteral("Own hint");
  list->setInputs(in);
  EXPECT_EQ(list->barTitle(), "Cat 2");
  EXPECT_EQ(list->barCount(), "3 canale");
  EXPECT_EQ(list->hint(), "Own hint");
  in.categoryPickerOpen = true;
  list->setInputs(in);
  // The open picker's hint wins over the owner's own hintText, which is still set here.
  EXPECT_EQ(list->hint(), "OK — categorie · Back — înapoi la canale");
  EXPECT_EQ(list->categoryRows()[0].count, "12");
  EXPECT_EQ(list->categoryRows()[1].count, "");
  EXPECT_TRUE(list->categoryRows()[1].current);
}

// Each key on each part: what the owner hears, whether the key is handled, where focus goes.
TEST_F(PlayerQuickListOverlayTest, KeyTables) {
  enum Part { RowList, Bar, CategoryRow, Panel };
  struct Case {
    const char* name;
    Part part;
    int start;  // the focused row or category
    bool picker;
    int key;
    bool release, repeat;
    bool handled;
    std::vector<std::string> heard;
    int focusedAfter;  // the row, or the category on a category row; -1: the bar
  };
  // Back acts on press, and its release is swallowed on every part; on a row, OK acts only on a
  // first press. A case name that ends in Left marks a key returned as unhandled. The parts differ
  // in places: Down is swallowed on the last channel row but left on the last category, and Back
  // on the bar closes everything even with the picker open, whereas on a category or the panel it
  // then closes only the picker.
  const Case cases[] = {
      {"RowBackCloses", RowList, 2, false, Qt::Key_Escape, false, false, true, {"close"}, 2},
      {"RowBackRepeatCloses", RowList, 2, false, Qt::Key_Back, false, true, true, {"close"}, 2},
      {"RowBackUpSwallowed", RowList, 2, false, Qt::Key_Escape, true, false, true, {}, 2},
      {"RowOkUpLeft", RowList, 2, false, Qt::Key_Return, true, false, false, {}, 2},
      {"RowUp", RowList, 2, false, Qt::Key_Up, false, false, true, {}, 1},
      {"RowUpOnFirstToBar", RowList, 0, false, Qt::Key_Up, false, false, true, {}, -1},
      {"RowDown", RowList, 2, false, Qt::Key_Down, false, true, true, {}, 3},
      {"RowDownOnLastSwallowed", RowList, 4, false, Qt::Key_Down, false, false, true, {}, 4},
      {"RowRightGuide", RowList, 3, false, Qt::Key_Right, false, false, true, {"guide 3"}, 3},
      {"RowLeftCloses", RowList, 3, false, Qt::Key_Left, false, false, true, {"close"}, 3},
      {"RowOkSelects", RowList, 3, false, Qt::Key_Return, false, false, true, {"select 3"}, 3},
      {"RowOkRepeatLeft", RowList, 3, false, Qt::Key_Enter, false, true, false, {}, 3},
      {"RowOtherLeft", RowList, 3, false, Qt::Key_A, false, false, false, {}, 3},
      {"BarBackClosesAll", Bar, 2, true, Qt::Key_Escape, false, false, true, {"close"}, -1},
      {"BarBackUpSwallowed", Bar, 2, false, Qt::Key_Escape, true, false, true, {}, -1},
      {"BarLeftCloses", Bar, 2, false, Qt::Key_Left, false, false, true, {"close"}, -1},
      {"BarDownBackToTheRow", Bar, 2, false, Qt::Key_Down, false, false, true, {}, 2},
      {"BarOkOpensPicker", Bar, 2, false, Qt::Key_Return, false, false, true, {"bar"}, -1},
      {"BarOkRepeatLeft", Bar, 2, false, Qt::Key_Return, false, true, false, {}, -1},
      {"BarUpLeft", Bar, 2, false, Qt::Key_Up, false, false, false, {}, -1},
      {"BarRightLeft", Bar, 2, false, Qt::Key_Right, false, false, false, {}, -1},
      {"CatBack", CategoryRow, 1, true, Qt::Key_Escape, false, false, true, {"pickerClose"}, -1},
      {"CategoryBackUpSwallowed", CategoryRow, 1, true, Qt::Key_Escape, true, false, true, {}, 1},
      {"CategoryUp", CategoryRow, 1, true, Qt::Key_Up, false, false, true, {}, 0},
      {"CategoryUpOnFirstToBar", CategoryRow, 0, true, Qt::Key_Up, false, false, true, {}, -1},
      {"CategoryDown", CategoryRow, 1, true, Qt::Key_Down, false, false, true, {}, 2},
      {"CategoryDownOnLastLeft", CategoryRow, 2, true, Qt::Key_Down, false, false, false, {}, 2},
      {"CatOkChooses", CategoryRow, 2, true, Qt::Key_Return, false, false, true, {"category 3"}, 2},
      {"PanelBackPicker", Panel, 2, true, Qt::Key_Escape, false, false, true, {"pickerClose"}, 2},
      {"PanelBackCloses", Panel, 2, false, Qt::Key_Escape, false, false, true, {"close"}, 2},
      {"PanelBackUpSwallowed", Panel, 2, false, Qt::Key_Escape, true, false, true, {}, 2},
      {"PanelOtherLeft", Panel, 2, false, Qt::Key_Down, false, false, false, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    // Bar cases also start from channel row 2, which is the row that Down on the bar has to come
    // back to.
    Overlay::Inputs in = inputsOf(5, c.part == RowList || c.part == Panel ? c.start : 2);
    in.categoryPickerOpen = c.picker;
    auto list = make(in);
    if (c.part == Bar) list->focusCategoryBar();
    if (c.part == CategoryRow) list->focusCategory(c.start);
    // Runs the focus work queued at creation, so that it can't move the focus after the key.
    drawFrame();
    QSignalSpy focus(list.get(), &Overlay::focusRequested);
    bool handled = false;
    switch (c.part) {
      case RowList:
        handled = list->channelKey(c.key, 0, c.release, c.repeat);
        break;
      case Bar:
        handled = list->categoryBarKey(c.key, 0, c.release, c.repeat);
        break;
      case CategoryRow:
        handled = list->categoryKey(c.key, 0, c.release, c.repeat);
        break;
      case Panel:
        handled = list->panelKey(c.key, 0, c.release, c.repeat);
        break;
    }
    // A key may only queue its focus change, so the positions are read after one more frame.
    drawFrame();
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(heard, c.heard);
    // Back on a category ends on the bar although the inputs still have the picker open: the owner
    // here only records the call and sends no new inputs.
    if (c.focusedAfter < 0) {
      EXPECT_TRUE(list->categoryBarFocused());
    } else if (c.part == CategoryRow) {
      EXPECT_EQ(list->focusedCategoryIndex(), c.focusedAfter);
      EXPECT_FALSE(list->categoryBarFocused());
    } else {
      EXPECT_EQ(list->focusedIndex(), c.focusedAfter);
      EXPECT_FALSE(list->categoryBarFocused());
    }
  }
  // Without a guide, Right is the player's.
  auto plain = make(inputsOf(3, 0), false);
  EXPECT_FALSE(plain->channelKey(Qt::Key_Right, 0, false, false));
}

TEST_F(PlayerQuickListOverlayTest, AnUnknownCategoryOpensThePickerOnTheFirstMarkingNone) {
  Overlay::Inputs in = inputsOf(3, 0);
  in.categoryId = "77";
  auto list = make(in);
  // The spy is made after the first frame, so the counts below hold only what opening and closing
  // the picker asked for.
  drawFrame();
  QSignalSpy focus(list.get(), &Overlay::focusRequested);
  in.categoryPickerOpen = true;
  list->setInputs(in);
  drawFrame();
  EXPECT_EQ(list->focusedCategoryIndex(), 0);
  for (const auto& row : list->categoryRows()) EXPECT_FALSE(row.current);
  ASSERT_EQ(focus.count(), 1);
  EXPECT_EQ(focus.at(0).at(0).toInt(), Overlay::Category);
  in.categoryPickerOpen = false;
  list->setInputs(in);
  drawFrame();
  ASSERT_EQ(focus.count(), 2);
  EXPECT_EQ(focus.at(1).at(0).toInt(), Overlay::Rows) << "the closed picker gives the rows focus";
}

TEST_F(PlayerQuickListOverlayTest, RebuildsMoveTheFocusByWhatChanged) {
  auto list = make(inputsOf(5, 1));
  // The spy has to exist before the first frame, which is when the claim is sent.
  QSignalSpy claim(list.get(), &Overlay::claimRequested);
  drawFrame();
  EXPECT_EQ(claim.count(), 1) << "the list claims the focus after its first frame";
  list->focusChannel(3);
  drawFrame();
  QSignalSpy scroll(list.get(), &Overlay::scrollRequested);
  QSignalSpy focus(list.get(), &Overlay::focusRequested);
  // Same category and count, another current row: the focus follows at once.
  list->setInputs(inputsOf(5, 2));
  // Read before any frame is drawn: the focus goes from 3 to 2 because the current index changed
  // from 1 to 2, wherever the viewer had moved.
  EXPECT_EQ(list->focusedIndex(), 2);
  EXPECT_EQ(scroll.count(), 1);
  // The same current row again: the viewer's focus stays.
  list->focusChannel(4);
  drawFrame();
  Overlay::Inputs same = inputsOf(5, 2);
  same.isLoading = true;
  // The loading flag differs, yet the current index is 2 as before, so row 4 keeps the focus.
  list->setInputs(same);
  EXPECT_EQ(list->focusedIndex(), 4);
  // Another row count: the current row, and the rows take focus after the frame.
  focus.clear();
  list->setInputs(inputsOf(8, 9));
  // Index 9 is clamped to 7, the last of eight rows. The index changes at once, but the request
  // for focus waits for the frame.
  EXPECT_EQ(list->focusedIndex(), 7);
  EXPECT_EQ(focus.count(), 0);
  drawFrame();
  ASSERT_EQ(focus.count(), 1);
  EXPECT_EQ(focus.at(0).at(0).toInt(), Overlay::Rows);
  // A lost focus is claimed again after the next frame.
  claim.clear();
  list->panelFocusLost();
  EXPECT_EQ(claim.count(), 0);
  drawFrame();
  EXPECT_EQ(claim.count(), 1);
}

TEST_F(PlayerQuickListOverlayTest, ScrollTargetKeepsTheRowBelowTheTop) {
  // Rows are 88 apart and the target leaves 120 above the row: row 1 gives 88 - 120 = -32 and is
  // raised to 0, row 10 gives 760, and row 100 gives 8680 and is cut to 1000. A maximum below zero
  // still gives 0, so the lower bound wins.
  EXPECT_EQ(Overlay::scrollTarget(0, 5000), 0);
  EXPECT_EQ(Overlay::scrollTarget(1, 5000), 0);
  EXPECT_EQ(Overlay::scrollTarget(10, 5000), 10 * 88 - 120);
  EXPECT_EQ(Overlay::scrollTarget(100, 1000), 1000);
  EXPECT_EQ(Overlay::scrollTarget(10, -5), 0);
}

}  // namespace
}  // namespace tarvio::live
