/*
 * Checks the recorder behind userSyncMarkDirty, which keeps the set of marked sections, counts the
 * marks and runs one push timer that each accepted mark restarts. The first test uses the
 * process-wide instance and so clears it before and after; the others build their own with a delay
 * that suits them. The timer can fire only while Qt events run, so a plain sleep passes time
 * without a push, and spinning or processEvents delivers what is due.
 */
#include "settings/user_sync_mark_dirty.h"

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/settings/spin_until.h"
#include "settings/user_sync_mark_recorder.h"

using namespace std::chrono_literals;
using tarvio::settings::kUserSyncSectionNames;
using tarvio::settings::userSyncMarkDirty;
using tarvio::settings::UserSyncMarkRecorder;
using tarvio::settings::test::spinUntil;

TEST(UserSyncMarkDirty, RecordsTheNineSectionsAndNothingElse) {
  auto& recorder = UserSyncMarkRecorder::instance();
  recorder.clear();
  // Names are matched exactly: a name outside the list and a known one in the wrong case are both
  // ignored, and neither starts the timer.
  userSyncMarkDirty("radio_favorites");
  userSyncMarkDirty("Favorites");
  EXPECT_TRUE(recorder.marked().empty());
  EXPECT_FALSE(recorder.pushScheduled());

  for (auto section : kUserSyncSectionNames) userSyncMarkDirty(section);
  EXPECT_EQ(recorder.marked(), (std::set<std::string, std::less<>>(kUserSyncSectionNames.begin(),
                                                                   kUserSyncSectionNames.end())));
  EXPECT_EQ(recorder.markCount(), 9);
  EXPECT_TRUE(recorder.pushScheduled());
  // The last mark has just restarted the default delay of 7 s, so up to a second is allowed for
  // the checks in between.
  EXPECT_GT(recorder.pushRemaining(), 6s);
  EXPECT_LE(recorder.pushRemaining(), 7s);
  recorder.clear();
  EXPECT_FALSE(recorder.pushScheduled());
}

TEST(UserSyncMarkDirty, EachMarkRestartsTheOneTimer) {
  UserSyncMarkRecorder recorder(10s);
  recorder.markDirty("favorites");
  std::this_thread::sleep_for(300ms);  // no events run, so the timer cannot fire meanwhile
  // A sleep may last longer than asked but not shorter, so at most 10000 - 300 = 9700 ms remain.
  EXPECT_LE(recorder.pushRemaining(), 9700ms);
  recorder.markDirty("epg_settings");
  EXPECT_GT(recorder.pushRemaining(), 9700ms);
  // A name outside the sections leaves the timer running as it was.
  std::this_thread::sleep_for(300ms);
  recorder.markDirty("radio_recent");
  EXPECT_LE(recorder.pushRemaining(), 9700ms);
}

TEST(UserSyncMarkDirty, ABurstOfMarksGivesOnePushAfterTheLast) {
  UserSyncMarkRecorder recorder(300ms);
  int pushes = 0;
  recorder.setPushHandler([&] { ++pushes; });
  for (int i = 0; i < 10; ++i) recorder.markDirty("favorites");
  ASSERT_TRUE(spinUntil([&] { return recorder.pushesDue() > 0; }));
  // Well past the delay again: still one push for the whole burst.
  std::this_thread::sleep_for(400ms);
  QCoreApplication::processEvents();
  EXPECT_EQ(recorder.pushesDue(), 1);
  EXPECT_EQ(pushes, 1);
  // The record holds each section once, however long the burst.
  EXPECT_EQ(recorder.marked(), (std::set<std::string, std::less<>>{"favorites"}));
  // The count goes up with each accepted mark, ten here, while the set still holds one name.
  EXPECT_EQ(recorder.markCount(), 10);
  EXPECT_FALSE(recorder.pushScheduled());
}
