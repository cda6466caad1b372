/*
 * Checks the adoption decision and the stored session state through providers alone, with a null
 * player in each hand-off. A session is set first, the hand-off is placed in its slot, and the
 * take then returns it or nothing.
 */
#include "frame/playback_handoff_providers.h"

#include <gtest/gtest.h>

using namespace tarvio;
using namespace tarvio::frame;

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
  // Adoption needs the handed stream to be the one at the index and no replay: 20 at index 1
  // passes, while the same pair with catchup set does not.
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
    const auto session = *container.read(playbackSessionProvider);
    EXPECT_EQ(takeLivePreviewHandoff(container, session).has_value(), c.adopted) << c.name;
    // Holds for refused cases too, so a hand-off gets one chance and cannot be picked up by a
    // later session.
    EXPECT_FALSE(container.read(livePreviewHandoffProvider)) << c.name;  // the slot is emptied
  }
}

TEST(PlaybackHandoff, ASecondSessionReplacesTheFirstAndTheFocusFlagIsRaised) {
  support::state::ProviderContainer container;
  EXPECT_FALSE(container.read(playbackSessionProvider));
  setPlaybackSession(container, {channel(1), channel(2)}, 1, std::nullopt, std::string("Sport"));
  // Replaces the whole session: one stream instead of two, index 0 instead of 1, and no title
  // because none is passed.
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
