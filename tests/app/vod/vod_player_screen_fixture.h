#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/frame/frame_test_fixture.h"
#include "fake_player.h"
#include "fake_timeline.h"
#include "playback/global_playback_gate.h"
#include "playback/playback_connection_registry.h"
#include "support/coro/blocking_wait.h"
#include "vod_screen_session.h"

namespace tarvio::vod::test {

// What the movie player's screen tests share: a signed-in session on the loopback panel,
// scripted players on a manual timeline, the test's own playback gate, and a wind-down that
// ends every player and stream before the session goes.
class VodPlayerScreenFixture : public ::testing::Test {
 protected:
  // False when the session could not sign in.
  bool startSession(VodScreenSession::Options options) {
    session = std::make_unique<VodScreenSession>(std::move(options));
    return session->ready();
  }

  // From TearDown, once the screen is gone: the players' last steps run, the connections they
  // left close, then the session goes.
  void windDown(int spinMs) {
    timeline.settle();
    frame::test::FrameFixture::spin(spinMs);
    support::blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
    timeline.settle();
    session.reset();
  }

  support::state::ProviderContainer& c() { return session->container(); }

  // Moves the fake time in 10 ms steps, letting real work (the database, the panel) answer
  // between.
  void advance(std::chrono::milliseconds by) {
    using namespace std::chrono_literals;
    for (auto done = 0ms; done < by; done += 10ms) {
      timeline.advance(std::min(10ms, by - done));
      QCoreApplication::processEvents();
    }
    frame::test::FrameFixture::spin(5);
  }

  // Runs the event loop and the fake time until `done`, for at most `limitMs` of real time.
  bool waitUntil(const std::function<bool()>& done, int limitMs) {
    using namespace std::chrono_literals;
    QElapsedTimer real;
    real.start();
    while (!done() && real.elapsed() < limitMs) {
      timeline.advance(10ms);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
  }

  playback::testing::FakeTimeline timeline;
  playback::testing::FakePlayers players{timeline};
  playback::GlobalPlaybackGate gate;
  std::unique_ptr<VodScreenSession> session;
};

}  // namespace tarvio::vod::test
