/*
 * Runs PlayerStartWait::untilOpened against a scripted player on a timeline that the test moves by
 * hand. Each table row makes and initializes a player, starts the wait beside it, and checks that
 * the wait is still pending 1 ms before the row's end time and done one poll later. A row without
 * an outcome must end in a TimeoutError instead of a value.
 */
#include "playback/controllers/player_start_wait.h"

#include <gtest/gtest.h>

#include "fake_player.h"
#include "fake_timeline.h"
#include "launched.h"
#include "playback/player_errors.h"
#include "support/errors/timeout_error.h"

namespace tarvio::playback {
namespace {

using namespace std::chrono_literals;
using testing::FakePlayers;
using testing::FakePlayerScript;
using testing::FakeTimeline;

TEST(PlayerStartWait, EndsWhenTheMediaOpensFailsOrEndsAndTimesOutAtItsLimit) {
  struct Case {
    const char* name;
    FakePlayerScript script;
    std::optional<MediaOpenOutcome> outcome;  // none: a time-out
    std::int64_t endedAfterMs;
  };
  const auto script = [](std::optional<std::int64_t> opensAfter, std::optional<QString> error,
                         bool ends) {
    FakePlayerScript s;
    s.opensAfterMs = opensAfter;
    s.errorText = std::move(error);
    s.endsAtOpen = ends;
    return s;
  };
  const Case cases[] = {
      {"opens", script(700, {}, false), MediaOpenOutcome::opened, 700},
      {"error", script(300, "404", false), MediaOpenOutcome::failed, 300},
      {"ends", script(200, {}, true), MediaOpenOutcome::ended, 200},
      {"never opens", script({}, {}, false), std::nullopt, 14000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTimeline timeline;
    FakePlayers players(timeline);
    players.script = [&](const QString&) { return c.script; };
    const ControllerRuntime runtime = timeline.runtime(players.factory());
    const HttpHeaders headers{{"User-Agent", "T"}};
    auto opened =
        testing::launch(runtime.players.networkUrl(false, headers, "http://127.0.0.1/x", {}));
    // A step of zero runs the work that is already due, so the player exists before its value is
    // read.
    timeline.advance(0ms);
    ASSERT_TRUE(opened->done);
    auto player = *opened->value;
    testing::launch(player->initialize());
    auto wait = testing::launch(PlayerStartWait::untilOpened(runtime, player, 14s, "TS: late"));
    timeline.advance(std::chrono::milliseconds(c.endedAfterMs - 1));
    EXPECT_FALSE(wait->done);
    // 1 ms reaches the event itself and kPoll gives the wait time to notice it: the 700 ms row
    // goes from 699 ms to 700 ms plus one poll.
    timeline.advance(PlayerStartWait::kPoll + 1ms);
    ASSERT_TRUE(wait->done);
    if (c.outcome) {
      wait->rethrow();
      EXPECT_EQ(*wait->value, *c.outcome);
    } else {
      EXPECT_THROW(wait->rethrow(), support::TimeoutError);
    }
    testing::launch(player->dispose());
  }
}

}  // namespace
}  // namespace tarvio::playback
