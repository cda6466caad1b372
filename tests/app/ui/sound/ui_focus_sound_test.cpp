/*
 * Tests the ticks played when focus moves: the gap kept between starts, the player kinds that
 * silence them, samples that fail to load, and how a window lends the sounds to the focus wrappers
 * in its scene. UiFocusSound takes its surroundings as functions and a clock, so the fixture can
 * feed it fake samples, a chosen player kind and time moved by hand. The fakes write what they are
 * asked to do into one log, which the assertions read. The last test loads the real samples
 * through Qt's sound effect.
 */
#include "ui/sound/ui_focus_sound.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"
#include "ui/sound/sound_effect_short_sound.h"
#include "ui/sound/window_focus_sound.h"

namespace tarvio::ui {
namespace {

using playback::ActivePlayerKind;

// Kept by the fixture because the sound under test owns the fakes and the test has no pointer to
// them. loadFails is the one field a test sets, to steer the fakes; the others are written by them
// and their factory.
struct FakeLog {
  int made = 0;
  int loads = 0;
  std::vector<QString> played;
  bool loadFails = false;
};

// Remembers its source even when the load fails, and logs the file name at each restart, so
// log.played gives the samples in the order they were started.
class FakeSound : public ShortSound {
 public:
  explicit FakeSound(FakeLog& log) : m_log(log) {}
  bool load(const QUrl& source) override {
    ++m_log.loads;
    m_source = source;
    return !m_log.loadFails;
  }
  bool restart() override {
    m_log.played.push_back(m_source.fileName());
    return true;
  }

 private:
  FakeLog& m_log;
  QUrl m_source;
};

class UiFocusSoundTest : public ::testing::Test {
 protected:
  // The functions read the fixture's fields at each call, not when the sound is made, so a test
  // may change kind or animationsDisabled afterwards and the same sound follows.
  UiFocusSound make() {
    return UiFocusSound(
        UiFocusSound::Environment{[this] {
                                    ++log.made;
                                    return std::make_unique<FakeSound>(log);
                                  },
                                  [this] { return UiFocusSound::silencesFocusSounds(kind); },
                                  [this] { return animationsDisabled; }, &clock});
  }

  FakeLog log;
  support::ManualClock clock{10'000};
  ActivePlayerKind kind = ActivePlayerKind::none;
  bool animationsDisabled = false;
};

TEST_F(UiFocusSoundTest, OneStartPer35Milliseconds) {
  UiFocusSound sound = make();
  EXPECT_EQ(log.made, 0) << "no player before the first sound";
  EXPECT_TRUE(sound.playNavFocus(true));
  clock.advance(20);
  EXPECT_FALSE(sound.playNavFocus(true));
  EXPECT_EQ(log.played.size(), 1u) << "20 ms apart: one tick";
  // The gap counts from the last tick that sounded: now 40 ms have passed since that one but only
  // 20 since the refused call, and the tick plays.
  clock.advance(20);
  EXPECT_TRUE(sound.playNavFocus(true)) << "40 ms after the first";
  clock.advance(34);
  EXPECT_FALSE(sound.playNavFocus(true));
  clock.advance(1);
  EXPECT_TRUE(sound.playNavFocus(true)) << "exactly 35 ms";
  EXPECT_EQ(log.played.size(), 3u);
  EXPECT_EQ(log.made, 1);
}

TEST_F(UiFocusSoundTest, SpatialSampleFollowsItsTick) {
  UiFocusSound sound = make();
  // One call starts two samples, tick first; the spatial one is not held back by the gap its own
  // tick has just opened.
  EXPECT_TRUE(sound.playSpatialFocus(false, true));
  EXPECT_EQ(log.played, (std::vector<QString>{QStringLiteral("focus_nav_tick.wav"),
                                              QStringLiteral("focus_spatial_nav.wav")}));
  clock.advance(10);
  EXPECT_FALSE(sound.playSpatialFocus(false, true)) << "inside the gap neither sounds";
  EXPECT_EQ(log.played.size(), 2u);
}

TEST_F(UiFocusSoundTest, SilentWhileVideoPlaysUnlessAllowed) {
  // The flag says whether the kind silences the ticks. Live and the two previews do; vod, its
  // prefetch and radio do not.
  const std::pair<ActivePlayerKind, bool> kinds[] = {
      {ActivePlayerKind::none, false},       {ActivePlayerKind::live, true},
      {ActivePlayerKind::livePreview, true}, {ActivePlayerKind::trailerPreview, true},
      {ActivePlayerKind::vod, false},        {ActivePlayerKind::vodPrefetch, false},
      {ActivePlayerKind::radio, false},
  };
  UiFocusSound sound = make();
  for (const auto& [active, silent] : kinds) {
    SCOPED_TRACE(playback::kindName(active).toStdString());
    kind = active;
    EXPECT_EQ(sound.enabledForPlatform(false, true), !silent);
    EXPECT_TRUE(sound.enabledForPlatform(true, true));
    EXPECT_FALSE(sound.enabledForPlatform(true, false)) << "never on a non-TV layout";
  }
  kind = ActivePlayerKind::live;
  EXPECT_FALSE(sound.playNavFocus(true));
  // The arguments are the other way round here: playNavFocus takes the TV layout first and the
  // leave to sound over video second, enabledForPlatform the reverse. The refused call above
  // opened no gap, as this one sounds with the clock unmoved.
  EXPECT_TRUE(sound.playNavFocus(true, true));
  kind = ActivePlayerKind::none;
  // Disabled animations win even over the leave to sound.
  animationsDisabled = true;
  EXPECT_FALSE(sound.enabledForPlatform(true, true));
}

TEST_F(UiFocusSoundTest, AMissingSampleIsTriedAgain) {
  UiFocusSound sound = make();
  log.loadFails = true;
  // Both samples are tried and both fail, which makes two loads. The first play tries its own
  // sample again (three), and the next one, with loadFails lifted, succeeds on the fourth.
  sound.preload();
  EXPECT_EQ(log.loads, 2);
  EXPECT_FALSE(sound.playNavFocus(true));
  EXPECT_EQ(log.loads, 3) << "not ready: loaded again before playing";
  log.loadFails = false;
  // A step well past the 35 ms gap, so the next result rests on the loading alone.
  clock.advance(100);
  EXPECT_TRUE(sound.playNavFocus(true));
  clock.advance(100);
  EXPECT_TRUE(sound.playNavFocus(true));
  EXPECT_EQ(log.loads, 4) << "ready: not loaded again";
  EXPECT_EQ(log.made, 2) << "one player per sample, kept";
}

// A focus wrapper plays through the sounds its window borrows: nothing before they are attached,
// one tick per focus arrival while they are, nothing once their owner has let them go.
TEST_F(UiFocusSoundTest, AWrapperPlaysTheSoundsItsWindowBorrows) {
  test::QmlScene scene(
      "import QtQuick\nimport Tarvio.Ui\n"
      "Item { TvFocusable { objectName: 'a'; width: 40; height: 40; playNavSound: true }\n"
      "  TvFocusable { objectName: 'b'; x: 50; width: 40; height: 40; playNavSound: true } }",
      200, 100);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  auto* a = scene.root()->findChild<QQuickItem*>("a");
  auto* b = scene.root()->findChild<QQuickItem*>("b");
  ASSERT_TRUE(a && b);
  a->forceActiveFocus();
  EXPECT_TRUE(log.played.empty()) << "the window has no sounds yet";

  // The two empty functions are the checks for the player kind and for animations; without them
  // the tick still sounds.
  auto sound = std::make_shared<UiFocusSound>(UiFocusSound::Environment{
      [this] { return std::make_unique<FakeSound>(log); }, {}, {}, &clock});
  WindowFocusSound::attach(&scene.window(), sound);
  EXPECT_EQ(WindowFocusSound::of(&scene.window()), sound);
  b->forceActiveFocus();
  EXPECT_EQ(log.played, std::vector<QString>{QStringLiteral("focus_nav_tick.wav")});
  EXPECT_EQ(sound->starts(), 1);

  // This was the last owner: attaching left the window with no share, as the null below shows.
  sound.reset();
  EXPECT_EQ(WindowFocusSound::of(&scene.window()), nullptr);
  // Past the gap, so the gap is not what keeps the next focus change silent.
  clock.advance(100);
  a->forceActiveFocus();
  EXPECT_EQ(log.played.size(), 1u) << "the owner let them go";
}

TEST(SoundEffectShortSound, TheRealEffectReadiesBothSamples) {
  for (const QUrl& source : {UiFocusSound::tickSource(), UiFocusSound::spatialSource()}) {
    SCOPED_TRACE(source.toString().toStdString());
    // QFile wants a resource path behind a colon, not a URL: qrc:/x.wav has the path /x.wav, which
    // becomes :/x.wav.
    ASSERT_TRUE(QFile::exists(QLatin1Char(':') + source.path()));
    SoundEffectShortSound sound;
    ASSERT_TRUE(sound.load(source));
    // QSoundEffect loads in the background, so a true from load does not yet mean Ready.
    EXPECT_TRUE(
        test::waitUntil([&] { return sound.effect().status() == QSoundEffect::Ready; }, 5000));
    EXPECT_TRUE(sound.restart());
  }
  // A resource that does not exist is refused by load itself, with no wait for a status.
  SoundEffectShortSound missing;
  EXPECT_FALSE(missing.load(QUrl(QStringLiteral("qrc:/assets/ui/no_such.wav"))));
}

}  // namespace
}  // namespace tarvio::ui
