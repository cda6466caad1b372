/*
 * Passes a running live preview to a playback session and checks who ends up with the player.
 * setPlaybackSession stores the session, a LivePreviewHandoff goes into its provider slot, and
 * takeLivePreviewHandoff then compares the two. The first table uses a null player to test the
 * decision alone, the second uses real players to observe disposal. Each table case builds its own
 * container, so neither slot nor session leaks into the next case.
 */
#include "frame/playback/playback_handoff_providers.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "playback/app_video_controller.h"
#include "support/coro/blocking_wait.h"

using namespace tarvio;
using namespace tarvio::frame;
using frame::test::FrameFixture;

namespace {

data::LiveStream channel(std::int64_t id) {
  data::LiveStream s;
  s.streamId = id;
  s.name = "Channel " + std::to_string(id);
  return s;
}

TEST(PlaybackHandoff, TheAdoptionTable) {
  const std::vector<data::LiveStream> list{channel(10), channel(20), channel(30)};
  struct Case {
    const char* name;
    int index;
    std::int64_t handed;
    bool catchup;
    bool adopted;
  };
  // Index 1 means stream 20, so handing over 30 is refused even though it is in the list. The two
  // bad indexes hand over the nearest end of the list (30 for index 3, 10 for -1), so clamping the
  // index instead of rejecting it would fail here.
  const std::vector<Case> cases = {
      {"the channel at the index", 1, 20, false, true},
      {"another channel of the list", 1, 30, false, false},
      {"a replay never adopts", 1, 20, true, false},
      {"an index past the list", 3, 30, false, false},
      {"a negative index", -1, 10, false, false},
  };
  for (const auto& c : cases) {
    support::state::ProviderContainer container;
    std::optional<CatchupRequest> replay;
    if (c.catchup) replay = CatchupRequest{channel(c.handed), data::EpgEntry{}};
    setPlaybackSession(container, list, c.index, replay, std::string("Live TV"));
    container.notifier(livePreviewHandoffProvider)
        .set(LivePreviewHandoff{nullptr, channel(c.handed), "http://127.0.0.1/live"});
    // The dereference relies on a session being stored even when its index is outside the list.
    const auto session = *container.read(playbackSessionProvider);
    EXPECT_EQ(takeLivePreviewHandoff(container, session).has_value(), c.adopted) << c.name;
    EXPECT_FALSE(container.read(livePreviewHandoffProvider)) << c.name;  // the slot is emptied
  }
}

// Real libmpv players that never open their (unreachable) address.
TEST(PlaybackHandoff, AHandOverThatIsNotAdoptedIsDisposedAndATakenOneIsNot) {
  const std::vector<data::LiveStream> list{channel(10), channel(20)};
  struct Case {
    const char* name;
    std::int64_t handed;
    bool catchup;
    bool adopted;
  };
  const Case cases[] = {
      {"the channel at the index", 10, false, true},
      {"another channel", 20, false, false},
      {"a replay", 10, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::state::ProviderContainer container;
    std::optional<CatchupRequest> replay;
    if (c.catchup) replay = CatchupRequest{channel(c.handed), data::EpgEntry{}};
    setPlaybackSession(container, list, 0, replay);
    // This pointer is kept beside the one in the hand-off so that the player's state can still be
    // queried after the take.
    const auto player = support::blockingWait(playback::AppVideoController::networkUrl(
        false, {{"User-Agent", "Tarvio"}}, QStringLiteral("http://127.0.0.1:9/live/u/p/1.ts")));
    container.notifier(livePreviewHandoffProvider)
        .set(LivePreviewHandoff{player, channel(c.handed), "http://127.0.0.1:9/live/u/p/1.ts"});
    const auto taken = takeLivePreviewHandoff(container, *container.read(playbackSessionProvider));
    EXPECT_EQ(taken.has_value(), c.adopted);
    // A refused player passes once it is disposed. For an adopted one the condition already holds
    // at the start, so the spin below gives a late disposal time to show up.
    EXPECT_TRUE(FrameFixture::waitFor([&] { return player->isDisposed() != c.adopted; }));
    FrameFixture::spin(100);
    EXPECT_EQ(player->isDisposed(), !c.adopted) << "a taken player plays on";
    // An adopted player now belongs to the taker, which is this test, so it has to be disposed
    // here.
    if (!player->isDisposed()) support::blockingWait(player->dispose());
  }
}

TEST(PlaybackHandoff, ASecondSessionReplacesTheFirstAndTheFocusFlagIsRaised) {
  support::state::ProviderContainer container;
  EXPECT_FALSE(container.read(playbackSessionProvider));
  setPlaybackSession(container, {channel(1), channel(2)}, 1, std::nullopt, std::string("Sport"));
  // This call passes no title, so "Sport" from the first session must be gone as well as its two
  // channels.
  setPlaybackSession(container, {channel(7)}, 0);
  const auto session = *container.read(playbackSessionProvider);
  ASSERT_EQ(session.streams.size(), 1u);
  EXPECT_EQ(session.streams[0].streamId, 7);
  EXPECT_EQ(session.index, 0);
  EXPECT_FALSE(session.listTitle);
  EXPECT_FALSE(container.read(liveReturnFocusChannelsProvider));
  requestLiveReturnToChannels(container);
  EXPECT_TRUE(container.read(liveReturnFocusChannelsProvider));
  EXPECT_FALSE(container.read(vodPlaybackHandoffProvider));
}

}  // namespace
