/*
 * Drives the timeline sheet through its public interface with a fixed clock: open() builds it,
 * press() sends keys, and the tests read back rows, marks, focus and texts. Its callbacks record
 * replays and closes in the Opened struct instead of acting on a player, so the sheet stays usable
 * after a close and one test can go through several activations. The full guide comes from a
 * GatedGuide, whose answer arrives when release() is called, which lets a test look at the sheet
 * both before and after the load.
 */
#include "live/player_epg_timeline_sheet.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/live/guide_sheet_fixtures.h"

namespace tarvio::live {
namespace {

using data::EpgEntry;
using Entries = std::vector<EpgEntry>;
using Sheet = PlayerEpgTimelineSheet;

using test::GatedGuide;
using test::kNow;
using test::programme;

// Three days by default, so the entries five days back in these tests lie beyond the replay
// window.
data::LiveStream channel(bool archive, std::int64_t days = 3) {
  return test::guideChannel(5, "Canal Arhivă", archive, days);
}

// The sheet is the last member and therefore destroyed first, while the list and the counter its
// callbacks write to still exist.
struct Opened {
  std::vector<EpgEntry> replayed;
  int closes = 0;
  std::unique_ptr<Sheet> sheet;
};

std::unique_ptr<Opened> open(data::LiveStream stream, Entries listings, std::optional<EpgEntry> now,
                             std::optional<EpgEntry> next, Sheet::FullLoader loader = {}) {
  auto o = std::make_unique<Opened>();
  // The callbacks keep this raw pointer, so Opened lives on the heap: its address stays the same
  // when the unique_ptr is returned to the test.
  Opened* raw = o.get();
  o->sheet = std::make_unique<Sheet>(Sheet::Options{
      .stream = stream,
      .catchupStream = stream,
      .listings = std::move(listings),
      .nowPlaying = std::move(now),
      .nextPlaying = std::move(next),
      .fullLoader = std::move(loader),
      .onReplay = [raw](const EpgEntry& e) { raw->replayed.push_back(e); },
      .nowSecs = [] { return kNow; },
  });
  o->sheet->setOnClose([raw] { ++raw->closes; });
  return o;
}

bool press(Sheet& sheet, int key, bool repeat = false) { return sheet.key(key, 0, repeat); }

std::vector<Sheet::Mark> marks(const Sheet& sheet) {
  std::vector<Sheet::Mark> out;
  for (int i = 0; i < static_cast<int>(sheet.timeline().size()); ++i)
    out.push_back(sheet.markOf(i));
  return out;
}

// Five guide rows plus the missing current programme make six. It sorts between -1 and +1 hours,
// at index 3, and the next programme is found from there although no next hint is given.
TEST(PlayerEpgTimelineSheetTest, OpensOnTheProgrammeOnAirWithTheMarksInTheirOrder) {
  // The programme on air is not in the guide: it is still the live row, and focused.
  const Entries guide{programme(-24 * 5, "Prea veche"), programme(-2, "Două"), programme(-1, "Una"),
                      programme(1, "Urmează"), programme(2, "Apoi")};
  auto o = open(channel(true), guide, programme(0, "Acum"), std::nullopt);
  Sheet& sheet = *o->sheet;
  ASSERT_EQ(sheet.timeline().size(), 6u);
  EXPECT_EQ(sheet.focusedIndex(), 3);
  EXPECT_EQ(sheet.timeline()[3].title, "Acum");
  EXPECT_EQ(sheet.nextPlaying()->title, "Urmează");
  // The first row is past but five days old, beyond the three archive days, so it gets the archive
  // mark instead of the replay mark.
  EXPECT_EQ(marks(sheet),
            (std::vector<Sheet::Mark>{Sheet::ArchiveMark, Sheet::ReplayMark, Sheet::ReplayMark,
                                      Sheet::NowMark, Sheet::NextMark, Sheet::NoMark}));
  EXPECT_EQ(sheet.hint(), QStringLiteral("↑ trecut · ↓ urmează · OK replay arhivă"));
  EXPECT_EQ(sheet.title(), QStringLiteral("Canal Arhivă"));
}

// The return value of press() tells whether the sheet took the key. It is true for Left and for
// Down on the last row although nothing moves, and false for Right and a repeated Return.
TEST(PlayerEpgTimelineSheetTest, KeysMoveOneRowActivateByKindAndLeaveTheRestToTheScreen) {
  const Entries guide{programme(-24 * 5, "Prea veche"), programme(-1, "Una"), programme(0, "Acum"),
                      programme(1, "Urmează")};
  auto o = open(channel(true), guide, std::nullopt, std::nullopt);
  Sheet& sheet = *o->sheet;
  ASSERT_EQ(sheet.focusedIndex(), 2);

  EXPECT_TRUE(press(sheet, Qt::Key_Left));
  EXPECT_EQ(sheet.focusedIndex(), 2) << "Left stays";
  EXPECT_FALSE(press(sheet, Qt::Key_Right)) << "Right passes on";
  EXPECT_TRUE(press(sheet, Qt::Key_Down, true));
  EXPECT_EQ(sheet.focusedIndex(), 3) << "one row per repeat";
  EXPECT_TRUE(press(sheet, Qt::Key_Down, true));
  EXPECT_EQ(sheet.focusedIndex(), 3) << "the last row";
  EXPECT_TRUE(press(sheet, Qt::Key_Return));
  EXPECT_TRUE(o->replayed.empty());
  EXPECT_EQ(o->closes, 0) << "a future row does nothing";

  EXPECT_TRUE(press(sheet, Qt::Key_Up));
  EXPECT_FALSE(press(sheet, Qt::Key_Return, true)) << "a repeated Enter is not an activation";
  EXPECT_TRUE(press(sheet, Qt::Key_Enter));
  // Closing is just counted here and the sheet stays in place, so the steps below continue from
  // the live row at index 2.
  EXPECT_EQ(o->closes, 1) << "the live row closes";

  EXPECT_TRUE(press(sheet, Qt::Key_Up));
  EXPECT_TRUE(press(sheet, Qt::Key_Return));
  ASSERT_EQ(o->replayed.size(), 1u);
  EXPECT_EQ(o->replayed[0].title, "Una");
  EXPECT_EQ(o->closes, 1) << "the caller closes after a replay";

  EXPECT_TRUE(press(sheet, Qt::Key_Up));
  // Focus was on row 1, so this second Up already meets the top edge and is still taken.
  EXPECT_TRUE(press(sheet, Qt::Key_Up));
  EXPECT_EQ(sheet.focusedIndex(), 0) << "the first row";
  EXPECT_TRUE(press(sheet, Qt::Key_Return));
  EXPECT_EQ(o->replayed.size(), 1u) << "older than the archive days: no replay";

  EXPECT_TRUE(press(sheet, Qt::Key_Escape));
  EXPECT_EQ(o->closes, 2);
}

TEST(PlayerEpgTimelineSheetTest, WithoutArchiveOnlyTheProgrammesOwnFlagsShowTheBadge) {
  Entries guide{programme(-2, "A"), programme(-1, "B"), programme(0, "Acum"), programme(1, "Next"),
                programme(2, "C")};
  // Flags on the live and next rows too, to show that their own marks win over the archive mark.
  // The last row has no such mark and shows the badge although it lies in the future.
  for (auto& e : guide) e.hasArchive = true;
  guide[1].hasArchive = false;
  auto o = open(channel(false), guide, std::nullopt, std::nullopt);
  EXPECT_EQ(o->sheet->hint(), QStringLiteral("↑ trecut · ↓ urmează"));
  EXPECT_EQ(marks(*o->sheet),
            (std::vector<Sheet::Mark>{Sheet::ArchiveMark, Sheet::NoMark, Sheet::NowMark,
                                      Sheet::NextMark, Sheet::ArchiveMark}));
  EXPECT_TRUE(press(*o->sheet, Qt::Key_Up));
  EXPECT_TRUE(press(*o->sheet, Qt::Key_Return));
  // The focused row has ended, but the channel has no archive, so Return is taken without a
  // replay.
  EXPECT_TRUE(o->replayed.empty());
}

TEST(PlayerEpgTimelineSheetTest, ALongerFullGuideRefocusesTheProgrammeOnAir) {
  GatedGuide full;
  full.answer = {programme(-3, "X"), programme(-2, "Y"), programme(-1, "A"), programme(0, "Acum"),
                 programme(1, "B")};
  auto o = open(channel(true), {programme(-1, "A"), programme(0, "Acum"), programme(1, "B")},
                std::nullopt, std::nullopt, full.loader());
  Sheet& sheet = *o->sheet;
  EXPECT_TRUE(sheet.refreshing());
  EXPECT_FALSE(sheet.loading());
  // Moves away from the live row first; otherwise the jump back after the load could not be told
  // from focus simply staying put.
  press(sheet, Qt::Key_Down);
  ASSERT_EQ(sheet.focusedIndex(), 2);
  int requests = 0;
  // Connected after the key press, so the count covers the refresh alone.
  QObject::connect(&sheet, &Sheet::focusRequested, [&] { ++requests; });
  full.release();
  EXPECT_FALSE(sheet.refreshing());
  ASSERT_EQ(sheet.timeline().size(), 5u);
  // Two earlier rows push "Acum" from index 1 to 3. The focus follows the programme on air,
  // neither the old index 2 nor "B", which was focused.
  EXPECT_EQ(sheet.focusedIndex(), 3);
  EXPECT_EQ(requests, 1);
}

TEST(PlayerEpgTimelineSheetTest, AFailedFullLoadShowsItsErrorOnlyWithNothingToShow) {
  {
    GatedGuide full;
    full.fail = true;
    auto o = open(channel(true), {programme(0, "Acum")}, std::nullopt, std::nullopt, full.loader());
    full.release();
    EXPECT_FALSE(o->sheet->refreshing());
    EXPECT_TRUE(o->sheet->bodyText().isEmpty()) << "the rows stay";
  }
  {
    GatedGuide full;
    full.fail = true;
    auto o = open(channel(true), {}, std::nullopt, std::nullopt, full.loader());
    EXPECT_TRUE(o->sheet->loading());
    EXPECT_TRUE(o->sheet->bodyText().isEmpty()) << "the spinner";
    full.release();
    EXPECT_FALSE(o->sheet->loading());
    EXPECT_FALSE(o->sheet->bodyText().isEmpty());
    // The wording of the error is left open; it just has to differ from the text for a guide that
    // loaded but is empty.
    EXPECT_NE(o->sheet->bodyText(), QStringLiteral("Nicio emisiune în EPG"));
  }
  {
    GatedGuide full;
    auto o = open(channel(true), {}, std::nullopt, std::nullopt, full.loader());
    full.release();
    EXPECT_EQ(o->sheet->bodyText(), QStringLiteral("Nicio emisiune în EPG"));
    EXPECT_TRUE(o->sheet->timeline().empty());
    // With no rows there is nothing to activate, yet the repeat rule holds: a held Return passes
    // on and a fresh press is taken.
    EXPECT_FALSE(press(*o->sheet, Qt::Key_Return, true));
    EXPECT_TRUE(press(*o->sheet, Qt::Key_Return));
  }
  {
    // A result after the sheet is gone is dropped.
    GatedGuide full;
    full.answer = {programme(0, "Acum")};
    auto o = open(channel(true), {}, std::nullopt, std::nullopt, full.loader());
    // Destroys the sheet while its load is still waiting. Opened itself stays alive, and the test
    // passes if release() then runs through without touching the sheet.
    o->sheet.reset();
    full.release();
  }
}

TEST(PlayerEpgTimelineSheetTest, TheScrollCentresARowWithinTheList) {
  // Rows are 72 high. Row 10 starts at 720 and centring it in a view of 360 takes off 144, giving
  // 576. Row 1 would give -72 and is held at 0; row 100 would give 7056 and is held at the limit
  // of 1000.
  EXPECT_DOUBLE_EQ(Sheet::scrollTarget(10, 360, 5000), 10 * 72 - (360 - 72) / 2.0);
  EXPECT_DOUBLE_EQ(Sheet::scrollTarget(1, 360, 5000), 0);
  EXPECT_DOUBLE_EQ(Sheet::scrollTarget(100, 360, 1000), 1000);
}

}  // namespace
}  // namespace tarvio::live
