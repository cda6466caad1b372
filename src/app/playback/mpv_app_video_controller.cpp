/*
 * Checks an open request, builds one MpvPlayer for it and mirrors that player's state into an
 * AppVideoValue snapshot. Error texts are followed from construction on. The other player signals
 * are connected in initialize(), which also copies what the player already knows. Errors,
 * initialize() and size changes with a picture notify the listeners, while play state, position
 * and duration change the snapshot silently. Disposal cuts the subscriptions before it disposes
 * the player.
 */
#include "playback/mpv_app_video_controller.h"

#include <iterator>
#include <stdexcept>
#include <utility>

#include <QDir>
#include <QUrl>

#include "playback/playback_connection_registry.h"
#include "playback/playback_log.h"
#include "playback/player_errors.h"
#include "support/log/redact.h"

namespace tarvio::playback {

namespace {

// Accepts printable ASCII without separators: "X-Token" passes, while "X Token", "X:Y" and an
// empty name do not. setupFor() joins name and value with ": ", so a colon in the name would move
// the border between them.
bool isHeaderToken(const QString& name) {
  static const QString separators = QStringLiteral("()<>@,;:\\\"/[]?={} \t");
  if (name.isEmpty()) return false;
  for (QChar c : name) {
    if (c.unicode() <= 32 || c.unicode() >= 127 || separators.contains(c)) return false;
  }
  return true;
}

// NUL counts too: the value reaches libmpv as a C string, which a NUL would cut short.
bool holdsLineBreak(const QString& value) {
  return value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')) ||
         value.contains(QChar(0));
}

MpvPlayerSetup setupFor(PlayerMode mode, const HttpHeaders& headers) {
  MpvPlayerSetup setup{mpvOptionsFor(mode), {}};
  for (const auto& [name, value] : headers) {
    // The user agent has its own libmpv option and is matched in any letter case. Pushed after the
    // options of the mode, it wins over an earlier one of the same name.
    if (name.compare(QLatin1String("User-Agent"), Qt::CaseInsensitive) == 0) {
      setup.options.push_back({"user-agent", value.toStdString()});
    } else {
      setup.httpHeaderFields.push_back((name + QStringLiteral(": ") + value).toStdString());
    }
  }
  return setup;
}

}  // namespace

void MpvAppVideoController::checkOpenRequest(PlayerMode mode, const HttpHeaders& headers,
                                             const QString& address) {
  if (mode == PlayerMode::localFile) {
    if (!QDir::isAbsolutePath(address) || address.contains(QLatin1String("://"))) {
      throw std::invalid_argument("a file player opens only an absolute local path");
    }
  } else {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
      throw std::invalid_argument("a network player opens only http and https addresses");
    }
  }
  for (const auto& [name, value] : headers) {
    if (!isHeaderToken(name)) throw std::invalid_argument("refused HTTP header name");
    if (holdsLineBreak(value)) {
      throw std::invalid_argument("refused HTTP header value with a line break");
    }
  }
}

QCoro::Task<std::shared_ptr<MpvAppVideoController>> MpvAppVideoController::create(
    PlayerMode mode, HttpHeaders headers, QString address) {
  checkOpenRequest(mode, headers, address);
  auto player = std::make_unique<MpvPlayer>(setupFor(mode, headers));
  // The constructor is private, so std::make_shared cannot reach it. It subscribes to errors, so
  // those that arrive while the address opens already land in m_value.
  std::shared_ptr<MpvAppVideoController> controller(new MpvAppVideoController(std::move(player)));
  qCInfo(lcPlayback).noquote() << "open" << support::log::redact(address);
  // If this throws, the local pointer lets go and the destructor disposes the player.
  co_await controller->m_player->loadFile(address);
  co_return controller;
}

MpvAppVideoController::MpvAppVideoController(std::unique_ptr<MpvPlayer> player)
    : m_player(std::move(player)) {
  // From the start: a refused connection may be reported before initialize().
  MpvPlayer* p = m_player.get();
  m_subscriptions.push_back(
      QObject::connect(p, &MpvPlayer::errorMessage, p, [this](const QString& text) {
        // Error texts reach logs and attempt records: never with secrets.
        const QString redacted = support::log::redact(text);
        qCWarning(lcPlayback).noquote() << "player error:" << redacted;
        // Size, position and duration stay as last known; only the play and error fields change.
        AppVideoValue next = m_value;
        next.isInitialized = m_initialized;
        next.isPlaying = false;
        next.hasError = true;
        next.errorDescription = redacted;
        m_value = std::move(next);
        notify();
      }));
}

MpvAppVideoController::~MpvAppVideoController() { disposeNow(); }

QCoro::Task<void> MpvAppVideoController::initialize() {
  if (m_disposed) throw PlayerDisposedError();
  // Once per controller: a second call neither subscribes again nor clears an error.
  if (m_initialized) co_return;
  MpvPlayer* p = m_player.get();
  // Seconds become rounded milliseconds: 1.2346 s is stored as 1235 ms.
  const QMetaObject::Connection followed[] = {
      QObject::connect(p, &MpvPlayer::widthChanged, p, [this](int w) { patchSize(w, 0); }),
      QObject::connect(p, &MpvPlayer::heightChanged, p, [this](int h) { patchSize(0, h); }),
      QObject::connect(p, &MpvPlayer::playingChanged, p,
                       // A failed player does not play on, whatever it is asked.
                       [this](bool playing) { m_value.isPlaying = playing && !m_value.hasError; }),
      QObject::connect(
          p, &MpvPlayer::positionChanged, p,
          [this](double s) { m_value.position = std::chrono::milliseconds(qRound64(s * 1000)); }),
      QObject::connect(
          p, &MpvPlayer::durationChanged, p,
          [this](double s) { m_value.duration = std::chrono::milliseconds(qRound64(s * 1000)); }),
  };
  m_subscriptions.insert(m_subscriptions.end(), std::begin(followed), std::end(followed));
  m_initialized = true;
  // Signals report only changes, so whatever the player learned before they were connected has to
  // be read from its state. An error that came earlier is carried over and keeps isPlaying false.
  const MpvPlayerState& engine = p->state();
  AppVideoValue next;
  next.isInitialized = true;
  next.hasError = m_value.hasError;
  next.errorDescription = m_value.errorDescription;
  next.isPlaying = engine.playing && !m_value.hasError;
  next.size = {engine.width > 0 ? engine.width : m_value.size.width,
               engine.height > 0 ? engine.height : m_value.size.height};
  next.position = std::chrono::milliseconds(qRound64(engine.position * 1000));
  next.duration = std::chrono::milliseconds(qRound64(engine.duration * 1000));
  m_value = std::move(next);
  notify();
  co_return;
}

// Zero stands for "not given": widthChanged(1920) arrives as (1920, 0) and leaves the height
// alone. A change from 1280x720 to 1920x1080 therefore passes through 1920x720.
void MpvAppVideoController::patchSize(double width, double height) {
  if (width > 0) m_value.size.width = width;
  if (height > 0) m_value.size.height = height;
  if ((width > 0 || height > 0) && m_value.hasPicture()) notify();
}

QCoro::Task<void> MpvAppVideoController::play() { co_await m_player->play(); }

QCoro::Task<void> MpvAppVideoController::pause() { co_await m_player->pause(); }

QCoro::Task<void> MpvAppVideoController::seekTo(std::chrono::milliseconds position) {
  // 90500 ms is sent as "90.5000". QString::number ignores the locale, so the separator is a dot.
  const double seconds = position.count() / 1000.0;
  // Built before the await: GCC 12 miscompiles brace lists of literals inside co_await.
  const QStringList args{QStringLiteral("seek"), QString::number(seconds, 'f', 4),
                         QStringLiteral("absolute")};
  co_await m_player->command(args);
}

QCoro::Task<void> MpvAppVideoController::setVolume(double volume) {
  // Callers use 1.0 for full volume, libmpv uses 100: 0.5 becomes 50. Nothing is clamped here.
  co_await m_player->setDouble("volume", volume * 100);
}

QCoro::Task<void> MpvAppVideoController::setPlaybackSpeed(double rate) {
  // Written as a negation so that NaN is refused as well; rate <= 0 would let it through.
  if (!(rate > 0)) throw std::invalid_argument("playback speed must be above 0");
  co_await m_player->setDouble("speed", rate);
}

AppVideoController::ListenerId MpvAppVideoController::addListener(std::function<void()> listener) {
  // Ids count up from 1 and are not handed out again after a removal, so a stale id removes
  // nothing.
  m_listeners.emplace_back(++m_lastListenerId, std::move(listener));
  return m_lastListenerId;
}

void MpvAppVideoController::removeListener(ListenerId id) {
  for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
    if (it->first == id) {
      m_listeners.erase(it);
      return;
    }
  }
}

void MpvAppVideoController::notify() {
  // Over a copy: a listener may add or remove listeners, or drop the controller.
  const auto listeners = m_listeners;
  // A listener removed by an earlier one in the same round is still called. Callers use no member
  // after notify(), because the controller may be gone by then.
  for (const auto& [id, listener] : listeners) listener();
}

QCoro::Task<AudioPlaybackEnsureResult> MpvAppVideoController::ensureAudioOutput() {
  co_return AudioPlaybackEnsureResult{.ok = true, .verified = false, .notes = {}};
}

QCoro::Task<void> MpvAppVideoController::dispose() {
  disposeNow();
  co_return;
}

// Reached from dispose() and from the destructor; the flag makes the second call do nothing.
void MpvAppVideoController::disposeNow() {
  if (m_disposed) return;
  m_disposed = true;
  PlaybackConnectionRegistry::untrack(this);
  // Disconnected before the player is disposed, so nothing it emits on its way out reaches the
  // lambdas that capture this controller. The player object itself stays, since hasClosedStream()
  // still asks it.
  for (const auto& connection : m_subscriptions) QObject::disconnect(connection);
  m_subscriptions.clear();
  m_player->dispose();
}

}  // namespace tarvio::playback
