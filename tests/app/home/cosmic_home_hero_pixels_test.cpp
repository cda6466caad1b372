// The cinematic hero on real libmpv players under Xvfb: the panel's live addresses lead to the
// media server's solid-colour channels, one colour per stream id.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/session/auth_providers.h"
#include "home/cosmic_home_hero.h"
#include "media/media_library.h"
#include "media/media_server.h"
#include "playback/controllers/channel_preview_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/mpv_options.h"
#include "playback/playback_connection_registry.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "support/quick/solid_colour_pixels.h"

namespace tarvio::home {
namespace {

using test_panel::MediaLibrary;
using test_panel::MediaServer;

// An upper limit only: the waits end as soon as their condition holds, so a long limit costs time
// just when a test fails.
constexpr int kWaitMs = 15000;

// Compares channel by channel, because video decoding and colour conversion shift the values a
// little. With the default tolerance 200 matches 160 but not 159.
bool near(QColor a, QColor b, int tolerance = 40) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor colourOf(std::int64_t streamId) { return tarvio::test::solidColourOf(streamId); }

// Built by hand instead of read from the catalogue. The stream id is what counts, since it selects
// the channel and with it the colour to expect.
CosmicCoverItem liveCover(std::int64_t id) {
  data::LiveStream stream;
  stream.streamId = id;
  stream.num = id;
  stream.name = "Channel " + std::to_string(id);
  stream.categoryId = "1";
  return CosmicLiveCover{stream};
}

class CosmicHomeHeroPixels : public ::testing::Test {
 protected:
  // The colour files are prepared once and shared, as the tests in this suite only play them.
  static void SetUpTestSuite() {
    s_dir = new QTemporaryDir;
    s_media = new MediaLibrary(s_dir->path().toStdString());
    s_media->ensureSolidColours();
  }
  static void TearDownTestSuite() {
    // The library goes first, because deleting the QTemporaryDir removes the folder it works in.
    delete s_media;
    delete s_dir;
  }

  void SetUp() override {
    // The null output discards sound, so the players need no audio device.
    playback::setMpvOptionOverrides({{"ao", "null"}});
    ASSERT_TRUE(tarvio::test::openGlWindows()) << "these tests need OpenGL windows (xvfb-run)";
    media = std::make_unique<MediaServer>(
        *s_media, test_panel::MediaServerOptions{
                      .solidColourLive = true, .panelUser = "media", .panelPassword = "plain"});
    fixture = std::make_unique<frame::test::FrameFixture>();
    // Sends the panel's live addresses on to the media server, keeping only the file name: a path
    // ending in "/1002.ts" leads to that server's own "1002.ts". The handler uses media when a
    // request arrives, so the media server must outlive the fixture.
    fixture->panel.addRoute("GET", R"(/live/.*)",
                            [this](const httplib::Request& req, httplib::Response& res) {
                              // The channel's own address on the media server.
                              const std::string file = req.path.substr(req.path.rfind('/') + 1);
                              res.set_redirect(media->url("/live/media/plain/" + file));
                            });
    container = std::make_unique<support::state::ProviderContainer>(fixture->overrides({
        frame::catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles()),
    }));
    auto& c = *container;
    ASSERT_TRUE(support::blockingWait(
        c.notifier(frame::authProvider).loginFromResolvedCredentials(fixture->credentials())));
    // The live repository may not be there yet when the login returns, and the hero needs it for
    // its preview.
    ASSERT_TRUE(frame::test::FrameFixture::waitFor(
        [&] { return c.read(frame::liveRepositoryProvider) != nullptr; }));
    scope = std::make_unique<frame::ServiceScope>(c);

    // The hero holds the state and the stage draws it, so the tests steer the first and measure
    // the pixels of the second.
    scene = std::make_unique<tarvio::test::QmlScene>(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Home\nItem {\n"
        "  id: root\n  property ServiceScope services\n"
        "  CosmicHomeHero { id: hero; objectName: \"hero\"; services: root.services }\n"
        "  CosmicHeroStage { objectName: \"stage\"; anchors.fill: parent; hero: hero } }",
        960, 400, frame::test::servicesOf(*scope));
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    hero = scene->root()->findChild<CosmicHomeHero*>("hero");
    stage = scene->root()->findChild<QQuickItem*>("stage");
    ASSERT_TRUE(hero && stage);
    ASSERT_TRUE(hero->preview());  // the frame's container has a live repository
  }
  void TearDown() override {
    std::weak_ptr<playback::ChannelPreviewController> preview;
    // SetUp may have stopped at a failed assertion before the hero was found. The weak pointer is
    // then empty and counts as expired at once.
    if (hero) preview = hero->preview();
    scene.reset();
    // Other owners may hold the preview controller for a while after the scene is gone, so this
    // waits for the last one to let go.
    tarvio::test::waitUntil([&] { return preview.expired(); }, 8000);
    // The gate and the registry are shared by the whole process, so players and connections are
    // ended here and not left to the next test.
    support::blockingWait(playback::GlobalPlaybackGate::instance().stopAll());
    support::blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
    frame::test::FrameFixture::spin(300);
    // From user to used: the scope was built on the container, the container on the fixture's
    // overrides, and the fixture's panel route points at the media server.
    scope.reset();
    container.reset();
    fixture.reset();
    media.reset();
  }

  // The colour in the middle of the hero.
  QColor heroColour() const {
    // Renders the window and reads it back. The scene position is used directly as an image pixel,
    // which fits a device pixel ratio of 1.
    const QImage image = scene->window().grabWindow();
    const QPointF centre = stage->mapToScene(QPointF(stage->width() / 2, stage->height() / 2));
    return image.pixelColor(centre.toPoint());
  }
  bool heroShows(QColor colour, int ms = kWaitMs) {
    return tarvio::test::waitUntil([&] { return near(heroColour(), colour); }, ms);
  }
  int streamRequests(std::int64_t id) const {
    // The leading slash keeps id 1002 from also matching a file such as "11002.ts".
    const std::string tail = "/" + std::to_string(id) + ".ts";
    int n = 0;
    for (const auto& r : media->requests()) n += r.path.ends_with(tail);
    return n;
  }
  // Samples the hero for `ms`: whether it ever showed the colour.
  bool heroShowedWithin(QColor colour, int ms) {
    QElapsedTimer timer;
    timer.start();
    bool seen = false;
    // Goes on for the whole time even after a hit, so callers can rely on that time having passed.
    // The pauses are about 20 ms, and a colour shown only between two samples goes unnoticed.
    while (timer.elapsed() < ms) {
      seen = seen || near(heroColour(), colour);
      tarvio::test::waitUntil([] { return false; }, 20);
    }
    return seen;
  }

  static QTemporaryDir* s_dir;
  static MediaLibrary* s_media;
  std::unique_ptr<MediaServer> media;
  std::unique_ptr<frame::test::FrameFixture> fixture;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<tarvio::test::QmlScene> scene;
  CosmicHomeHero* hero = nullptr;
  QQuickItem* stage = nullptr;
};

QTemporaryDir* CosmicHomeHeroPixels::s_dir = nullptr;
MediaLibrary* CosmicHomeHeroPixels::s_media = nullptr;

TEST_F(CosmicHomeHeroPixels, AFocusedLiveCoverShowsItsChannelOnlyOnceTheFocusRests) {
  const QColor first = colourOf(1002);
  const QColor second = colourOf(1003);
  // If the two colours were within the tolerance, the checks below could not tell the channels
  // apart.
  ASSERT_FALSE(near(first, second));
  EXPECT_FALSE(near(heroColour(), first));  // the idle hero

  // Before the debounce ends the hero is the channel's cover: its title, not its video.
  hero->focusCover(liveCover(1002));
  EXPECT_FALSE(heroShowedWithin(first, 200));
  // No request at all: the stream is not even opened before the rest is over, rather than opened
  // and hidden.
  EXPECT_EQ(streamRequests(1002), 0);
  EXPECT_TRUE(hero->stage()->showCover());
  EXPECT_EQ(hero->stage()->title(), QStringLiteral("Channel 1002"));
  ASSERT_TRUE(heroShows(first)) << heroColour().name().toStdString();
  EXPECT_EQ(hero->mode(), CosmicHeroMode::livePreview);
  EXPECT_EQ(hero->stage()->badge(), QStringLiteral("LIVE"));

  // The next channel drops the picture at once and shows its own after its own rest.
  hero->focusCover(liveCover(1003));
  // Long enough for a redraw, short enough that the second channel is still waiting for its own
  // rest.
  tarvio::test::waitUntil([] { return false; }, 40);
  EXPECT_FALSE(near(heroColour(), first)) << heroColour().name().toStdString();
  EXPECT_FALSE(near(heroColour(), second));
  ASSERT_TRUE(heroShows(second)) << heroColour().name().toStdString();
}

// No sound output opens (ALSA without a card, and no sound server): the preview plays its
// channel without sound instead of failing for want of audio.
TEST_F(CosmicHomeHeroPixels, ALiveCoverPlaysWithoutSoundWhenNoAudioDeviceOpens) {
  ::setenv("ALSA_CARD", "tarvio-no-card", 1);
  ::setenv("ALSA_PCM_CARD", "tarvio-no-card", 1);
  // Replaces the null output from SetUp, and does so before the focus that starts the channel.
  playback::setMpvOptionOverrides({{"ao", "alsa"}});
  const QColor colour = colourOf(1002);
  hero->focusCover(liveCover(1002));
  // An EXPECT, not an ASSERT, so that the lines below restore the output and the environment even
  // when the picture never comes.
  EXPECT_TRUE(heroShows(colour)) << heroColour().name().toStdString();
  playback::setMpvOptionOverrides({{"ao", "null"}});
  ::unsetenv("ALSA_CARD");
  ::unsetenv("ALSA_PCM_CARD");
}

}  // namespace
}  // namespace tarvio::home
