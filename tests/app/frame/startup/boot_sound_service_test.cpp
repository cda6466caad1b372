/*
 * Checks the order, volumes and waits with which the boot sound service drives its whoosh,
 * ambience and finish players. The call-order tests build a Scene, whose factory hands the service
 * recording players and whose wait function returns at once, so a fade leaves a list of lines
 * instead of taking time. A test acts on the service, takes the lines and compares the whole list;
 * taking empties it, so lines from the set-up have to be taken first. The last two tests read the
 * samples of the sound files and play them through real mpv cores with a null audio output.
 */
#include "frame/startup/boot_sound_service.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>

#include "frame/startup/mpv_boot_sound_player.h"
#include "playback/mpv_player.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"

namespace tarvio::frame {
namespace {

using Sound = BootSoundService::Sound;

// What the scene asked of its players, in order: the volume sequence of a fade is nothing a
// sound core can tell afterwards. The real cores run in the last tests.
struct Calls {
  // One list shared by the three players keeps the order between them, such as the finish starting
  // before the ambience fades.
  std::vector<std::string> lines;
  // The flags are read at the time of a call, so a test can set them after the Scene is built.
  bool failVolumes = false;
  bool failSources = false;
};

// Logs a request that succeeds as one line and fails on demand. The throws sit inside coroutine
// bodies, so an error reaches the service when it awaits the task and not at the call itself.
class RecordingPlayer : public BootSoundPlayer {
 public:
  RecordingPlayer(std::shared_ptr<Calls> calls, Sound sound)
      : m_calls(std::move(calls)),
        m_name(sound == Sound::whoosh     ? "whoosh"
               : sound == Sound::ambience ? "ambience"
                                          : "finish") {}
  QCoro::Task<void> setSource(QUrl source, bool loop) override {
    if (m_calls->failSources) throw std::runtime_error("no sample");
    log("source " + source.fileName().toStdString() + (loop ? " loop" : ""));
    // Reached only when the source was accepted, so a restart after a failed setSource throws as
    // well.
    m_hasSource = true;
    co_return;
  }
  QCoro::Task<void> setVolume(double volume) override {
    if (m_calls->failVolumes) throw std::runtime_error("no device");
    char text[32];
    // Four decimals tell the fade steps apart and keep rounding noise out of the comparison:
    // 0.7932 * 6 / 8 is logged as 0.5949.
    std::snprintf(text, sizeof text, "volume %.4f", volume);
    log(text);
    co_return;
  }
  QCoro::Task<void> restart() override {
    if (!m_hasSource) throw std::runtime_error("no sample");
    log("restart");
    co_return;
  }
  QCoro::Task<void> stop() override {
    log("stop");
    co_return;
  }

 private:
  void log(const std::string& what) { m_calls->lines.push_back(m_name + " " + what); }
  std::shared_ptr<Calls> m_calls;
  std::string m_name;
  bool m_hasSource = false;
};

// The service's lambdas use calls and, through this, waits. Both are therefore declared before
// service, and a Scene must stay at the address where it was built.
struct Scene {
  std::shared_ptr<Calls> calls = std::make_shared<Calls>();
  std::vector<std::int64_t> waits;
  BootSoundService service{BootSoundService::Environment{
      [calls = calls](Sound sound) { return std::make_unique<RecordingPlayer>(calls, sound); },
      [this](std::chrono::milliseconds ms) -> QCoro::Task<void> {
        waits.push_back(ms.count());
        co_return;
      },
      {}}};
  std::vector<std::string> take() { return std::exchange(calls->lines, {}); }
};

TEST(BootSoundService, AmbienceLevelFollowsTheProgress) {
  struct Case {
    double progress;
    double level;
  };
  // The points lie on two straight lines that meet at 0.85. Below it the level is 0.58 + 0.18 *
  // progress, so 0.5 gives 0.67 and 0.85 gives 0.733; above it the slope is 0.43, so 0.99 gives
  // 0.733 + 0.14 * 0.43 = 0.7932.
  const Case cases[] = {{0.0, 0.58}, {0.5, 0.67}, {0.85, 0.733}, {0.99, 0.7932}, {1.0, 0.7975}};
  for (const Case& c : cases) {
    EXPECT_NEAR(BootSoundService::ambienceLevel(c.progress), c.level, 1e-9) << c.progress;
  }
}

TEST(BootSoundService, StartPlaysWhooshAndAmbienceAndProgressIsClamped) {
  Scene scene;
  support::blockingWait(scene.service.startBootAmbience());
  EXPECT_TRUE(scene.service.active());
  // The three sources are loaded before the first sound starts, and a volume is set before its
  // restart so that a sound does not begin at another level. 0.58 is the ambience level for
  // progress 0; the finish is loaded but stays silent.
  EXPECT_EQ(scene.take(), (std::vector<std::string>{
                              "whoosh source boot_whoosh.wav",
                              "ambience source boot_spatial_ambience.wav loop",
                              "finish source boot_finish.wav",
                              "whoosh volume 0.8200",
                              "whoosh restart",
                              "ambience volume 0.5800",
                              "ambience restart",
                          }));

  // 1.4 is clamped to 1.0, so the volume is the level of a full bar, 0.7975, and not one
  // extrapolated beyond it.
  scene.service.updateProgress(1.4);
  EXPECT_DOUBLE_EQ(scene.service.progress(), 1.0);
  EXPECT_EQ(scene.take(), std::vector<std::string>{"ambience volume 0.7975"});
}

TEST(BootSoundService, StopFadesTheAmbienceInNineStepsAndLetsTheFinishPlay) {
  Scene scene;
  support::blockingWait(scene.service.startBootAmbience());
  scene.service.updateProgress(0.99);
  // Drops the start lines and the volume line for 0.99, which leaves the fade alone in the list.
  scene.take();
  support::blockingWait(scene.service.stopBootAmbience());
  // The finish starts first and sounds over the fade. The ambience goes from its current level to
  // zero in eighths: 0.7932 * 8/8, then * 7/8 = 0.6941, down to 0/8, which makes nine volumes. The
  // finish gets no stop, so it can play out.
  EXPECT_EQ(scene.take(), (std::vector<std::string>{
                              "finish volume 0.8800",
                              "finish restart",
                              "ambience volume 0.7932",
                              "ambience volume 0.6941",
                              "ambience volume 0.5949",
                              "ambience volume 0.4958",
                              "ambience volume 0.3966",
                              "ambience volume 0.2974",
                              "ambience volume 0.1983",
                              "ambience volume 0.0992",
                              "ambience volume 0.0000",
                              "ambience stop",
                              "whoosh stop",
                          }));
  // Nine waits of 50 ms, one for each volume, make a fade of 450 ms.
  EXPECT_EQ(scene.waits, std::vector<std::int64_t>(9, 50));
  EXPECT_FALSE(scene.service.active());

  // After the end, progress changes nothing, and the splash going away cuts no finish sound.
  scene.service.updateProgress(0.5);
  scene.service.resetSession();
  EXPECT_TRUE(scene.take().empty());
}

TEST(BootSoundService, SilentHaltCutsAllThreeAndResetEndsAnActiveSession) {
  struct Case {
    const char* name;
    bool viaReset;
  };
  // Both ways of ending must give the same three stops. resetSession returns no task to wait for
  // here, so its stops have to be in the list as soon as it returns.
  for (const Case c : {Case{"live player", false}, Case{"splash disposed", true}}) {
    Scene scene;
    support::blockingWait(scene.service.startBootAmbience());
    scene.service.updateProgress(0.6);
    scene.take();
    if (c.viaReset) {
      scene.service.resetSession();
    } else {
      support::blockingWait(scene.service.halt(false));
    }
    EXPECT_EQ(scene.take(),
              (std::vector<std::string>{"ambience stop", "whoosh stop", "finish stop"}))
        << c.name;
    // No wait means no fade: the sounds are cut at once.
    EXPECT_TRUE(scene.waits.empty()) << c.name;
    EXPECT_FALSE(scene.service.active()) << c.name;
    // A halt keeps the progress it was given, 0.6, while a reset puts it back to 0 for the next
    // session.
    EXPECT_EQ(scene.service.progress(), c.viaReset ? 0.0 : 0.6) << c.name;
  }
}

TEST(BootSoundService, FailuresEndTheSessionQuietly) {
  // No sample: preload gives up, the start plays nothing over unset players.
  Scene noSamples;
  noSamples.calls->failSources = true;
  support::blockingWait(noSamples.service.startBootAmbience());
  EXPECT_FALSE(noSamples.service.active());

  // No device: the start ends the session; a halt that fails stops every player.
  Scene noDevice;
  noDevice.calls->failVolumes = true;
  support::blockingWait(noDevice.service.startBootAmbience());
  EXPECT_FALSE(noDevice.service.active());
  noDevice.take();
  // Setting the finish volume is the first step of a normal stop, and it throws here. The service
  // must swallow the error and still stop the players, the finish included.
  support::blockingWait(noDevice.service.stopBootAmbience());
  EXPECT_EQ(noDevice.take(),
            (std::vector<std::string>{"whoosh stop", "ambience stop", "finish stop"}));
}

// The 16-bit samples of a WAV in the resources.
std::vector<std::int16_t> samplesOf(const QUrl& source) {
  // The path of a qrc URL starts with a slash, and QFile opens resources under a colon prefix, so
  // "/a.wav" becomes ":/a.wav".
  QFile file(QLatin1Char(':') + source.path());
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  const qsizetype at = bytes.indexOf("data");
  if (at < 0) return {};
  // The samples begin 8 bytes after the chunk name: 4 for "data" and 4 for the chunk's size. With
  // "data" at byte 36 they start at 44. The count runs to the end of the file, so the data chunk
  // has to be the last one.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size() - at - 8) / 2);
  std::memcpy(samples.data(), bytes.constData() + at + 8, samples.size() * 2);
  return samples;
}

TEST(BootSoundService, TheSoundsAreThereAndTheAmbienceLoopsWithoutAClick) {
  for (const Sound sound : {Sound::whoosh, Sound::ambience, Sound::finish}) {
    const auto samples = samplesOf(BootSoundService::source(sound));
    // A missing or unreadable file comes back as an empty vector and fails here. The assert also
    // ends the test before front and back are called on an empty loop.
    ASSERT_GT(samples.size(), 24000U) << BootSoundService::source(sound).toString().toStdString();
  }
  const auto loop = samplesOf(BootSoundService::source(Sound::ambience));
  // An int, because the distance between two 16-bit samples can reach 65535, which does not fit in
  // 16 bits.
  int largestStep = 0;
  for (std::size_t i = 1; i < loop.size(); ++i) {
    largestStep = std::max(largestStep, std::abs(loop[i] - loop[i - 1]));
  }
  // The seam is no larger a step than the sound takes anywhere inside.
  EXPECT_LE(std::abs(loop.front() - loop.back()), largestStep);
  // In a file of constant samples the seam check would hold trivially with 0 <= 0.
  EXPECT_GT(largestStep, 0);
}

TEST(BootSoundService, RealCoresPlayTheSceneWithoutASoundDevice) {
  // Borrowed pointers, indexed by the Sound value: 1 is the ambience, 2 the finish. The service
  // owns the players, so they are valid only while it lives.
  std::vector<MpvBootSoundPlayer*> cores(3);
  BootSoundService service(BootSoundService::Environment{
      [&cores](Sound sound) {
        auto player =
            std::make_unique<MpvBootSoundPlayer>(std::vector<playback::MpvOption>{{"ao", "null"}});
        cores[static_cast<int>(sound)] = player.get();
        return player;
      },
      {},
      {}});
  support::blockingWait(service.startBootAmbience());
  // Has to hold before the cores are used, since a failed start may leave an entry null.
  ASSERT_TRUE(service.active());
  auto& ambience = cores[1]->core();
  // A moving position shows that the core really plays; an accepted command alone would not.
  ASSERT_TRUE(tarvio::test::waitUntil([&] { return ambience.state().position > 0.2; }, 10000));
  EXPECT_EQ(ambience.getString("loop-file"), QString("inf"));
  // mpv counts volume in percent, so the level 0.58 reads as 58 and, further down, 0.7975 as 79.75
  // and 0.88 as 88.
  EXPECT_NEAR(ambience.getDouble("volume").value_or(0), 58.0, 1e-6);
  // No value means that the core opened no video output for a sound.
  EXPECT_EQ(ambience.getString("current-vo"), std::nullopt);

  service.updateProgress(1.4);
  ASSERT_TRUE(tarvio::test::waitUntil(
      [&] { return std::abs(ambience.getDouble("volume").value_or(0) - 79.75) < 1e-6; }, 5000));

  support::blockingWait(service.stopBootAmbience());
  auto& finish = cores[2]->core();
  // The engine drops the file on its own thread just after the stop command returns.
  EXPECT_TRUE(
      tarvio::test::waitUntil([&] { return !ambience.getString("path").has_value(); }, 2000));
  EXPECT_NEAR(finish.getDouble("volume").value_or(0), 88.0, 1e-6);
  EXPECT_TRUE(finish.getString("path").has_value());  // still playing out its 1.6 s
  EXPECT_FALSE(service.active());
}

}  // namespace
}  // namespace tarvio::frame
