/*
 * Checks the programme list that opens over the player: which rows carry a badge or chip, which
 * can be replayed, how keys and clicks act and when focus is requested. open() builds a panel
 * whose callbacks write into an Opened record, with the time fixed at kNow and its frame callbacks
 * queued until runFrame(). The tests then drive the panel through key(), press() and setInputs()
 * and compare its state with the counts in the record. Several of them share kGuide, where row 3
 * is on air.
 */
#include "live/player_archive_epg_overlay.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/live/guide_sheet_fixtures.h"

namespace tarvio::live {
namespace {

using data::EpgEntry;
using Entries = std::vector<EpgEntry>;
using Panel = PlayerArchiveEpgOverlay;

using test::kNow;
using test::programme;

// days is the length of the archive; the default of 3 leaves the first row of kGuide out of reach.
data::LiveStream stream(bool archive, std::int64_t days = 3) {
  return test::guideChannel(5, "Canal Arhivă", archive, days);
}

EpgEntry flagged(EpgEntry e) {
  e.hasArchive = true;
  return e;
}

// The panel with its callbacks counted and its frames run by hand.
struct Opened {
  std::vector<EpgEntry> replayed;
  int closes = 0;
  std::deque<std::function<void()>> frames;
  // Declared last and so destroyed first, while the fields its callbacks write to still exist.
  std::unique_ptr<Panel> panel;

  // Swaps the queue out first, so a callback queued while this frame runs waits for the next
  // runFrame(). That keeps frames apart, which the test of the first focus depends on, and the
  // deque does not grow under the loop.
  void runFrame() {
    std::deque<std::function<void()>> due;
    due.swap(frames);
    for (auto& f : due) f();
  }
};

Panel::Inputs inputs(data::LiveStream channel, data::LiveStream archive, Entries listings,
                     std::optional<EpgEntry> now, std::optional<EpgEntry> next,
                     bool channelHasArchive) {
  Panel::Inputs in;
  in.channel = std::move(channel);
  in.archiveStream = std::move(archive);
  in.nowProgramme = std::move(now);
  in.nextProgramme = std::move(next);
  in.listings = std::move(listings);
  // Given apart from the flags on the two streams, so a case can set them against each other.
  in.channelHasArchive = channelHasArchive;
  return in;
}

// The callbacks capture the raw address of the record, so it lives on the heap and keeps that
// address when the unique_ptr is returned. With withReplay false, onReplay is left unset.
std::unique_ptr<Opened> open(Panel::Inputs in, bool withReplay = true) {
  auto o = std::make_unique<Opened>();
  Opened* raw = o.get();
  Panel::Options options;
  options.inputs = std::move(in);
  options.onClose = [raw] { ++raw->closes; };
  options.nowSecs = [] { return kNow; };
  options.afterFrame = [raw](std::function<void()> f) { raw->frames.push_back(std::move(f)); };
  if (withReplay) options.onReplay = [raw](const EpgEntry& e) { raw->replayed.push_back(e); };
  o->panel = std::make_unique<Panel>(std::move(options));
  return o;
}

std::vector<Panel::Trailing> trailings(const Panel& panel) {
  std::vector<Panel::Trailing> out;
  for (int i = 0; i < static_cast<int>(panel.timeline().size()); ++i)
    out.push_back(panel.trailingFor(i));
  return out;
}

std::vector<bool> replayable(const Panel& panel) {
  std::vector<bool> out;
  for (int i = 0; i < static_cast<int>(panel.timeline().size()); ++i)
    out.push_back(panel.canReplay(i));
  return out;
}

// Past, on air, next and later; one past and one later programme carry their own archive flag.
const Entries kGuide{programme(-24 * 5, "Prea veche"),
                     flagged(programme(-2, "Două")),
                     programme(-1, "Una"),
                     programme(0, "Acum"),
                     programme(1, "Urmează"),
                     flagged(programme(2, "Apoi"))};

TEST(PlayerArchiveEpgOverlayTest, HintsBadgesAndReplaysFollowTheArchiveFlags) {
  using T = Panel::Trailing;
  struct Case {
    const char* name;
    bool listArchive, archiveStreamArchive, channelHasArchive;
    std::int64_t days;
    const char* hint;
    std::vector<T> trailing;
    std::vector<bool> replayable;
  };
  // Hint and badges follow channelHasArchive, but replay is refused when the archive stream's own
  // flag is off: in the last case the past rows are badged and none replays. Row 0 of the second
  // case is badged too, yet lies beyond the three days. With no flag on the channel, just the rows
  // with a flag of their own, 1 and 5, are badged. A days value of 0 shows as 7 in the hint.
  const Case cases[] = {
      {"NoFlagAnywhere",
       false,
       false,
       false,
       3,
       "EPG · ↑ trecut · ↓ urmează",
       {T::NoTrailing, T::ArchiveBadge, T::NoTrailing, T::NowChip, T::NextChip, T::ArchiveBadge},
       {false, false, false, false, false, false}},
      {"ArchiveStreamWithinThreeDays",
       false,
       true,
       true,
       3,
       "EPG · ↑ arhivă · ↓ urmează · OK replay · 3 zile",
       {T::ArchiveBadge, T::ArchiveBadge, T::ArchiveBadge, T::NowChip, T::NextChip,
        T::ArchiveBadge},
       {false, true, true, false, false, false}},
      {"OnlyTheListSaysArchiveDaysDefaultToSeven",
       false,
       false,
       true,
       0,
       "EPG · ↑ arhivă · ↓ urmează · OK replay · 7 zile",
       {T::ArchiveBadge, T::ArchiveBadge, T::ArchiveBadge, T::NowChip, T::NextChip,
        T::ArchiveBadge},
       {false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto o =
        open(inputs(stream(c.listArchive, c.days), stream(c.archiveStreamArchive, c.days), kGuide,
                    programme(0, "Acum"), programme(1, "Urmează"), c.channelHasArchive));
    Panel& panel = *o->panel;
    ASSERT_EQ(panel.timeline().size(), kGuide.size());
    EXPECT_EQ(panel.hint(), QString::fromUtf8(c.hint));
    EXPECT_EQ(panel.title(), QStringLiteral("Canal Arhivă"));
    EXPECT_EQ(panel.currentProgramIndex(), 3);
    EXPECT_EQ(panel.focusedIndex(), 3);
    EXPECT_EQ(trailings(panel), c.trailing);
    EXPECT_EQ(replayable(panel), c.replayable);
    // Fatal, because the fixed indexes below would read past the end of a shorter list.
    ASSERT_EQ(panel.rows().size(), kGuide.size());
    EXPECT_EQ(panel.rows()[3].kind, Panel::Live);
    EXPECT_EQ(panel.rows()[4].kind, Panel::Future);
    EXPECT_EQ(panel.rows()[0].kind, Panel::Past);
    EXPECT_EQ(panel.rows()[1].subtitle, QStringLiteral("1h"));
  }
}

// The archive is on in all the inputs here, so the missing callback alone turns replay off.
TEST(PlayerArchiveEpgOverlayTest, WithoutAReplayCallbackNothingIsReplayable) {
  auto o = open(
      inputs(stream(true), stream(true), kGuide, programme(0, "Acum"), std::nullopt, true), false);
  EXPECT_EQ(replayable(*o->panel), std::vector<bool>(kGuide.size(), false));
  EXPECT_EQ(o->panel->trailingFor(4), Panel::NoTrailing) << "no next programme given: no chip";
}

// A row without times sorts first and counts as future: never replayed, badged only as a row
// before the one on air with the archive on (or by its own flag), unless it is the next one.
TEST(PlayerArchiveEpgOverlayTest, AFutureRowBeforeTheOneOnAirIsNeverReplayed) {
  EpgEntry untimed;
  untimed.title = "Fără oră";
  struct Case {
    const char* name;
    // archive goes to both streams and to channelHasArchive, ownFlag to the row's hasArchive, and
    // isNext passes the same row as the next programme.
    bool archive;
    bool ownFlag;
    bool isNext;
    Panel::Trailing trailing;
  };
  // The last case has both reasons for an archive badge and still gets the next chip, so the chip
  // takes precedence.
  const Case cases[] = {
      {"ArchiveOn", true, false, false, Panel::ArchiveBadge},
      {"ArchiveOffOwnFlag", false, true, false, Panel::ArchiveBadge},
      {"ArchiveOffNoFlag", false, false, false, Panel::NoTrailing},
      {"TheNextProgramme", true, true, true, Panel::NextChip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EpgEntry row = untimed;
    row.hasArchive = c.ownFlag;
    const Entries guide{row, programme(-1, "Una"), programme(0, "Acum")};
    auto o = open(inputs(stream(c.archive), stream(c.archive), guide, programme(0, "Acum"),
                         c.isNext ? std::optional<EpgEntry>(row) : std::nullopt, c.archive));
    Panel& panel = *o->panel;
    ASSERT_EQ(panel.timeline().size(), 3u);
    ASSERT_EQ(panel.kindAt(0), PlayerEpgRowKind::future);
    EXPECT_EQ(panel.currentProgramIndex(), 2);
    EXPECT_EQ(panel.trailingFor(0), c.trailing);
    EXPECT_FALSE(panel.canReplay(0));
    // Focus starts on row 2, the one on air, so two steps up reach the untimed row at 0.
    panel.key(Qt::Key_Up, 0, false);
    panel.key(Qt::Key_Up, 0, false);
    ASSERT_EQ(panel.focusedIndex(), 0);
    // OK is reported as handled although it does nothing here, so the key is not left to others.
    EXPECT_TRUE(panel.key(Qt::Key_Return, 0, false));
    EXPECT_TRUE(o->replayed.empty());
    EXPECT_EQ(o->closes, 0);
  }
}

TEST(PlayerArchiveEpgOverlayTest, KeysForPressAndRepeat) {
  // One key and the state expected right after it. closesAfter and replayedAfter count from the
  // opening of the panel, not from the step before, so a step without effect repeats the earlier
  // values.
  struct Step {
    int key;
    bool repeat;
    bool handled;
    int focusAfter;
    int closesAfter;
    std::vector<std::string> replayedAfter;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The guide's rows: 0 beyond the three days, 1 and 2 replayable, 3 on air, 4 and 5 later.
  const Case cases[] = {
      {"OkOnTheLiveRowCloses", {{Qt::Key_Return, false, true, 3, 1, {}}}},
      {"OkOnAFutureRowDoesNothing",
       {{Qt::Key_Down, false, true, 4, 0, {}}, {Qt::Key_Enter, false, true, 4, 0, {}}}},
      {"OkOnAPastRowReplaysIt",
       {{Qt::Key_Up, true, true, 2, 0, {}}, {Qt::Key_Select, false, true, 2, 0, {"Una"}}}},
      {"OkRepeatedIsLeftToOthers",
       {{Qt::Key_Up, false, true, 2, 0, {}}, {Qt::Key_Return, true, false, 2, 0, {}}}},
      {"OkBeyondTheArchiveDaysDoesNothing",
       {{Qt::Key_Up, false, true, 2, 0, {}},
        {Qt::Key_Up, false, true, 1, 0, {}},
        {Qt::Key_Up, false, true, 0, 0, {}},
        {Qt::Key_Return, false, true, 0, 0, {}}}},
      {"UpAtTheTopIsConsumed",
       {{Qt::Key_Up, false, true, 2, 0, {}},
        {Qt::Key_Up, false, true, 1, 0, {}},
        {Qt::Key_Up, false, true, 0, 0, {}},
        {Qt::Key_Up, true, true, 0, 0, {}}}},
      {"DownAtTheBottomIsConsumed",
       {{Qt::Key_Down, false, true, 4, 0, {}},
        {Qt::Key_Down, true, true, 5, 0, {}},
        {Qt::Key_Down, true, true, 5, 0, {}}}},
      {"LeftStaysInThePanel", {{Qt::Key_Left, false, true, 3, 0, {}}}},
      {"RightCloses", {{Qt::Key_Right, false, true, 3, 1, {}}}},
      {"EscapeCloses", {{Qt::Key_Escape, false, true, 3, 1, {}}}},
      {"BackCloses", {{Qt::Key_Back, true, true, 3, 1, {}}}},
      {"OtherKeysAreLeft",
       {{Qt::Key_A, false, false, 3, 0, {}}, {Qt::Key_5, false, false, 3, 0, {}}}},
  };
  // Each case gets a fresh panel with the focus on row 3. Repeats of Up, Down and Back act like
  // presses, while a repeated OK returns false and changes nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = open(inputs(stream(true), stream(true), kGuide, programme(0, "Acum"),
                         programme(1, "Urmează"), true));
    Panel& panel = *o->panel;
    for (const Step& s : c.steps) {
      EXPECT_EQ(panel.key(s.key, 0, s.repeat), s.handled) << s.key;
      EXPECT_EQ(panel.focusedIndex(), s.focusAfter) << s.key;
      EXPECT_EQ(o->closes, s.closesAfter) << s.key;
      std::vector<std::string> titles;
      // The titles in kGuide all differ, so they tell which row's entry reached the callback.
      for (const auto& e : o->replayed) titles.push_back(e.title);
      EXPECT_EQ(titles, s.replayedAfter) << s.key;
    }
  }
}

TEST(PlayerArchiveEpgOverlayTest, AClickReplaysAPastRowClosesOnTheLiveRowElseNothing) {
  auto o = open(inputs(stream(true), stream(true), kGuide, programme(0, "Acum"),
                       programme(1, "Urmează"), true));
  // Row 4 is still to come and row 0 is older than the three days, so neither press has an effect.
  o->panel->press(4);
  o->panel->press(0);
  EXPECT_TRUE(o->replayed.empty());
  EXPECT_EQ(o->closes, 0);
  o->panel->press(1);
  ASSERT_EQ(o->replayed.size(), 1u);
  EXPECT_EQ(o->replayed[0].title, "Două");
  // The total of one close covers the earlier presses too: replaying row 1 did not close the
  // panel.
  o->panel->press(3);
  EXPECT_EQ(o->closes, 1);
}

TEST(PlayerArchiveEpgOverlayTest, LoadingErrorAndEmptyBodies) {
  auto o = open(inputs(stream(true), stream(true), {}, std::nullopt, std::nullopt, true));
  Panel& panel = *o->panel;
  EXPECT_EQ(panel.bodyText(), QStringLiteral("Nicio emisiune în EPG"));
  EXPECT_TRUE(panel.key(Qt::Key_Return, 0, false)) << "OK on an empty timeline is consumed";
  EXPECT_EQ(o->closes, 0);
  // Starts from the panel's own inputs, so the change in the body text comes from the one field
  // altered.
  Panel::Inputs loading = panel.inputs();
  loading.loading = true;
  panel.setInputs(loading);
  EXPECT_TRUE(panel.loading());
  EXPECT_EQ(panel.bodyText(), QString());
  Panel::Inputs failed = panel.inputs();
  // The copy carries loading = true from the step before, so it is cleared along with setting the
  // error.
  failed.loading = false;
  failed.error = std::make_exception_ptr(std::runtime_error("guide down"));
  panel.setInputs(failed);
  EXPECT_FALSE(panel.bodyText().isEmpty());
  // An error must read differently from an empty guide; its exact wording is left open.
  EXPECT_NE(panel.bodyText(), QStringLiteral("Nicio emisiune în EPG"));
}

TEST(PlayerArchiveEpgOverlayTest, FirstFocusAfterTwoFramesThenTheThreeRefocusTriggers) {
  const Entries shortGuide{programme(-1, "Una"), programme(0, "Acum"), programme(1, "Urmează")};
  auto o = open(
      inputs(stream(true), stream(true), shortGuide, programme(0, "Acum"), std::nullopt, true));
  Panel& panel = *o->panel;
  QSignalSpy focus(&panel, &Panel::focusRequested);
  EXPECT_EQ(panel.focusedIndex(), 1);
  // The panel queues its second frame callback from inside the first, and runFrame() holds that
  // one back, so the request arrives on the second run.
  o->runFrame();
  EXPECT_EQ(focus.count(), 0) << "not after the first frame";
  o->runFrame();
  EXPECT_EQ(focus.count(), 1) << "after the second";

  struct Case {
    const char* name;
    std::function<void(Panel::Inputs&)> change;
    bool refocus;
    int currentAfter;
  };
  // The cases run in order on one panel, each starting from the inputs the last one left, so the
  // indexes build up. A row inserted in front moves the one on air from 1 to 2; taking
  // programme(1) as on air gives 3; clearing that returns it to 2; dropping the last row leaves it
  // at 2.
  const Case cases[] = {
      {"EqualInputsChangeNothing", [](Panel::Inputs&) {}, false, 1},
      {"TheListingGrew",
       [](Panel::Inputs& in) { in.listings.insert(in.listings.begin(), programme(-2, "Două")); },
       true, 2},
      {"TheLoadEnded", [](Panel::Inputs& in) { in.loading = false; }, true, 2},
      {"AnotherProgrammeOnAir",
       [](Panel::Inputs& in) { in.nowProgramme = programme(1, "Urmează"); }, true, 3},
      {"NoProgrammeOnAirCountsAsAnother", [](Panel::Inputs& in) { in.nowProgramme.reset(); }, true,
       2},
      {"AShorterListingKeepsTheFocus", [](Panel::Inputs& in) { in.listings.pop_back(); }, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The end of a load can be seen only on a panel that is loading, so that state is entered
    // first, and its frame is run before the spy is cleared.
    if (std::string(c.name) == "TheLoadEnded") {
      Panel::Inputs loading = panel.inputs();
      loading.loading = true;
      panel.setInputs(loading);
      o->runFrame();
    }
    // Moves the focus off the row on air, so a refocus shows in focusedIndex() too. Where the new
    // row is the one just moved to, as when the current index goes from 3 back to 2, the signal
    // count tells the difference.
    panel.key(Qt::Key_Up, 0, false);
    const int before = panel.focusedIndex();
    focus.clear();
    Panel::Inputs next = panel.inputs();
    c.change(next);
    panel.setInputs(next);
    // One frame is enough for a refocus, against two when the panel opens.
    o->runFrame();
    EXPECT_EQ(panel.currentProgramIndex(), c.currentAfter);
    if (c.refocus) {
      EXPECT_EQ(panel.focusedIndex(), c.currentAfter);
      EXPECT_EQ(focus.count(), 1);
    } else {
      EXPECT_EQ(panel.focusedIndex(), before);
      EXPECT_EQ(focus.count(), 0);
    }
  }
}

// Rows are 72 high: row 10 starts at 720, and centring it in a view of 500 takes off 214, which
// gives 506. Row 0 would give -214 and is held at 0; row 100 would give 6986 and is held at the
// last argument, 1000.
TEST(PlayerArchiveEpgOverlayTest, TheScrollTargetCentresTheRowWithinTheList) {
  EXPECT_DOUBLE_EQ(Panel::scrollTarget(0, 500, 1000), 0);
  EXPECT_DOUBLE_EQ(Panel::scrollTarget(10, 500, 10000), 10 * 72 - (500 - 72) / 2.0);
  EXPECT_DOUBLE_EQ(Panel::scrollTarget(100, 500, 1000), 1000);
}

}  // namespace
}  // namespace tarvio::live
