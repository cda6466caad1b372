/*
 * Checks LiveProgrammeInfo::of(), which turns a guide entry and a current time into the texts and
 * progress shown for a live programme; a null entry is valid input and yields the dash.
 */
#include "live/live_programme_info.h"

#include <gtest/gtest.h>

namespace tarvio::live {
namespace {

TEST(LiveProgrammeInfoTest, NoProgrammeIsADash) {
  const LiveProgrammeInfo info = LiveProgrammeInfo::of(nullptr, 0);
  EXPECT_FALSE(info.exists);
  EXPECT_EQ(info.title, QStringLiteral("\u2014"));
  EXPECT_FALSE(info.showProgress);
}

TEST(LiveProgrammeInfoTest, TheFactsGivenAndTheRunSoFar) {
  data::EpgEntry entry;
  entry.title = "Știri";
  entry.genre = " Actualitate ";
  entry.rating = "7.5";
  entry.actors = "A, B";
  entry.startTimestamp = 1000;
  entry.stopTimestamp = 2000;
  const LiveProgrammeInfo info = LiveProgrammeInfo::of(&entry, 1250);
  EXPECT_TRUE(info.exists);
  EXPECT_EQ(info.title, QStringLiteral("Știri"));
  EXPECT_EQ(info.facts, QStringLiteral("Actualitate \u00b7 \u2605 7.5 \u00b7 A, B"));
  EXPECT_TRUE(info.showProgress);
  // (1250 - 1000) / (2000 - 1000) = 0.25, the elapsed share of the run.
  EXPECT_DOUBLE_EQ(info.progress, 0.25);
  EXPECT_EQ(info.percentText, QStringLiteral("25%"));

  entry.title.clear();
  // 10 of 1000 is 1 %, so the bar stays hidden although the programme has begun.
  const LiveProgrammeInfo starting = LiveProgrammeInfo::of(&entry, 1010);
  EXPECT_EQ(starting.title, QStringLiteral("\u2014")) << "an untitled programme";
  EXPECT_FALSE(starting.showProgress) << "not past 2 %";
}

}  // namespace
}  // namespace tarvio::live
