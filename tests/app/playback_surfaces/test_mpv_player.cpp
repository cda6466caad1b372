/*
 * Runs a real libmpv core for the surface tests and makes the clip they play. The constructor sets
 * the options, observes two properties and installs a wakeup, which queues drain(); that turns
 * property changes into size and playing state with their signals. Video stays off until
 * enableVideoOutput() switches the output to libmpv and selects a track. The core is held by a
 * shared pointer, so a render context can keep it beyond the player.
 */
#include "app/playback_surfaces/test_mpv_player.h"

#include <QProcess>

namespace tarvio::test {

namespace {

// These go out as the reply id of each observed property and come back in reply_userdata, where
// drain() tells the two apart.
enum ObservedProperty : uint64_t { kVideoParams = 1, kPause = 2 };

}  // namespace

TestMpvPlayer::TestMpvPlayer() {
  mpv_handle* handle = mpv_create();
  // All of this is set before mpv_initialize, so the core never starts with a user's config. With
  // idle on, the core stays alive with no file loaded, which lets a test stop and open again.
  for (const auto& [name, value] :
       std::initializer_list<std::pair<const char*, const char*>>{{"config", "no"},
                                                                  {"terminal", "no"},
                                                                  {"ytdl", "no"},
                                                                  {"idle", "yes"},
                                                                  {"pause", "yes"},
                                                                  {"keep-open", "yes"},
                                                                  {"vo", "null"},
                                                                  {"vid", "no"},
                                                                  {"ao", "null"},
                                                                  {"hwdec", "no"},
                                                                  {"osc", "no"},
                                                                  {"osd-level", "0"},
                                                                  {"audio-display", "no"},
                                                                  {"gpu-hwdec-interop", "no"}}) {
    mpv_set_option_string(handle, name, value);
  }
  if (qEnvironmentVariableIsSet("TARVIO_MPV_LOG")) {  // engine log on stderr, for debugging
    // Overrides the "no" set in the list above, so it has to come after the loop.
    mpv_set_option_string(handle, "terminal", "yes");
    mpv_set_option_string(handle, "msg-level", "all=v");
  }
  mpv_initialize(handle);
  // Whoever drops the last reference shuts the core down, so nothing else may destroy the raw
  // handle.
  m_core = std::shared_ptr<mpv_handle>(handle, &mpv_terminate_destroy);
  mpv_observe_property(handle, kVideoParams, "video-params", MPV_FORMAT_NODE);
  mpv_observe_property(handle, kPause, "pause", MPV_FORMAT_FLAG);
  // libmpv may call this from any of its threads and forbids client API calls inside it, so the
  // work is queued to the player's own thread. Qt drops queued calls for an object that is gone.
  mpv_set_wakeup_callback(
      handle,
      [](void* self) {
        QMetaObject::invokeMethod(static_cast<TestMpvPlayer*>(self), &TestMpvPlayer::drain,
                                  Qt::QueuedConnection);
      },
      this);
}

TestMpvPlayer::~TestMpvPlayer() {
  // After this no wakeup runs; a render context may keep the core a little longer.
  mpv_set_wakeup_callback(m_core.get(), nullptr, nullptr);
}

void TestMpvPlayer::command(std::initializer_list<const char*> args) {
  std::vector<const char*> argv(args);
  // libmpv finds the end of the arguments by a null pointer.
  argv.push_back(nullptr);
  mpv_command_async(m_core.get(), 0, argv.data());
}

void TestMpvPlayer::open(const QString& path) {
  const QByteArray file = path.toUtf8();
  command({"loadfile", file.constData(), "replace"});
}

void TestMpvPlayer::play() { mpv_set_property_string(m_core.get(), "pause", "no"); }

void TestMpvPlayer::pause() { mpv_set_property_string(m_core.get(), "pause", "yes"); }

void TestMpvPlayer::stop() { command({"stop"}); }

void TestMpvPlayer::enableVideoOutput(const playback::SurfaceConfiguration& configuration) {
  ++m_videoOutputRequests;
  const QByteArray hwdec = configuration.hwdec.toUtf8();
  char* vo = mpv_get_property_string(m_core.get(), "vo");
  // The output is written only when it differs: the first request turns null into libmpv, later
  // ones leave it alone.
  if (QByteArray(vo) != "libmpv") mpv_set_property_string(m_core.get(), "vo", "libmpv");
  mpv_free(vo);
  mpv_set_property_string(m_core.get(), "hwdec", hwdec.constData());
  // No output running (never started, or a freed render context disabled it): select the
  // track anew so the output starts; otherwise keep it.
  char* currentVo = mpv_get_property_string(m_core.get(), "current-vo");
  // The property string is null while no output exists. Setting the track to "auto" when it
  // already is "auto" would change nothing, hence the step through "no".
  if (!currentVo) mpv_set_property_string(m_core.get(), "vid", "no");
  mpv_free(currentVo);
  // Comes last, so that the output starts with vo and hwdec already in place.
  mpv_set_property_string(m_core.get(), "vid", "auto");
}

void TestMpvPlayer::drain() {
  if (!m_core) return;
  // One wakeup can stand for several events, so the queue is emptied each time. The zero timeout
  // keeps this from blocking, and event data is valid only until the next mpv_wait_event.
  while (true) {
    mpv_event* event = mpv_wait_event(m_core.get(), 0);
    if (event->event_id == MPV_EVENT_NONE) break;
    if (event->event_id != MPV_EVENT_PROPERTY_CHANGE) continue;
    const auto* property = static_cast<mpv_event_property*>(event->data);
    if (event->reply_userdata == kPause && property->format == MPV_FORMAT_FLAG) {
      const bool playing = *static_cast<int*>(property->data) == 0;
      if (playing != m_playing) emit playingChanged(m_playing = playing);
    } else if (event->reply_userdata == kVideoParams) {
      // Zero stands when the parameters are unavailable or not a map, so a stopped player reports
      // 0x0.
      int width = 0;
      int height = 0;
      if (property->format == MPV_FORMAT_NODE) {
        const auto* node = static_cast<mpv_node*>(property->data);
        if (node->format == MPV_FORMAT_NODE_MAP) {
          for (int i = 0; i < node->u.list->num; ++i) {
            const QByteArray key(node->u.list->keys[i]);
            const mpv_node& value = node->u.list->values[i];
            if (value.format != MPV_FORMAT_INT64) continue;
            if (key == "dw") width = static_cast<int>(value.u.int64);
            if (key == "dh") height = static_cast<int>(value.u.int64);
          }
        }
      }
      // The member is assigned before its signal goes out, but width goes first: from 0x0 to
      // 640x360, a widthChanged slot still reads height 0.
      if (width != m_width) emit widthChanged(m_width = width);
      if (height != m_height) emit heightChanged(m_height = height);
    }
  }
}

QString makeSolidColourClip(const QString& folder, const QString& colour, int width, int height) {
  const QString path = folder + QStringLiteral("/solid.mp4");
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"),
               {"-hide_banner",
                "-loglevel",
                "error",
                "-y",
                "-f",
                "lavfi",
                "-i",
                QStringLiteral("color=c=%1:s=%2x%3:r=25:d=10").arg(colour).arg(width).arg(height),
                "-f",
                "lavfi",
                "-i",
                "anullsrc=r=48000:cl=stereo",
                "-shortest",
                "-c:v",
                "libx264",
                "-preset",
                "ultrafast",
                "-pix_fmt",
                "yuv420p",
                "-c:a",
                "aac",
                path});
  // The wait also fails when ffmpeg could not be started.
  if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) return {};
  return path;
}

}  // namespace tarvio::test
