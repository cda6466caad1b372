/*
 * Tests channel zapping: the throttle between zaps, typing a channel number, and the static
 * lookups that find a channel in a list. Time comes from a clock moved by hand or is passed in as
 * milliseconds. Typed digits collect until a wait runs out; the callback then takes the number,
 * which also clears it.
 */
#include "live/live_channel_zapper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manual_timers.h"

namespace tarvio::live {
namespace {

using namespace std::chrono_literals;
using data::LiveStream;

LiveStream channel(std::int64_t id, int num, bool adult = false) {
  LiveStream s;
  s.streamId = id;
  s.num = num;
  s.name = "C" + std::to_string(id);
  s.isAdult = adult;
  return s;
}

class LiveChannelZapperTest : public ::testing::Test {
 protected:
  test::ManualTimers clock;
  std::vector<QString> taken;
  int changes = 0;
  // The callback refers to the zapper under construction, which works because it runs only when
  // the clock is advanced later.
  LiveChannelZapper zapper{clock.timers(), [this] { taken.push_back(zapper.takeNumber()); },
                           [this] { ++changes; }};
};

TEST_F(LiveChannelZapperTest, ZapsWithinTheThrottleCountOnce) {
  EXPECT_TRUE(zapper.admitZap(1000));
  // 79 ms after the zap at 1000 is too early and 80 ms is enough. The one at 1100 is measured from
  // 1080, so only 20 ms have passed.
  EXPECT_FALSE(zapper.admitZap(1079));
  EXPECT_TRUE(zapper.admitZap(1080));
  EXPECT_FALSE(zapper.admitZap(1100)) << "the throttle runs from the last zap that went ahead";
}

TEST_F(LiveChannelZapperTest, DigitsKeepTheLastFourAndAreTakenAfterTheWait) {
  for (int digit : {1, 2, 3, 4, 5}) {
    zapper.appendDigit(digit);
    // Shorter than the wait, which each digit starts anew; four seconds go by in all and nothing
    // is taken.
    clock.advance(800ms);
  }
  // The fifth digit pushes out the first, so 12345 becomes 2345.
  EXPECT_EQ(zapper.number(), QStringLiteral("2345"));
  EXPECT_EQ(zapper.numberText(), QStringLiteral("Canal: 2345"));
  EXPECT_TRUE(taken.empty()) << "every digit restarts the wait";
  zapper.appendDigit(12);
  EXPECT_EQ(zapper.number(), QStringLiteral("2345")) << "not a digit";
  clock.advance(900ms);
  EXPECT_EQ(taken, (std::vector<QString>{QStringLiteral("2345")}));
  EXPECT_TRUE(zapper.numberText().isEmpty());
}

TEST_F(LiveChannelZapperTest, BackspaceEditsAndAnEmptyNumberLetsItThrough) {
  zapper.appendDigit(4);
  zapper.appendDigit(2);
  EXPECT_TRUE(zapper.removeDigit());
  EXPECT_EQ(zapper.number(), QStringLiteral("4"));
  EXPECT_TRUE(zapper.removeDigit());
  EXPECT_FALSE(zapper.removeDigit());
  // Two digits added and two removed; the refused third removal reports no change.
  EXPECT_EQ(changes, 4);
}

TEST_F(LiveChannelZapperTest, TakingTheNumberStopsItsWait) {
  zapper.appendDigit(7);
  EXPECT_EQ(zapper.takeNumber(), QStringLiteral("7"));
  // Long past the wait, so a timer still running would have delivered an empty number.
  clock.advance(2s);
  EXPECT_TRUE(taken.empty());
}

TEST_F(LiveChannelZapperTest, ANumberNamesByChannelNumberThenIdThenPosition) {
  // The second argument is the channel number, 0 meaning none. "7" finds number 7 (102). "3" finds
  // number 3 (7000) ahead of the channel whose id is 3. "7000" matches no number but an id, and
  // "2" matches neither, so the second place counts (102). "0" must not match the channels without
  // a number.
  const std::vector<LiveStream> list = {channel(101, 0), channel(102, 7), channel(7000, 3),
                                        channel(3, 0)};
  struct Case {
    QString typed;
    std::int64_t expected;  // 0: none
  };
  for (const Case& c : std::vector<Case>{{QStringLiteral("7"), 102},
                                         {QStringLiteral("3"), 7000},
                                         {QStringLiteral("7000"), 7000},
                                         {QStringLiteral("2"), 102},
                                         {QStringLiteral("0"), 0},
                                         {QStringLiteral("9"), 0},
                                         {QString(), 0}}) {
    const auto found = LiveChannelZapper::channelOfNumber(list, c.typed);
    EXPECT_EQ(found ? found->streamId : 0, c.expected) << c.typed.toStdString();
  }
  EXPECT_FALSE(LiveChannelZapper::channelOfNumber({}, QStringLiteral("1")));
}

TEST_F(LiveChannelZapperTest, LockedChannelsAreSteppedOverBothWays) {
  const std::vector<LiveStream> list = {channel(1, 1), channel(2, 2, true), channel(3, 3),
                                        channel(4, 4, true)};
  auto adult = [](const LiveStream& s) { return s.isAdult; };
  // Starting at index 0, index 1 is locked and index 2 follows.
  EXPECT_EQ(LiveChannelZapper::nextUnlocked(list, 0, 1, adult)->streamId, 3);
  // Backwards from index 0 the search goes on at the end: index 3 is locked, so it stops at index
  // 2.
  EXPECT_EQ(LiveChannelZapper::nextUnlocked(list, 0, -1, adult)->streamId, 3) << "wraps round";
  EXPECT_EQ(LiveChannelZapper::nextUnlocked(list, 2, 1, adult)->streamId, 1);
  auto all = [](const LiveStream&) { return true; };
  // With every channel locked the search ends after going round and gives nothing.
  EXPECT_FALSE(LiveChannelZapper::nextUnlocked(list, 0, 1, all));
}

TEST_F(LiveChannelZapperTest, TheLastChannelTakesTheListsCopy) {
  const std::vector<LiveStream> list = {channel(1, 1), channel(2, 2, true)};
  // The history's copy lacks the adult mark the list has; the list's copy is the one to use, or
  // the lock would be missed.
  LiveStream fromHistory = channel(2, 2);
  EXPECT_TRUE(LiveChannelZapper::listCopy(list, fromHistory).isAdult);
  EXPECT_EQ(LiveChannelZapper::listCopy(list, channel(9, 9)).streamId, 9)
      << "a channel not in the list stays as the history has it";
}

TEST_F(LiveChannelZapperTest, OnlyTheTenDigitKeysAreDigits) {
  EXPECT_EQ(LiveChannelZapper::digitFromKey(Qt::Key_0), 0);
  EXPECT_EQ(LiveChannelZapper::digitFromKey(Qt::Key_9), 9);
  EXPECT_FALSE(LiveChannelZapper::digitFromKey(Qt::Key_A));
}

}  // namespace
}  // namespace tarvio::live
