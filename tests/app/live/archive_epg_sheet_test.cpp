/*
 * Checks how the archive sheet turns a channel's guide into rows, which row gets the focus, and
 * what a press on a row replays. The helpers build the sheet's options around a fixed clock and
 * record the titles handed to the replay callback. Most checks build the sheet directly; the last
 * test opens it on a sheet host to see what closing from inside a replay does.
 */
#include "live/archive_epg_sheet.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/live/guide_sheet_fixtures.h"
#include "data/errors/user_facing_error.h"

namespace tarvio::live {
namespace {

using data::EpgEntry;
using Entries = std::vector<EpgEntry>;
using Sheet = ArchiveEpgSheet;

using test::kNow;
using test::programme;

// The number of days sets how far back the archive reaches and also appears in the sheet's
// subtitle.
data::LiveStream archive(std::int64_t days) {
  return test::guideChannel(9, "Arhivă Unu", true, days);
}

struct Chosen {
  std::vector<std::string> titles;
};

// Builds the options for one sheet. With a null chosen the replay callback stays empty, which the
// sheet treats as having no replay action. Otherwise chosen must outlive the sheet, since the
// callback keeps its pointer. The clock returns kNow, so which programmes count as past does not
// depend on when the test runs.
Sheet::Options options(Entries listings, std::optional<EpgEntry> current, Chosen* chosen,
                       std::int64_t days = 3) {
  Sheet::Options o{.channel = archive(days),
                   .listings = std::move(listings),
                   .currentProgram = std::move(current),
                   .error = nullptr,
                   .onReplayProgram = {},
                   .nowSecs = [] { return kNow; }};
  if (chosen)
    o.onReplayProgram = [chosen](const EpgEntry& e) { chosen->titles.push_back(e.title); };
  return o;
}

std::vector<std::string> rowTitles(const Sheet& sheet) {
  std::vector<std::string> out;
  for (const auto& r : sheet.rows()) out.push_back(r.title.toStdString());
  return out;
}

TEST(ArchiveEpgSheetTest,
     TheCurrentProgrammeHeadsTheNewestFirstArchiveAndFocusGoesToTheFirstReplay) {
  Chosen chosen;
  EpgEntry untitled = programme(-2, "");
  // Seven entries come down to four rows. The repeated "Una" is shown once, "Viitor" has not
  // started, and "Veche" at 24 × 4 hours back is older than the 3 days kept. "Acum" heads the list
  // as the current programme and the rest run from newest to oldest.
  const Entries guide{programme(-3, "Trei"),      untitled,
                      programme(-1, "Una"),       programme(-1, "Una"),
                      programme(0, "Acum"),       programme(1, "Viitor"),
                      programme(-24 * 4, "Veche")};
  Sheet sheet(options(guide, programme(0, "Acum"), &chosen));

  EXPECT_EQ(sheet.title(), QStringLiteral("Arhivă — Arhivă Unu"));
  EXPECT_EQ(sheet.subtitle(), QStringLiteral("Cel mai recent sus · 3 zile"));
  EXPECT_EQ(rowTitles(sheet), (std::vector<std::string>{"Acum", "Una", "\u2014", "Trei"}));
  ASSERT_EQ(sheet.rows().size(), 4u);
  EXPECT_TRUE(sheet.rows()[0].live) << "the current programme is the live row";
  EXPECT_FALSE(sheet.rows()[0].replayable);
  for (int i = 1; i < 4; ++i) {
    EXPECT_TRUE(sheet.rows()[static_cast<std::size_t>(i)].replayable) << i;
    EXPECT_FALSE(sheet.rows()[static_cast<std::size_t>(i)].live) << i;
  }
  EXPECT_FALSE(sheet.rows()[1].time.isEmpty());
  EXPECT_EQ(sheet.rows()[1].duration, QStringLiteral("1h"));
  // Row 0 is live and cannot be replayed, so the focus starts on the row after it.
  EXPECT_EQ(sheet.firstFocusIndex(), 1);
  EXPECT_TRUE(sheet.bodyText().isEmpty());

  sheet.press(0);
  EXPECT_TRUE(chosen.titles.empty()) << "the live row is not a replay";
  // Row 2 is the untitled programme. The callback receives the entry with its empty title, because
  // the dash is only what the row displays. Index 7 is past the last row and is ignored, so one
  // title is recorded.
  sheet.press(2);
  sheet.press(7);
  EXPECT_EQ(chosen.titles, (std::vector<std::string>{""}));
}

TEST(ArchiveEpgSheetTest, WhatTheSheetShowsInPlaceOfRows) {
  const std::exception_ptr down = std::make_exception_ptr(std::runtime_error("guide down"));
  // The expected text comes from the same error helper, so the test does not depend on its
  // wording.
  const QString downText = QString::fromStdString(data::UserFacingError::message(down));
  struct Case {
    const char* name;
    Entries listings;
    std::optional<EpgEntry> current;
    bool loading;
    std::exception_ptr error;
    std::int64_t days;
    bool replayAction;
    QString body;
    QString subtitle;
    int rows;
    int focus;
  };
  // Loading hides even a current programme and leaves the body text empty, while an error replaces
  // rows that could have been listed. An archive of 0 days is shown as 7. An untitled current
  // programme gets no row, unlike an untitled past one, which is listed with a dash. Without a
  // replay action both rows still appear, but the focus index is -1.
  const std::vector<Case> cases{
      {"loading",
       {},
       programme(0, "Acum"),
       true,
       nullptr,
       3,
       true,
       "",
       "Cel mai recent sus · 3 zile",
       0,
       -1},
      {"error over a list",
       {programme(-1, "Una")},
       std::nullopt,
       false,
       down,
       3,
       true,
       downText,
       "Cel mai recent sus · 3 zile",
       0,
       -1},
      {"nothing replayable, no current",
       {programme(1, "Viitor")},
       std::nullopt,
       false,
       nullptr,
       0,
       true,
       QString::fromUtf8(Sheet::kEmpty),
       "Cel mai recent sus · 7 zile",
       0,
       -1},
      {"an untitled current is not on top",
       {},
       programme(0, ""),
       false,
       nullptr,
       3,
       true,
       QString::fromUtf8(Sheet::kEmpty),
       "Cel mai recent sus · 3 zile",
       0,
       -1},
      {"no replay action: no row can be chosen",
       {programme(-1, "Una")},
       programme(0, "Acum"),
       false,
       nullptr,
       3,
       false,
       "",
       "Cel mai recent sus · 3 zile",
       2,
       -1},
  };
  for (const Case& c : cases) {
    Chosen chosen;
    Sheet::Options o = options(c.listings, c.current, c.replayAction ? &chosen : nullptr, c.days);
    o.isLoading = c.loading;
    o.error = c.error;
    Sheet sheet(std::move(o));
    EXPECT_EQ(sheet.loading(), c.loading) << c.name;
    EXPECT_EQ(sheet.bodyText(), c.body) << c.name;
    EXPECT_EQ(sheet.subtitle(), c.subtitle) << c.name;
    EXPECT_EQ(static_cast<int>(sheet.rows().size()), c.rows) << c.name;
    EXPECT_EQ(sheet.firstFocusIndex(), c.focus) << c.name;
    // Only the last case has rows to press, and there the press meets an empty callback.
    for (int i = 0; i < c.rows; ++i) sheet.press(i);
    EXPECT_TRUE(chosen.titles.empty()) << c.name;
  }
}

TEST(ArchiveEpgSheetTest, AReplayThatClosesTheSheetClosesOnlyItOnItsHost) {
  ui::TvSheetHost host;
  int closed = 0;
  // The callback needs the handle, which exists only once the sheet is open. It therefore captures
  // this optional by reference, and the handle is filled in before the first press.
  std::optional<ui::TvSheetHandle> handle;
  Sheet::Options o = options({programme(-1, "Una")}, std::nullopt, nullptr);
  std::vector<std::string> replayed;
  o.onReplayProgram = [&](const EpgEntry& e) {
    replayed.push_back(e.title);
    handle->close();
  };
  const ui::TvSheetHandle under =
      host.open(QUrl(QStringLiteral("qrc:/under.qml")), new QObject, {});
  handle = showArchiveEpgSheet(host, std::move(o), [&] { ++closed; });
  auto* sheet = qobject_cast<Sheet*>(host.topContent());
  ASSERT_NE(sheet, nullptr);
  // The press closes its own sheet while the replay callback is still running. The closing
  // callback must run once, and the host must be left with the sheet underneath.
  sheet->press(0);
  EXPECT_EQ(replayed, (std::vector<std::string>{"Una"}));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(under.isOpen()) << "the sheet below stays";
  EXPECT_EQ(host.count(), 1u);
  // No event loop runs in this test, so pending deferred deletions are delivered by hand before
  // the host goes out of scope.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace tarvio::live
