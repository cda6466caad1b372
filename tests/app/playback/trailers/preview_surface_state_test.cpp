// Which player the preview panes show, over players whose engine state the test sets.
#include <memory>

#include <gtest/gtest.h>

#include "playback/trailers/live_preview_surface_state.h"
#include "playback/trailers/trailer_preview_surface_state.h"

namespace tarvio::playback {
namespace {

// A player reduced to the state the panes read.
class StatePlayer final : public AppVideoController {
 public:
  // Without a width the size stays 0 by 0, the state of a player that has no picture size yet.
  // Otherwise the height follows from 16:9, so 854 gives 480.375.
  StatePlayer(bool initialised, bool playing, double width = 0) {
    m_value.isInitialized = initialised;
    m_value.isPlaying = playing;
    m_value.size = {width, width > 0 ? width * 9 / 16 : 0};
  }
  QCoro::Task<void> initialize() override { co_return; }
  QCoro::Task<void> play() override { co_return; }
  QCoro::Task<void> pause() override { co_return; }
  QCoro::Task<void> seekTo(std::chrono::milliseconds) override { co_return; }
  QCoro::Task<void> setVolume(double) override { co_return; }
  QCoro::Task<void> setPlaybackSpeed(double) override { co_return; }
  ListenerId addListener(std::function<void()>) override { return 0; }
  void removeListener(ListenerId) override {}
  AppVideoValue value() const override { return m_value; }
  // Reads the public flag, so a test can mark a player as disposed directly, without awaiting
  // dispose().
  bool isDisposed() const override { return disposed; }
  MpvPlayer* mpvPlayer() const override { return nullptr; }
  QCoro::Task<AudioPlaybackEnsureResult> ensureAudioOutput() override { co_return {}; }
  QCoro::Task<void> dispose() override {
    disposed = true;
    co_return;
  }

  bool disposed = false;

 private:
  AppVideoValue m_value;
};

using Layer = LivePreviewSurfaceState::Layer;

// The steps run in order on one pane and each builds on the picture left by the one before, so
// they cannot be reordered or run alone.
TEST(LivePreviewSurfaceState, AChannelChangeKeepsTheOldPictureUntilTheNewPlayerIsReady) {
  LivePreviewSurfaceState pane;
  auto red = std::make_shared<StatePlayer>(true, true);
  auto greenOpening = std::make_shared<StatePlayer>(false, false);
  // Initialised and sized but not playing: this is enough for the pane to switch to it, whereas
  // greenOpening has neither and leaves red in place.
  auto greenSized = std::make_shared<StatePlayer>(true, false, 854);

  struct Step {
    const char* what;
    // In the rows the first flag is the hand-over and the second is loading, followed by the
    // player and its channel. The next test adds a fifth value, the channel the pane itself stands
    // for.
    LivePreviewSnapshot preview;
    bool disposeRed;
    std::shared_ptr<AppVideoController> shown;
    Layer layer;
  };
  const Step steps[] = {
      {"first preview loads: background only",
       {false, true, nullptr, 1},
       false,
       nullptr,
       Layer::background},
      {"red plays", {false, false, red, 1}, false, red, Layer::picture},
      {"change: red disposed, green loading", {false, true, nullptr, 2}, true, red, Layer::picture},
      {"green attached, not initialised",
       {false, true, greenOpening, 2},
       true,
       red,
       Layer::picture},
      {"green has a size: shown", {false, false, greenSized, 2}, true, greenSized, Layer::picture},
      {"stopped: the placeholder",
       {false, false, nullptr, std::nullopt},
       true,
       nullptr,
       Layer::placeholder},
  };
  for (const auto& step : steps) {
    // Set before the sync, so the pane already meets a disposed red while green loads and must
    // still keep its picture.
    if (step.disposeRed) red->disposed = true;
    pane.sync(step.preview);
    EXPECT_EQ(pane.shown(), step.shown) << step.what;
    EXPECT_EQ(pane.layer(), step.layer) << step.what;
  }
}

// When the pane's own channel differs from the preview's, the incoming player is not taken, even
// if it is playing.
TEST(LivePreviewSurfaceState, APaneThatNamesItsChannelNeverShowsAnotherChannelsPicture) {
  LivePreviewSurfaceState pane;
  auto red = std::make_shared<StatePlayer>(true, true);
  auto green = std::make_shared<StatePlayer>(true, true);

  struct Step {
    const char* what;
    LivePreviewSnapshot preview;
    std::shared_ptr<AppVideoController> shown;
    Layer layer;
  };
  // Naming a channel changes the first step: the pane shows the placeholder where an unnamed one
  // shows the bare background. Red comes back once the names match again. In the row with red
  // under green's name, the pane already holds green's picture for channel 2, so it stays; moving
  // on to channel 3 leaves no matching picture.
  const Step steps[] = {
      {"first preview loads: the placeholder",
       {false, true, nullptr, 1, 1},
       nullptr,
       Layer::placeholder},
      {"red plays", {false, false, red, 1, 1}, red, Layer::picture},
      {"focus moves on, red still plays", {false, false, red, 1, 2}, nullptr, Layer::placeholder},
      {"red again: its picture returns", {false, false, red, 1, 1}, red, Layer::picture},
      {"focus moves, green loading", {false, true, nullptr, 1, 2}, nullptr, Layer::placeholder},
      {"green plays", {false, false, green, 2, 2}, green, Layer::picture},
      {"red under green's name: green stays", {false, false, red, 1, 2}, green, Layer::picture},
      {"focus moves on again", {false, false, red, 1, 3}, nullptr, Layer::placeholder},
      {"handed over", {true, false, green, 2, 2}, nullptr, Layer::background},
  };
  for (const auto& step : steps) {
    pane.sync(step.preview);
    EXPECT_EQ(pane.shown(), step.shown) << step.what;
    EXPECT_EQ(pane.layer(), step.layer) << step.what;
  }
}

TEST(LivePreviewSurfaceState, AHandOverLeavesOnlyTheBackground) {
  LivePreviewSurfaceState pane;
  auto player = std::make_shared<StatePlayer>(true, true);
  // sync() answers true here because a picture appears, and again below because it goes away.
  EXPECT_TRUE(pane.sync({false, false, player, 7}));
  // The snapshot still carries the same playing player; the hand-over flag alone takes it off the
  // pane.
  EXPECT_TRUE(pane.sync({true, false, player, 7}));
  EXPECT_EQ(pane.shown(), nullptr);
  EXPECT_EQ(pane.layer(), Layer::background);
  EXPECT_EQ(LivePreviewSurfaceState::kBackground, 0xFF050508u);
}

TEST(LivePreviewSurfaceState, ADisposedPlayerGoesOnceNothingLoads) {
  LivePreviewSurfaceState pane;
  auto old = std::make_shared<StatePlayer>(true, true);
  // Not initialised and without a size, so it cannot take over the picture when the old player
  // goes.
  auto next = std::make_shared<StatePlayer>(false, false);
  pane.sync({false, false, old, 1});
  // Disposed only after it has been shown. A disposed player is kept while something loads, as in
  // the channel change above, but the next snapshot is not loading, so the placeholder replaces
  // it.
  old->disposed = true;
  pane.sync({false, false, next, 1});  // a player, but not loading and the old one gone
  EXPECT_EQ(pane.shown(), nullptr);
  EXPECT_EQ(pane.layer(), Layer::placeholder);
}

TEST(TrailerPreviewSurfaceState,
     TheNextTrailerLoadsOverThePreviousPictureAndAStopShowsTheBackground) {
  using TrailerLayer = TrailerPreviewSurfaceState::Layer;
  TrailerPreviewSurfaceState hero;
  auto first = std::make_shared<StatePlayer>(true, true);
  auto second = std::make_shared<StatePlayer>(true, true);

  // Before the first sync there is no picture to keep, so the background shows.
  EXPECT_EQ(hero.layer(), TrailerLayer::background);
  hero.sync({false, first, "movie:1"});
  EXPECT_EQ(hero.shown(), first);
  first->disposed = true;  // the controller disposes the old player before the next starts
  // Loading with no player yet: the first trailer stays on screen although the key already names
  // the second.
  hero.sync({true, nullptr, "movie:2"});
  EXPECT_EQ(hero.shown(), first);
  EXPECT_EQ(hero.layer(), TrailerLayer::picture);
  // Once loading ends with a player, the picture and the shown key move on together.
  hero.sync({false, second, "movie:2"});
  EXPECT_EQ(hero.shown(), second);
  EXPECT_EQ(hero.shownKey(), "movie:2");
  // No player and nothing loading means a stop. This pane falls back to its background, where the
  // live pane shows a placeholder.
  hero.sync({false, nullptr, std::nullopt});
  EXPECT_EQ(hero.shown(), nullptr);
  EXPECT_EQ(hero.layer(), TrailerLayer::background);
  EXPECT_EQ(TrailerPreviewSurfaceState::kBackground, 0xFF08080Cu);
}

}  // namespace
}  // namespace tarvio::playback
