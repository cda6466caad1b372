/*
 * Checks the guide sheet from its day labels up to the form that fills in later. Most tests build
 * a sheet from options() with the clock fixed at kNow, which decides what is past, on air or still
 * to come, and then read the rows, texts and scroll request. The growing form starts from a short
 * list and waits for a full guide, which GatedGuide holds back until the test lets it go, so the
 * states before and after the answer can both be checked. The last test closes the sheet while
 * that answer is still pending.
 */
#include "live/epg_grid_sheet.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "app/live/guide_sheet_fixtures.h"
#include "data/errors/user_facing_error.h"
#include "live/epg_grid_sheet_growing_host.h"

namespace tarvio::live {
namespace {

using data::EpgEntry;
using Entries = std::vector<EpgEntry>;
using Sheet = EpgGridSheet;

using test::GatedGuide;
using test::kNow;
using test::programme;

data::LiveStream channel(bool archive, std::int64_t days = 3) {
  return test::guideChannel(11, "Canal Grilă", archive, days);
}

struct Chosen {
  std::vector<std::string> titles;
};

// A null `chosen` leaves the replay callback empty, which is how the tests get a sheet without a
// replay action. Otherwise the callback keeps the raw pointer, so `chosen` must outlive the sheet.
Sheet::Options options(Entries listings, Chosen* chosen, bool archive = true,
                       std::int64_t days = 3) {
  Sheet::Options o{.stream = channel(archive, days),
                   .catchupStream = channel(archive, days),
                   .listings = std::move(listings),
                   .error = nullptr,
                   .onReplayProgram = {},
                   .nowSecs = [] { return kNow; }};
  if (chosen)
    o.onReplayProgram = [chosen](const EpgEntry& e) { chosen->titles.push_back(e.title); };
  return o;
}

// Day lines as "[label]", programmes by title.
std::vector<std::string> lines(const Sheet& sheet) {
  // A group without a date has an empty label and therefore appears as "[]".
  std::vector<std::string> out;
  for (const auto& r : sheet.rows()) {
    out.push_back(r.dayLine ? "[" + r.time.toStdString() + "]" : r.title.toStdString());
  }
  return out;
}

// Returns the first match, so with duplicate titles the later ones are not reachable this way. The
// result is -1 when the title is absent and has to be checked before it is used as an index.
int lineOf(const Sheet& sheet, const std::string& title) {
  for (std::size_t i = 0; i < sheet.rows().size(); ++i) {
    if (!sheet.rows()[i].dayLine && sheet.rows()[i].title.toStdString() == title) return int(i);
  }
  return -1;
}

TEST(EpgGridSheetTest, DayLabelsComeFromTheFixedTables) {
  // Text that is not a date comes back unchanged. That includes "2024-02-30", which has the right
  // shape but names no real day.
  const std::vector<std::pair<std::string, QString>> cases{{"2025-03-03", "Lun, 3 mar"},
                                                           {"2023-11-14", "Mar, 14 nov"},
                                                           {"2024-01-05", "Vin, 5 ian"},
                                                           {"2024-12-28", "Sâm, 28 dec"},
                                                           {"2023-11-19", "Dum, 19 nov"},
                                                           {"mâine", "mâine"},
                                                           {"", ""},
                                                           {"2024-02-30", "2024-02-30"}};
  for (const auto& [key, label] : cases) EXPECT_EQ(Sheet::dayLabel(key), label) << key;
}

TEST(EpgGridSheetTest, ProgrammesGoByDayPastTodayLaterEachByStartThenTitleUndatedFirst) {
  EpgEntry undated;
  undated.title = "Fără dată";
  // The list is deliberately out of order. "B" and "A" start together, so the title decides
  // between them, and the two equal "Miez" entries must both survive.
  const Entries guide{programme(23, "Mâine"), programme(0, "B"),     programme(0, "A"),    undated,
                      programme(-1, "Miez"),  programme(-2, "Ieri"), programme(-1, "Miez")};
  Sheet sheet(options(guide, nullptr));
  EXPECT_EQ(lines(sheet),
            (std::vector<std::string>{"[]", "Fără dată", "[Mar, 14 nov]", "Ieri", "[Mie, 15 nov]",
                                      "Miez", "Miez", "A", "B", "[Joi, 16 nov]", "Mâine"}));
  EXPECT_EQ(sheet.title(), QStringLiteral("EPG — Canal Grilă"));
  EXPECT_EQ(sheet.countText(), QStringLiteral("7 emisiuni")) << "duplicates count";
  EXPECT_EQ(sheet.replayText(), QStringLiteral("Replay disponibil 3 zile"));

  // The jump: 36 per day label up to the programme on air ("A") and 88 per programme before
  // it, one row above it kept in view.
  EXPECT_EQ(sheet.scrollRequest(), 1);
  // Above "A" stand three labels, the empty one and those of 14 and 15 November, and four
  // programmes: "Fără dată", "Ieri" and "Miez" twice. That makes 108 + 352 - 88 = 372. "B" is on
  // air too but sorts after "A", so it does not count.
  EXPECT_DOUBLE_EQ(sheet.takeScrollOffset(), 3 * 36.0 + 4 * 88.0 - 88.0);
}

TEST(EpgGridSheetTest, RowsMarkLiveReplayAndDimPastByTheReplayActionAndTheArchive) {
  EpgEntry flaggedLive = programme(-1, "Anunțat live");
  // This programme is over by its times, but the flag alone makes it live, and a live row offers
  // no replay.
  flaggedLive.isNowPlaying = true;
  EpgEntry yearOnly = programme(-2, "Film");
  yearOnly.year = "2021";
  const Entries guide{programme(-24 * 5, "Veche"), yearOnly, flaggedLive, programme(0, "Acum"),
                      programme(1, "Viitor")};
  struct Expect {
    bool live, replayable, dim;
  };
  struct Case {
    const char* name;
    bool archive;
    bool action;
    std::vector<Expect> rows;  // Veche, Film, Anunțat live, Acum, Viitor
    QString replayText;
  };
  // With three archive days, "Veche" at five days old is out of reach and its icon is dimmed,
  // while "Film" can be replayed. Take the action away and "Film" is dimmed as well. Without an
  // archive there is nothing to dim, so even past rows stay plain. The live and future rows are
  // the same for both archive cases.
  const std::vector<Case> cases{
      {"archive and action",
       true,
       true,
       {{false, false, true},
        {false, true, false},
        {true, false, false},
        {true, false, false},
        {false, false, false}},
       "Replay disponibil 3 zile"},
      {"no action: dim icons, no button",
       true,
       false,
       {{false, false, true},
        {false, false, true},
        {true, false, false},
        {true, false, false},
        {false, false, false}},
       "Replay disponibil 3 zile"},
      {"no archive: no replay line, no icons",
       false,
       true,
       {{false, false, false},
        {false, false, false},
        {true, false, false},
        {true, false, false},
        {false, false, false}},
       ""},
  };
  for (const Case& c : cases) {
    Chosen chosen;
    Sheet sheet(options(guide, c.action ? &chosen : nullptr, c.archive));
    EXPECT_EQ(sheet.replayText(), c.replayText) << c.name;
    const std::vector<std::string> titles{"Veche", "Film", "Anunțat live", "Acum", "Viitor"};
    for (std::size_t i = 0; i < titles.size(); ++i) {
      const int line = lineOf(sheet, titles[i]);
      ASSERT_GE(line, 0) << c.name << " " << titles[i];
      const EpgGridRow& row = sheet.rows()[static_cast<std::size_t>(line)];
      EXPECT_EQ(row.live, c.rows[i].live) << c.name << " " << titles[i];
      EXPECT_EQ(row.replayable, c.rows[i].replayable) << c.name << " " << titles[i];
      EXPECT_EQ(row.dimReplay, c.rows[i].dim) << c.name << " " << titles[i];
      // Each programme is pressed, replayable or not, so the check on `chosen.titles` after the
      // loop also proves that the other rows ignore a press.
      sheet.press(line);
    }
    // The index is used unchecked because the loop above has already asserted that "Film" is in
    // the list.
    EXPECT_EQ(sheet.rows()[static_cast<std::size_t>(lineOf(sheet, "Film"))].details,
              QStringLiteral("2021"))
        << "a detail line of the year alone";
    sheet.press(0);  // a day line
    EXPECT_EQ(chosen.titles,
              c.archive && c.action ? std::vector<std::string>{"Film"} : std::vector<std::string>{})
        << c.name;
  }
}

TEST(EpgGridSheetTest, LoadingErrorAndEmptyShowInPlaceOfTheListAndNeverScroll) {
  const std::exception_ptr down = std::make_exception_ptr(std::runtime_error("guide down"));
  struct Case {
    const char* name;
    Entries listings;
    bool loading;
    std::exception_ptr error;
    QString body;
  };
  // An error hides the list even when there are programmes to show. The expected text is derived
  // from the same exception, so the test does not depend on its wording.
  const std::vector<Case> cases{
      {"loading", {}, true, nullptr, ""},
      {"error over a list",
       {programme(0, "Acum")},
       false,
       down,
       QString::fromStdString(data::UserFacingError::message(down))},
      {"empty", {}, false, nullptr, QString::fromUtf8(Sheet::kEmpty)},
  };
  for (const Case& c : cases) {
    Sheet::Options o = options(c.listings, nullptr, true, 0);
    o.isLoading = c.loading;
    o.error = c.error;
    Sheet sheet(std::move(o));
    EXPECT_EQ(sheet.loading(), c.loading) << c.name;
    EXPECT_EQ(sheet.bodyText(), c.body) << c.name;
    // No list is visible in these states, so no jump may be requested, not even for the case that
    // has a programme on air.
    EXPECT_EQ(sheet.scrollRequest(), 0) << c.name;
    EXPECT_EQ(sheet.replayText(), QStringLiteral("Replay disponibil 7 zile")) << "0 days: a week";
  }
}

TEST(EpgGridSheetTest, WithNothingOnAirTheListStaysAtTheTop) {
  Sheet sheet(options({programme(-5, "A"), programme(-4, "B"), programme(-3, "C")}, nullptr));
  // A jump is requested although nothing is on air; its target is simply the top. The count and
  // the offset are therefore checked separately.
  EXPECT_EQ(sheet.scrollRequest(), 1);
  EXPECT_DOUBLE_EQ(sheet.takeScrollOffset(), 0.0);
  // The new list differs in its last title but again has three entries. A reader who has scrolled
  // keeps the position.
  sheet.show({programme(-5, "A"), programme(-4, "B"), programme(-3, "Altul")}, false, false, {});
  EXPECT_EQ(sheet.scrollRequest(), 1) << "a list of the same length does not scroll again";
}

TEST(EpgGridSheetTest, TheGrowingFormTakesOnlyALongerFullGuideAndAnErrorOnlyWhenEmpty) {
  const Entries first{programme(-1, "Una"), programme(0, "Acum")};
  const std::exception_ptr down = std::make_exception_ptr(std::runtime_error("guide down"));
  struct Case {
    const char* name;
    Entries first;
    Entries answer;
    bool fail;
    bool loadingBefore, refreshingBefore;
    std::size_t shownAfter;
    QString bodyAfter;
    int scrollsAfter;
  };
  // A full guide replaces the list only when it is strictly longer: two entries against two
  // changes nothing, three against two is taken and asks for a second jump. A failure is kept
  // quiet while a list is showing, and becomes the body text when there is none. Starting from
  // nothing, the first jump comes with the answer.
  const std::vector<Case> cases{
      {"shorter", first, {programme(0, "Acum")}, false, false, true, 2, "", 1},
      {"as long", first, {programme(0, "Acum"), programme(1, "B")}, false, false, true, 2, "", 1},
      {"longer",
       first,
       {programme(-2, "X"), programme(-1, "Una"), programme(0, "Acum")},
       false,
       false,
       true,
       3,
       "",
       2},
      {"failing with a list", first, {}, true, false, true, 2, "", 1},
      {"failing with nothing",
       {},
       {},
       true,
       true,
       false,
       0,
       QString::fromStdString(data::UserFacingError::message(down)),
       0},
      {"loading from nothing", {}, first, false, true, false, 2, "", 1},
  };
  for (const Case& c : cases) {
    // Declared before the sheet and the grower, so the guide behind the loader is destroyed after
    // them.
    GatedGuide full;
    full.answer = c.answer;
    full.fail = c.fail;
    Sheet sheet(options({}, nullptr));
    EpgGridSheetGrowingHost grower(sheet, c.first, full.loader());
    // Before the answer the sheet is in one of two states: loading when it has nothing to show,
    // refreshing when the first list is already visible.
    EXPECT_EQ(sheet.loading(), c.loadingBefore) << c.name;
    EXPECT_EQ(sheet.refreshing(), c.refreshingBefore) << c.name;
    // Takes the first jump before the answer arrives. With an empty first list there is none to
    // take.
    if (!c.first.empty()) sheet.takeScrollOffset();
    full.release();
    // Both flags must clear after a failure too, or the sheet would show itself as busy for good.
    EXPECT_FALSE(sheet.loading()) << c.name;
    EXPECT_FALSE(sheet.refreshing()) << c.name;
    EXPECT_EQ(sheet.listings().size(), c.shownAfter) << c.name;
    EXPECT_EQ(sheet.bodyText(), c.bodyAfter) << c.name;
    EXPECT_EQ(sheet.scrollRequest(), c.scrollsAfter) << c.name;
  }
}

TEST(EpgGridSheetTest, AFullGuideAfterTheSheetClosedIsDropped) {
  ui::TvSheetHost host;
  GatedGuide full;
  // Three entries against the one shown: an open sheet would accept this guide, so a list that
  // stays at one entry is due to the closing.
  full.answer = {programme(-2, "X"), programme(-1, "Una"), programme(0, "Acum")};
  int closed = 0;
  const ui::TvSheetHandle handle = showEpgGridSheetGrowing(
      host, options({programme(0, "Acum")}, nullptr), full.loader(), [&] { ++closed; });
  // A QPointer turns null when its object is deleted, so the checks below can tell whether the
  // sheet still exists.
  const QPointer<Sheet> sheet = qobject_cast<Sheet*>(host.topContent());
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->refreshing());
  handle.close();
  EXPECT_EQ(closed, 1);
  // The answer is let go only after the close, which is the order under test.
  full.gate.notify();
  // The sheet may still be waiting for its deletion here. If so, it must look exactly as it did
  // when it was closed.
  if (sheet) {
    EXPECT_EQ(sheet->listings().size(), 1u);
    EXPECT_TRUE(sheet->refreshing()) << "nothing of the late answer arrives";
  }
  // Qt's processEvents() does not deliver deferred deletions by itself, so they are sent
  // explicitly. The rounds that follow let anything still queued run before the sheet is expected
  // to be gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(sheet);
}

}  // namespace
}  // namespace tarvio::live
