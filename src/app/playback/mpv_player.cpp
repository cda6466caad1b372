/*
 * Drives one libmpv core through its asynchronous calls and turns its events into signals and a
 * cached state. A wakeup from a libmpv thread queues drain(), which copies the waiting events and
 * hands them to apply() one by one. Setters and commands submit a request under a fresh id and
 * suspend until drain() meets the reply, so they need a running event loop. Slots may dispose or
 * delete the player, so event handlers with more to do after an emit check a QPointer first.
 * dispose() fails the waiting requests and lets go of the core, which ends once its last holder
 * releases it.
 */
#include "playback/mpv_player.h"

#include <coroutine>
#include <cstring>
#include <utility>

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QVariantList>
#include <QVariantMap>

#include "playback/playback_log.h"
#include "playback/player_errors.h"
#include "support/memory/heap.h"

namespace tarvio::playback {

namespace {

// Typed ids of the observed properties (reply_userdata of their change events).
enum class Observed : std::uint64_t {
  // These ids come back only in property events and request ids only in reply events, so the two
  // number ranges may overlap.
  pause = 1,
  eofReached,
  pausedForCache,
  coreIdle,
  timePos,
  duration,
  videoParams,
  trackList,
  currentVo,
};

// The format decides which field of Event drain() fills: flag, number or node. applyProperty() has
// to read the matching one.
struct ObservedProperty {
  Observed id;
  const char* name;
  mpv_format format;
};

// The constructor observes each row. A new property needs an id, a row and a case in
// applyProperty(). current-vo is text but is asked for as a node, because drain() copies no plain
// strings.
constexpr ObservedProperty kObserved[] = {
    {Observed::pause, "pause", MPV_FORMAT_FLAG},
    {Observed::eofReached, "eof-reached", MPV_FORMAT_FLAG},
    {Observed::pausedForCache, "paused-for-cache", MPV_FORMAT_FLAG},
    {Observed::coreIdle, "core-idle", MPV_FORMAT_FLAG},
    {Observed::timePos, "time-pos", MPV_FORMAT_DOUBLE},
    {Observed::duration, "duration", MPV_FORMAT_DOUBLE},
    {Observed::videoParams, "video-params", MPV_FORMAT_NODE},
    {Observed::trackList, "track-list", MPV_FORMAT_NODE},
    {Observed::currentVo, "current-vo", MPV_FORMAT_NODE},
};

// Copies deeply, calling itself for lists and maps, so the result holds no pointer into libmpv's
// memory. Other formats give an invalid QVariant, which later reads as 0, an empty text or an
// empty map.
QVariant toVariant(const mpv_node& node) {
  switch (node.format) {
    case MPV_FORMAT_STRING:
      return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG:
      return node.u.flag != 0;
    case MPV_FORMAT_INT64:
      return QVariant::fromValue<qint64>(node.u.int64);
    case MPV_FORMAT_DOUBLE:
      return node.u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
      QVariantList list;
      for (int i = 0; i < node.u.list->num; ++i) list.append(toVariant(node.u.list->values[i]));
      return list;
    }
    case MPV_FORMAT_NODE_MAP: {
      QVariantMap map;
      for (int i = 0; i < node.u.list->num; ++i) {
        map.insert(QString::fromUtf8(node.u.list->keys[i]), toVariant(node.u.list->values[i]));
      }
      return map;
    }
    default:
      return {};
  }
}

// A key the track lacks becomes 0 or empty: an audio track without demux-w gets width 0. A value
// that is no list gives no tracks.
std::vector<MpvTrack> toTracks(const QVariant& list) {
  std::vector<MpvTrack> tracks;
  for (const QVariant& item : list.toList()) {
    const QVariantMap m = item.toMap();
    tracks.push_back(MpvTrack{
        .id = m.value("id").toLongLong(),
        .type = m.value("type").toString(),
        .codec = m.value("codec").toString(),
        .width = m.value("demux-w").toInt(),
        .height = m.value("demux-h").toInt(),
        .fps = m.value("demux-fps").toDouble(),
        .sampleRate = m.value("demux-samplerate").toInt(),
        .channelCount = m.value("demux-channel-count").toInt(),
        .bitrate = m.value("demux-bitrate").toLongLong(),
    });
  }
  return tracks;
}

// Decides which log lines count as player errors. Prefixes must match exactly, and FFmpeg lines
// count only when they come from its TCP layer: "tcp: Connection refused" is reported, "hls: ..."
// is not.
bool isReportedError(const QString& prefix, const QString& text) {
  static const QStringList modules{"file", "stream", "cplayer", "vd", "ad"};
  return modules.contains(prefix) || (prefix == "ffmpeg" && text.startsWith("tcp:"));
}

// libmpv's codes below 0 are failures, 0 and above success. The text in what ends up in the
// exception, so it must not carry an address.
void throwIfFailed(int error, const std::string& what) {
  if (error < 0) throw MpvError(error, what + ": " + mpv_error_string(error));
}

// A negative code of our own: the player went away before libmpv answered.
constexpr int kDisposedReply = -1000;

// The last holder of a core may be the render thread (a surface's renderer) or the UI thread:
// the engine's shutdown blocks until its threads end, so it runs on a pool thread instead and
// marks the core closed once it returned (the stream is closed by then). What the core's threads
// freed goes back to the system: kept in their arenas, every zap would add to it.
void destroyCore(mpv_handle* core, std::shared_ptr<std::atomic<bool>> closed) {
  // Holds its own share of the flag, as the player may be deleted long before the core has ended.
  const auto destroy = [core, closed] {
    mpv_terminate_destroy(core);
    closed->store(true);
    support::memory::Heap::trimSoon();
  };
  if (QCoreApplication::instance()) {
    QThreadPool::globalInstance()->start(destroy);
  } else {
    // Without an application object the shutdown runs right here and blocks the caller.
    destroy();
  }
}

}  // namespace

// One libmpv event, copied out of libmpv's buffer so that handlers may dispose the player.
struct MpvPlayer::Event {
  mpv_event_id id = MPV_EVENT_NONE;
  // The request id in a reply, the Observed id in a property change.
  std::uint64_t reply = 0;
  int error = 0;
  // False when libmpv has no value for the property now; flag and number then only hold their
  // defaults.
  bool hasValue = false;
  bool flag = false;
  double number = 0;
  QVariant node;
  QString logPrefix;
  QString logText;
};

// Lives inside the awaiter in the suspended coroutine's frame; m_pending only points to it. Its
// map entry has to go before the coroutine resumes, because the frame may end then.
struct MpvPlayer::PendingReply {
  std::coroutine_handle<> handle;
  int error = 0;
};

// Suspends a coroutine until apply() or dispose() stores an error code and resumes it. The request
// is submitted before its id is registered here. That works because drain() takes replies from the
// event loop of the player's thread, so requests have to be made on that thread too.
class MpvPlayer::ReplyAwaiter {
 public:
  ReplyAwaiter(MpvPlayer& player, std::uint64_t id) : m_player(player), m_id(id) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    m_reply.handle = handle;
    m_player.m_pending.emplace(m_id, &m_reply);
  }
  // Reads only the awaiter's own reply, since the player may be gone by now.
  int await_resume() const noexcept { return m_reply.error; }

 private:
  MpvPlayer& m_player;  // used only while suspending
  std::uint64_t m_id;
  PendingReply m_reply;
};

// The order matters: options first, then mpv_initialize, then the observed properties, and the
// wakeup callback last.
MpvPlayer::MpvPlayer(const MpvPlayerSetup& setup, QObject* parent) : QObject(parent) {
  mpv_handle* raw = mpv_create();
  if (!raw) throw MpvError(MPV_ERROR_NOMEM, "libmpv could not create a player");
  // Owned at once, so a throw further down still ends the core through destroyCore(). The deleter
  // captures the closed flag by value and does not need the player.
  m_handle = std::shared_ptr<mpv_handle>(
      raw, [closed = m_coreClosed](mpv_handle* h) { destroyCore(h, closed); });

  // Applied in list order, so a later option of the same name wins.
  for (const auto& option : setup.options) {
    const int error = mpv_set_option_string(raw, option.name.c_str(), option.value.c_str());
    // Only the listed options of other libmpv releases may be missing; any other refusal (a
    // misspelled or renamed option) fails the open rather than dropping a setting silently.
    if (error == MPV_ERROR_OPTION_NOT_FOUND && isOptionalMpvOption(option.name)) {
      qCDebug(lcPlayback) << "libmpv does not know the option" << option.name.c_str();
      continue;
    }
    throwIfFailed(error, "cannot set option " + option.name);
  }
  // The nodes borrow the strings of setup, which outlive the call below. A node list keeps each
  // header whole, while one text option would be split at commas, as in "Accept: text/html,
  // text/plain".
  std::vector<mpv_node> entries(setup.httpHeaderFields.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].format = MPV_FORMAT_STRING;
    entries[i].u.string = const_cast<char*>(setup.httpHeaderFields[i].c_str());
  }
  mpv_node_list list{static_cast<int>(entries.size()), entries.data(), nullptr};
  mpv_node headers{};
  headers.format = MPV_FORMAT_NODE_ARRAY;
  headers.u.list = &list;
  throwIfFailed(mpv_set_option(raw, "http-header-fields", MPV_FORMAT_NODE, &headers),
                "cannot set the HTTP headers");

  // Asked for before mpv_initialize so that errors during start-up are queued as well; apply()
  // filters them.
  throwIfFailed(mpv_request_log_messages(raw, "error"), "cannot request log messages");
  throwIfFailed(mpv_initialize(raw), "libmpv could not initialise the player");
  for (const auto& p : kObserved) {
    throwIfFailed(mpv_observe_property(raw, static_cast<std::uint64_t>(p.id), p.name, p.format),
                  std::string("cannot observe ") + p.name);
  }
  // Only a fully built player takes wakeups; one drain picks up what is already queued.
  m_drainQueued = true;
  // The flag is already raised, so a wakeup before the first drain queues no second one.
  mpv_set_wakeup_callback(raw, &MpvPlayer::onWakeup, this);
  QMetaObject::invokeMethod(this, &MpvPlayer::drain, Qt::QueuedConnection);
}

MpvPlayer::~MpvPlayer() { dispose(); }

// Any thread, inside libmpv: only queue a drain (at most one outstanding).
void MpvPlayer::onWakeup(void* self) {
  auto* player = static_cast<MpvPlayer*>(self);
  // exchange() returns the old value, so of two threads that wake the player at once only one sees
  // false and queues the drain.
  if (!player->m_drainQueued.exchange(true)) {
    QMetaObject::invokeMethod(player, &MpvPlayer::drain, Qt::QueuedConnection);
  }
}

void MpvPlayer::drain() {
  // Lowered before the events are read: a wakeup during the loop then queues another drain.
  // Lowered afterwards, it could swallow a wakeup that came after the last read, and that event
  // would wait for the next one.
  m_drainQueued = false;
  // A drain queued before dispose() may still arrive after it.
  if (!m_handle) return;
  std::vector<Event> events;
  for (;;) {
    // Timeout 0 only polls, so the event loop is not blocked. The next call reuses the returned
    // event, hence the copy.
    const mpv_event* e = mpv_wait_event(m_handle.get(), 0);
    if (e->event_id == MPV_EVENT_NONE) break;
    Event event;
    event.id = e->event_id;
    event.reply = e->reply_userdata;
    event.error = e->error;
    if (e->event_id == MPV_EVENT_PROPERTY_CHANGE) {
      const auto* p = static_cast<const mpv_event_property*>(e->data);
      event.hasValue = p->format != MPV_FORMAT_NONE;
      if (p->format == MPV_FORMAT_FLAG) event.flag = *static_cast<int*>(p->data) != 0;
      if (p->format == MPV_FORMAT_DOUBLE) event.number = *static_cast<double*>(p->data);
      if (p->format == MPV_FORMAT_NODE) event.node = toVariant(*static_cast<mpv_node*>(p->data));
    } else if (e->event_id == MPV_EVENT_LOG_MESSAGE) {
      const auto* log = static_cast<const mpv_event_log_message*>(e->data);
      event.logPrefix = QString::fromUtf8(log->prefix);
      event.logText = QString::fromUtf8(log->text).trimmed();
    }
    events.push_back(std::move(event));
  }
  // Handlers may dispose or even delete this player: stop at once when they do.
  QPointer<MpvPlayer> alive(this);
  for (const Event& event : events) {
    // alive covers deletion and m_handle covers disposal; alive has to be tested first, as
    // m_handle cannot be read from a deleted player.
    if (!alive || !m_handle) return;
    apply(event);
  }
}

void MpvPlayer::apply(const Event& event) {
  switch (event.id) {
    case MPV_EVENT_SET_PROPERTY_REPLY:
    case MPV_EVENT_COMMAND_REPLY: {
      const auto it = m_pending.find(event.reply);
      // A reply nobody waits for is dropped.
      if (it == m_pending.end()) return;
      PendingReply* reply = it->second;
      // Removed before resuming: the coroutine may submit a new request, which changes the map, or
      // delete the player. Nothing here is used after resume().
      m_pending.erase(it);
      reply->error = event.error;
      reply->handle.resume();
      return;
    }
    case MPV_EVENT_PROPERTY_CHANGE:
      applyProperty(event);
      return;
    case MPV_EVENT_START_FILE: {
      m_eof = false;
      QPointer<MpvPlayer> alive(this);
      setBuffering(true);
      // After pause() m_followPause is false, so a newly started file is not reported as playing
      // until play() is called.
      if (alive && m_followPause) setPlaying(true);
      return;
    }
    // Covers every reason for the end, failures included. It does not set completed, which follows
    // eof-reached.
    case MPV_EVENT_END_FILE: {
      QPointer<MpvPlayer> alive(this);
      setBuffering(false);
      if (alive && m_followPause) setPlaying(false);
      return;
    }
    case MPV_EVENT_LOG_MESSAGE:
      // libmpv splits some messages into lines; a blank line carries no error.
      if (!event.logText.isEmpty() && isReportedError(event.logPrefix, event.logText)) {
        emit errorMessage(event.logText);
      }
      return;
    default:
      return;
  }
}

void MpvPlayer::applyProperty(const Event& event) {
  QPointer<MpvPlayer> alive(this);
  switch (static_cast<Observed>(event.reply)) {
    case Observed::pause:
      // Ignored after pause() until the next play(), so a late event cannot turn playing back on.
      if (event.hasValue && m_followPause) setPlaying(!event.flag);
      return;
    case Observed::eofReached:
      // With keep-open the file stays loaded at its end, and this property tells that the end was
      // reached. No value counts as not at the end.
      m_eof = event.hasValue && event.flag;
      if (!m_eof) {
        setCompleted(false);
        return;
      }
      // An end reached after pause(), for example by seeking there, is not reported as completed.
      if (m_followPause) {
        setCompleted(true);
        if (!alive) return;
        setPlaying(false);
        if (!alive) return;
      }
      setBuffering(false);
      // From here on MpvAppVideoController::hasOpenedMedia() returns false, until a track-list
      // event brings tracks again.
      if (alive && !m_state.tracks.empty()) {
        m_state.tracks.clear();
        emit tracksChanged();
      }
      return;
    case Observed::pausedForCache:
      if (event.hasValue) setBuffering(event.flag);
      return;
    case Observed::coreIdle:
      if (!event.hasValue) return;
      // libmpv's core also counts as idle while paused. The first change after pause() comes from
      // the pause itself and would otherwise show up as buffering.
      if (m_ignoreCoreIdle) {
        m_ignoreCoreIdle = false;
        return;
      }
      setBuffering(event.flag);
      return;
    case Observed::timePos:
      // Without a value the last position stays, whereas a missing duration below becomes 0.
      if (event.hasValue && event.number != m_state.position) {
        m_state.position = event.number;
        emit positionChanged(event.number);
      }
      return;
    case Observed::duration: {
      const double duration = event.hasValue ? event.number : 0;
      if (duration != m_state.duration) {
        m_state.duration = duration;
        emit durationChanged(duration);
      }
      return;
    }
    case Observed::videoParams:
      applyVideoParams(event.node);
      return;
    case Observed::currentVo:
      // Cached without a signal; readers have to ask the state.
      m_state.videoOutput = event.node.toString();
      return;
    case Observed::trackList: {
      auto tracks = toTracks(event.node);
      // Compared first, so an event with an unchanged list emits nothing.
      if (tracks != m_state.tracks) {
        m_state.tracks = std::move(tracks);
        emit tracksChanged();
      }
      return;
    }
  }
}

void MpvPlayer::applyVideoParams(const QVariant& params) {
  const QVariantMap map = params.toMap();
  int width = map.value("dw").toInt();
  int height = map.value("dh").toInt();
  const int rotate = map.value("rotate").toInt();
  // A quarter turn swaps the sides: 1920x1080 with rotate 90 is shown as 1080x1920, while 180
  // keeps the size. Without video parameters both sides are 0.
  if (rotate != 0 && rotate != 180) std::swap(width, height);
  const bool widthChangedNow = width != m_state.width;
  const bool heightChangedNow = height != m_state.height;
  // Both sides are stored before the first signal, so a slot on widthChanged already reads the new
  // height from the state.
  m_state.width = width;
  m_state.height = height;
  QPointer<MpvPlayer> alive(this);
  if (widthChangedNow) emit widthChanged(width);
  if (alive && heightChangedNow) emit heightChanged(height);
  // Sent even when the size is unchanged, since other parameters may have changed.
  if (alive) emit videoParamsChanged();
}

// Like the two setters below, it stores the value before emitting, so slots read the new state,
// and stays silent when nothing changed. The emit comes last because a slot may delete the player.
void MpvPlayer::setPlaying(bool v) {
  if (v == m_state.playing) return;
  m_state.playing = v;
  emit playingChanged(v);
}

void MpvPlayer::setCompleted(bool v) {
  if (v == m_state.completed) return;
  m_state.completed = v;
  emit completedChanged(v);
}

void MpvPlayer::setBuffering(bool v) {
  if (v == m_state.buffering) return;
  m_state.buffering = v;
  emit bufferingChanged(v);
}

mpv_handle* MpvPlayer::liveHandle() const {
  if (!m_handle) throw PlayerDisposedError();
  return m_handle.get();
}

QCoro::Task<void> MpvPlayer::awaitReply(std::uint64_t id, int submitError, std::string what) {
  // When libmpv refuses the submission no reply will follow, so this has to throw before
  // suspending.
  throwIfFailed(submitError, what);
  const int error = co_await ReplyAwaiter(*this, id);
  // `this` may be gone here: use nothing but locals.
  if (error == kDisposedReply) throw PlayerDisposedError();
  throwIfFailed(error, what);
}

QCoro::Task<void> MpvPlayer::setString(const char* name, QString value) {
  mpv_handle* h = liveHandle();
  const QByteArray utf8 = value.toUtf8();
  // libmpv wants the address of the text pointer. The bytes live in this coroutine's frame, so
  // they outlast the submission.
  const char* data = utf8.constData();
  const auto id = nextReplyId();
  co_await awaitReply(id, mpv_set_property_async(h, id, name, MPV_FORMAT_STRING, &data),
                      std::string("cannot set ") + name);
}

QCoro::Task<void> MpvPlayer::setDouble(const char* name, double value) {
  mpv_handle* h = liveHandle();
  const auto id = nextReplyId();
  co_await awaitReply(id, mpv_set_property_async(h, id, name, MPV_FORMAT_DOUBLE, &value),
                      std::string("cannot set ") + name);
}

QCoro::Task<void> MpvPlayer::setFlag(const char* name, bool value) {
  mpv_handle* h = liveHandle();
  // libmpv reads a flag as an int, so the address of a bool would not do.
  int flag = value ? 1 : 0;
  const auto id = nextReplyId();
  co_await awaitReply(id, mpv_set_property_async(h, id, name, MPV_FORMAT_FLAG, &flag),
                      std::string("cannot set ") + name);
}

QCoro::Task<void> MpvPlayer::command(QStringList args) {
  mpv_handle* h = liveHandle();
  // Owns the bytes that argv points to, so it is completed before the pointers are taken.
  std::vector<QByteArray> utf8;
  for (const QString& arg : args) utf8.push_back(arg.toUtf8());
  std::vector<const char*> argv;
  for (const QByteArray& arg : utf8) argv.push_back(arg.constData());
  // libmpv reads the arguments up to this null.
  argv.push_back(nullptr);
  const auto id = nextReplyId();
  // The command name only: its arguments may hold a stream address.
  co_await awaitReply(id, mpv_command_async(h, id, argv.data()),
                      "command " + args.value(0).toStdString() + " failed");
}

// Finishes once libmpv has answered the command, not once the file plays; a failed connection
// shows up later as an error message.
QCoro::Task<void> MpvPlayer::loadFile(QString address) {
  // Built before the await: GCC 12 miscompiles brace lists of literals inside co_await.
  const QStringList args{QStringLiteral("loadfile"), address, QStringLiteral("replace")};
  co_await command(args);
}

QCoro::Task<void> MpvPlayer::play() {
  // Throws for a disposed player before any state changes.
  liveHandle();
  // With keep-open the player rests at the end, and unpausing alone would not start it again, so
  // it goes back to 0 first.
  if (m_eof) {
    const QStringList rewind{QStringLiteral("seek"), QStringLiteral("0"),
                             QStringLiteral("absolute")};
    co_await command(rewind);
    co_await setString("playlist-pos", "0");
  }
  // Set before the pause flag changes, so the pause event libmpv sends for it is followed again.
  // Playing is reported at once, without waiting for the reply.
  m_followPause = true;
  setPlaying(true);
  co_await setFlag("pause", false);
}

QCoro::Task<void> MpvPlayer::pause() {
  liveHandle();
  // Events no longer switch playing on until play() is called. Both flags are set before
  // setPlaying(), whose slots may already call back in.
  m_followPause = false;
  m_ignoreCoreIdle = true;
  setPlaying(false);
  co_await setFlag("pause", true);
}

// Players are created with "vid" set to "no"; this starts the picture.
QCoro::Task<void> MpvPlayer::enableVideo() { co_await setString("vid", "auto"); }

QCoro::Task<void> MpvPlayer::selectSubtitle(std::optional<std::int64_t> trackId) {
  QPointer<MpvPlayer> alive(this);
  // Turning on selects the track before showing it, and turning off hides the text before
  // deselecting, so subtitles are visible only with the wanted track.
  if (trackId) {
    co_await setString("sid", QString::number(*trackId));
    // The reply may have been good and the player deleted since, so the second request needs this
    // check.
    if (!alive) throw PlayerDisposedError();
    co_await setFlag("sub-visibility", true);
  } else {
    co_await setFlag("sub-visibility", false);
    if (!alive) throw PlayerDisposedError();
    co_await setString("sid", QStringLiteral("no"));
  }
}

// The getters ask libmpv directly and wait for the answer. An empty result means a disposed player
// or a property without a value.
std::optional<QString> MpvPlayer::getString(const char* name) const {
  if (!m_handle) return std::nullopt;
  char* value = mpv_get_property_string(m_handle.get(), name);
  if (!value) return std::nullopt;
  QString text = QString::fromUtf8(value);
  // The text was allocated by libmpv and has to go back to it, after the copy was made.
  mpv_free(value);
  return text;
}

std::optional<double> MpvPlayer::getDouble(const char* name) const {
  double value = 0;
  if (!m_handle || mpv_get_property(m_handle.get(), name, MPV_FORMAT_DOUBLE, &value) < 0) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> MpvPlayer::getInt(const char* name) const {
  std::int64_t value = 0;
  if (!m_handle || mpv_get_property(m_handle.get(), name, MPV_FORMAT_INT64, &value) < 0) {
    return std::nullopt;
  }
  return value;
}

std::optional<bool> MpvPlayer::getFlag(const char* name) const {
  int value = 0;
  if (!m_handle || mpv_get_property(m_handle.get(), name, MPV_FORMAT_FLAG, &value) < 0) {
    return std::nullopt;
  }
  return value != 0;
}

QVariant MpvPlayer::getNode(const char* name) const {
  mpv_node node{};
  // After a failed read the node holds nothing to free.
  if (!m_handle || mpv_get_property(m_handle.get(), name, MPV_FORMAT_NODE, &node) < 0) return {};
  QVariant value = toVariant(node);
  mpv_free_node_contents(&node);
  return value;
}

void MpvPlayer::dispose() {
  if (!m_handle) return;
  // Moved out first: a nested dispose() then returns at once, new requests throw
  // PlayerDisposedError, and a drain still in the queue does nothing.
  std::shared_ptr<mpv_handle> handle = std::move(m_handle);
  // Taken off while the core is still held, so no libmpv thread can call into this player after it
  // is gone.
  mpv_set_wakeup_callback(handle.get(), nullptr, nullptr);
  // A surface may still hold the core: make sure nothing plays on behind it. Video goes first:
  // freeing a render context of a running output waits for the engine to close it.
  const char* noVideo[] = {"set", "vid", "no", nullptr};
  // Id 0 belongs to no waiting request; the replies to both commands are not read.
  mpv_command_async(handle.get(), 0, noVideo);
  const char* stop[] = {"stop", nullptr};
  mpv_command_async(handle.get(), 0, stop);
  // Requests still waiting for libmpv fail; they resume from the event loop, not from here.
  auto pending = std::move(m_pending);
  // A moved-from map is valid but not promised to be empty.
  m_pending.clear();
  for (auto& [id, reply] : pending) {
    reply->error = kDisposedReply;
    // Only the handle is copied into the queued call, since the reply itself sits in the
    // coroutine's frame.
    const auto resume = reply->handle;
    if (auto* app = QCoreApplication::instance()) {
      QMetaObject::invokeMethod(
          app, [resume] { resume.resume(); }, Qt::QueuedConnection);
    } else {
      // Without an application object no event loop would run the queued call, so the coroutine
      // resumes here.
      resume.resume();
    }
  }
  // Gives up this player's share; destroyCore() runs when the last holder, perhaps a surface, has
  // let go too.
  handle.reset();
  emit disposed();
}

}  // namespace tarvio::playback
