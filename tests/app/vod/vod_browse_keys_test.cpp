/*
 * Feeds single key strokes to VodBrowseKeys and compares the Outcome it returns: whether the key
 * was handled, which action follows and at which index. The caller passes in the focused index,
 * the number of cells and, for the grid, the columns, while the object carries the timing of a
 * held key from call to call. So the order of calls matters: a press starts a hold, repeats are
 * measured from it and a release ends it.
 */
#include "vod/vod_browse_keys.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarvio::vod {
namespace {

using Action = VodBrowseKeys::Action;
using Outcome = VodBrowseKeys::Outcome;
using ui::KeyPhase;

// The length of a hold comes from the strokes' own times, so the tests set atMs and never have to
// wait.
ui::KeyStroke stroke(int key, KeyPhase phase = KeyPhase::press, std::int64_t atMs = 0) {
  return {key, Qt::NoModifier, phase, atMs, 0};
}

TEST(VodBrowseKeys, GridStepsAndEdgesOfTenCellsInFourColumns) {
  struct Case {
    const char* name;
    int key;
    int focused;
    Outcome expected;
  };
  // Ten cells in four columns fill rows 0-3, 4-7 and 8-9. Down from 5 lands on 5 + 4 = 9, but from
  // 6 it would need cell 10, so the index stays and the key still counts as handled. Right from 3
  // does not wrap to 4.
  const std::vector<Case> cases{
      {"down inside", Qt::Key_Down, 5, {true, Action::move, 9}},
      {"down with no cell below stays", Qt::Key_Down, 6, {true, Action::move, 6}},
      {"right from the last cell stays", Qt::Key_Right, 9, {true, Action::move, 9}},
      {"right at the last column stays", Qt::Key_Right, 3, {true, Action::move, 3}},
      {"left in the first column", Qt::Key_Left, 8, {true, Action::toCategories, 8}},
      {"left inside", Qt::Key_Left, 6, {true, Action::move, 5}},
      {"up in the first row", Qt::Key_Up, 2, {true, Action::toToggle, 2}},
      {"up inside", Qt::Key_Up, 6, {true, Action::move, 2}},
      {"ok opens", Qt::Key_Return, 3, {true, Action::open, 3}},
      {"space opens", Qt::Key_Space, 4, {true, Action::open, 4}},
      {"select opens", Qt::Key_Select, 4, {true, Action::open, 4}},
      {"ok out of range is still handled", Qt::Key_Return, 12, {true, Action::none, 12}},
      {"other keys pass", Qt::Key_A, 3, {false, Action::none, 0}},
      {"back passes on in the movie grid", Qt::Key_Escape, 3, {false, Action::none, 0}},
  };
  for (const auto& c : cases) {
    VodBrowseKeys keys;
    EXPECT_EQ(keys.grid(stroke(c.key), c.focused, 4, 10, {}), c.expected) << c.name;
  }
}

TEST(VodBrowseKeys, ListStepsAndEdges) {
  struct Case {
    const char* name;
    int key;
    int focused;
    Outcome expected;
  };
  // A list has one column, so Left leads out to the categories even from row 6, and Right is left
  // unhandled.
  const std::vector<Case> cases{
      {"down", Qt::Key_Down, 3, {true, Action::move, 4}},
      {"down on the last row stays", Qt::Key_Down, 9, {true, Action::move, 9}},
      {"up on row 0", Qt::Key_Up, 0, {true, Action::toToggle, 0}},
      {"left from any row", Qt::Key_Left, 6, {true, Action::toCategories, 6}},
      {"right passes on", Qt::Key_Right, 6, {false, Action::none, 0}},
      {"ok", Qt::Key_Return, 6, {true, Action::open, 6}},
  };
  for (const auto& c : cases) {
    VodBrowseKeys keys;
    EXPECT_EQ(keys.list(stroke(c.key), c.focused, 10, {}), c.expected) << c.name;
  }
}

TEST(VodBrowseKeys, KeyUpIsIgnoredAndBackAsksTheShellInTheSeriesViews) {
  VodBrowseKeys keys;
  // Acting on the release as well would move or open twice for one tap.
  EXPECT_EQ(keys.grid(stroke(Qt::Key_Down, KeyPhase::release), 1, 4, 10, {}), Outcome{});
  EXPECT_EQ(keys.grid(stroke(Qt::Key_Return, KeyPhase::release), 1, 4, 10, {}), Outcome{});
  // Numpad Enter is not the grid's or the list's.
  const ui::KeyStroke numpad{Qt::Key_Enter, Qt::KeypadModifier, KeyPhase::press, 0, 0};
  EXPECT_EQ(keys.grid(numpad, 1, 4, 10, {}), Outcome{});
  EXPECT_EQ(keys.list(numpad, 1, 10, {}), Outcome{});
  const VodBrowseKeys::Options series{.fastScroll = false, .backStep = true};
  EXPECT_EQ(keys.grid(stroke(Qt::Key_Escape), 1, 4, 10, series).action, Action::back);
  EXPECT_EQ(keys.list(stroke(Qt::Key_Backspace), 1, 10, series).action, Action::back);
  // A repeat of OK opens nothing.
  EXPECT_EQ(keys.grid(stroke(Qt::Key_Return, KeyPhase::repeat, 50), 1, 4, 10, series).action,
            Action::none);
}

TEST(VodBrowseKeys, AHeldKeyStepsByItsHoldWithFastScroll) {
  struct Case {
    const char* name;
    bool fastScroll;
    std::int64_t repeatAt;
    int expected;  // the index after one repeat from 0, four columns, 400 cells
  };
  // The expected index is the repeat's step times four columns: 1 row gives 4, 3 rows give 12, 5
  // rows give 20. With 400 cells no case reaches the last row.
  const std::vector<Case> cases{
      {"under 800 ms", true, 500, 4},
      {"from 800 ms", true, 900, 12},
      {"over 2 s", true, 2100, 20},
      {"over 2 s without fast scroll", false, 2100, 4},
  };
  for (const auto& c : cases) {
    VodBrowseKeys keys;
    const VodBrowseKeys::Options options{.fastScroll = c.fastScroll};
    // The press moves one row and starts the hold at 0 ms. The repeat is given index 0 again, so
    // its result shows its own step, not the sum.
    ASSERT_EQ(keys.grid(stroke(Qt::Key_Down, KeyPhase::press, 0), 0, 4, 400, options).index, 4);
    EXPECT_EQ(
        keys.grid(stroke(Qt::Key_Down, KeyPhase::repeat, c.repeatAt), 0, 4, 400, options).index,
        c.expected)
        << c.name;
  }
  // A new key-down starts the count again.
  VodBrowseKeys keys;
  const VodBrowseKeys::Options fast{.fastScroll = true};
  keys.grid(stroke(Qt::Key_Down, KeyPhase::press, 0), 0, 4, 400, fast);
  // Counted from the first press, the repeat would be 2100 ms in and land on 20; counted from this
  // one it is 100 ms in.
  keys.grid(stroke(Qt::Key_Down, KeyPhase::press, 2000), 0, 4, 400, fast);
  EXPECT_EQ(keys.grid(stroke(Qt::Key_Down, KeyPhase::repeat, 2100), 0, 4, 400, fast).index, 4);
  // A held Left of step 3 from the third column reaches the first and goes on to the rail,
  // the focused index as it was.
  keys.grid(stroke(Qt::Key_Left, KeyPhase::press, 0), 2, 4, 400, fast);
  EXPECT_EQ(keys.grid(stroke(Qt::Key_Left, KeyPhase::repeat, 900), 2, 4, 400, fast),
            (Outcome{true, Action::toCategories, 2}));
  // A repeat after its key's release moves one step again.
  keys.grid(stroke(Qt::Key_Down, KeyPhase::press, 0), 0, 4, 400, fast);
  // Had the hold outlived this release, the repeat would be 2600 ms in and give 20.
  keys.grid(stroke(Qt::Key_Down, KeyPhase::release, 2500), 0, 4, 400, fast);
  EXPECT_EQ(keys.grid(stroke(Qt::Key_Down, KeyPhase::repeat, 2600), 0, 4, 400, fast).index, 4);
}

}  // namespace
}  // namespace tarvio::vod
