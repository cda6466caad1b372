#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <mpv/client.h>

// Only the forward declarations: moc cannot parse <coroutine>.
#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "playback/mpv_options.h"

namespace tarvio::playback {

// One track of the loaded media as the demuxer describes it (0 where it says nothing).
struct MpvTrack {
  std::int64_t id = 0;
  QString type;  // "video", "audio" or "sub"
  QString codec;
  int width = 0;
  int height = 0;
  double fps = 0;
  int sampleRate = 0;
  int channelCount = 0;
  std::int64_t bitrate = 0;
  bool operator==(const MpvTrack&) const = default;
};

// The engine state the controllers, statistics and watchdog read.
struct MpvPlayerState {
  bool playing = false;
  bool completed = false;
  bool buffering = false;
  double position = 0;  // seconds
  double duration = 0;  // seconds
  int width = 0;        // display size of the decoded picture; rotation applied
  int height = 0;
  QString videoOutput;  // the running video output ("libmpv", "null"); empty while none runs
  std::vector<MpvTrack> tracks;
};

// What a player is created with.
struct MpvPlayerSetup {
  std::vector<MpvOption> options;
  // One "Name: value" entry per header, handed to libmpv as a list (never comma-joined).
  std::vector<std::string> httpHeaderFields;
};

// Owns one libmpv core and mirrors its state on the UI thread.
//
// Thread: UI thread only. libmpv's wakeup callback (any thread) only queues drain() on this
// object's thread; every libmpv call happens there, never inside a libmpv callback.
// Each change signal fires only when its value changes; errorMessage fires for every error
// line of the file, stream, cplayer, vd and ad modules and for FFmpeg's "tcp:" lines.
// Requests are asynchronous: each task completes when libmpv has answered it, and fails with
// MpvError when libmpv refused it or PlayerDisposedError once the player is disposed.
class MpvPlayer : public QObject {
  Q_OBJECT

 public:
  // Creates and initialises the core; throws MpvError when libmpv refuses an option.
  explicit MpvPlayer(const MpvPlayerSetup& setup, QObject* parent = nullptr);
  ~MpvPlayer() override;

  const MpvPlayerState& state() const { return m_state; }
  bool isDisposed() const { return !m_handle; }
  // The core for surfaces and statistics: it lives while any holder keeps this pointer (a
  // render context must be freed before the core goes). Null after dispose().
  std::shared_ptr<mpv_handle> handle() const { return m_handle; }
  // After dispose(): the core is destroyed, its stream closed (a surface may have held it on).
  // Set only once the engine's shutdown has returned, not when its last holder lets go.
  bool hasClosedCore() const { return !m_handle && m_coreClosed->load(); }

  // Loads the address as the only playlist entry (it stays paused until play()).
  QCoro::Task<void> loadFile(QString address);
  // Unpauses and follows the engine's pause state from now on; after the end of the media it
  // first seeks back to the start of the first entry.
  QCoro::Task<void> play();
  // Pauses and stops following the engine's pause state until the next play().
  QCoro::Task<void> pause();
  // Switches video decoding on; a surface calls it when it attaches.
  QCoro::Task<void> enableVideo();
  // Shows the subtitle track with that id (libmpv draws it over the picture in the style of
  // mpvOptionsFor), or none.
  QCoro::Task<void> selectSubtitle(std::optional<std::int64_t> trackId);

  QCoro::Task<void> setString(const char* name, QString value);
  QCoro::Task<void> setDouble(const char* name, double value);
  QCoro::Task<void> setFlag(const char* name, bool value);
  QCoro::Task<void> command(QStringList args);

  // Direct reads of a property (none when it is unavailable or the player is disposed).
  std::optional<QString> getString(const char* name) const;
  std::optional<double> getDouble(const char* name) const;
  std::optional<std::int64_t> getInt(const char* name) const;
  std::optional<bool> getFlag(const char* name) const;
  // Maps become QVariantMap, lists QVariantList.
  QVariant getNode(const char* name) const;

  // Stops the media and releases this object's hold on the core; later requests fail with
  // PlayerDisposedError. Safe to call more than once.
  void dispose();

 signals:
  void playingChanged(bool playing);
  void completedChanged(bool completed);
  void bufferingChanged(bool buffering);
  void positionChanged(double seconds);
  void durationChanged(double seconds);
  void tracksChanged();
  void widthChanged(int width);
  void heightChanged(int height);
  // After every change of the video parameters, once width and height are up to date.
  void videoParamsChanged();
  void errorMessage(const QString& text);
  // Once, when dispose() ran (waits on this player end there).
  void disposed();

 private:
  struct Event;
  struct PendingReply;
  class ReplyAwaiter;

  static void onWakeup(void* self);
  void drain();
  void apply(const Event& event);
  void applyProperty(const Event& event);
  void applyVideoParams(const QVariant& params);
  QCoro::Task<void> awaitReply(std::uint64_t id, int submitError, std::string what);
  std::uint64_t nextReplyId() { return ++m_lastReplyId; }
  mpv_handle* liveHandle() const;

  void setPlaying(bool v);
  void setCompleted(bool v);
  void setBuffering(bool v);

  std::shared_ptr<mpv_handle> m_handle;
  // Shared with the core's deleter, which may run on any thread after this player went.
  std::shared_ptr<std::atomic<bool>> m_coreClosed = std::make_shared<std::atomic<bool>>(false);
  std::atomic<bool> m_drainQueued{false};
  std::unordered_map<std::uint64_t, PendingReply*> m_pending;
  std::uint64_t m_lastReplyId = 0;
  MpvPlayerState m_state;
  bool m_eof = false;
  // The engine's pause state is mirrored into `playing` only after play().
  bool m_followPause = false;
  // The first core-idle change after a pause (or the paused start) is the pause itself.
  bool m_ignoreCoreIdle = true;
};

}  // namespace tarvio::playback
