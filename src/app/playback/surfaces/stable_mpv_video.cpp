/*
 * Schedules the attaches that bring up the picture of the source's player. synchronise() resets
 * the state for a new player, subscribes to it and then binds it through attach(). Size signals,
 * source notifications and the timer all lead to onDimensionsReady(), where m_ready lets only the
 * first of them attach. While the size is unknown, onNoVideoTick() repeats the attach until the
 * size appears or the watch ends.
 */
#include "playback/surfaces/stable_mpv_video.h"

namespace tarvio::playback {

StableMpvVideo::StableMpvVideo(QQuickItem* parent) : VideoSurfaceItem(parent) {
  m_noVideoTimer.setInterval(kNoVideoIntervalMs);
  connect(&m_noVideoTimer, &QTimer::timeout, this, &StableMpvVideo::onNoVideoTick);
}

StableMpvVideo::~StableMpvVideo() {
  m_noVideoTimer.stop();
  cancelSubscriptions();
}

void StableMpvVideo::setOutputSize(QSize size) {
  if (size == outputSize() || size.isEmpty()) return;
  m_configuration.width = size.width();
  m_configuration.height = size.height();
  emit outputSizeChanged();
  synchronise(source() ? source()->player() : nullptr);
}

bool StableMpvVideo::sizeUnknown(const SurfacePlayer* player) {
  return player->width() < 1 || player->height() < 1;
}

void StableMpvVideo::sourceReplaced() { synchronise(source() ? source()->player() : nullptr); }

void StableMpvVideo::synchronise(SurfacePlayer* player) {
  if (!player) {
    m_noVideoTimer.stop();
    cancelSubscriptions();
    unbind();
    m_fingerprint.clear();
    m_attachCount = 0;
    m_restartCount = 0;
    m_ready = false;
    // attachCount, restartCount and fingerprint notify through this signal, so their reset has to
    // be announced too.
    emit attached();
    return;
  }
  // A repeated call for the bound player, as after a new output size, keeps its counters and
  // m_ready.
  if (player != boundPlayer()) {
    m_attachCount = 0;
    m_restartCount = 0;
    m_ready = false;
  }
  subscribe(player);
  attach(player);
}

void StableMpvVideo::subscribe(SurfacePlayer* player) {
  m_noVideoTimer.stop();
  cancelSubscriptions();
  QPointer<SurfacePlayer> guarded(player);
  auto sizeEvent = [this, guarded](int value) {
    if (value > 0 && guarded) onDimensionsReady(guarded);
  };
  m_subscriptions.append(connect(player, &SurfacePlayer::widthChanged, this, sizeEvent));
  m_subscriptions.append(connect(player, &SurfacePlayer::heightChanged, this, sizeEvent));
  m_subscriptions.append(
      connect(player, &SurfacePlayer::playingChanged, this, [this, guarded](bool playing) {
        if (playing && guarded && isShown() && guarded == boundPlayer()) {
          attach(guarded);
        }
      }));
  // A disposed player leaves the surface black until the controller has another.
  m_subscriptions.append(connect(player, &QObject::destroyed, this, [this](QObject* gone) {
    SurfacePlayer* next = source() ? source()->player() : nullptr;
    // The source may still return the player being destroyed; null unbinds instead of subscribing
    // to a dying object.
    synchronise(next != gone ? next : nullptr);
  }));
  if (sizeUnknown(player)) {
    m_ticks = 0;
    m_noVideoTimer.start();
  } else {
    onDimensionsReady(player);
  }
}

void StableMpvVideo::cancelSubscriptions() {
  for (const auto& subscription : m_subscriptions) disconnect(subscription);
  m_subscriptions.clear();
}

void StableMpvVideo::attach(SurfacePlayer* player) {
  m_fingerprint = m_configuration.fingerprint();
  ++m_attachCount;
  bind(player, m_configuration);
  emit attached();
}

void StableMpvVideo::restart(SurfacePlayer* player) {
  m_fingerprint = m_configuration.fingerprint();
  ++m_attachCount;
  ++m_restartCount;
  if (player == boundPlayer()) restartVideo();
  emit attached();
}

void StableMpvVideo::onNoVideoTick() {
  SurfacePlayer* player = boundPlayer();
  if (!player) {
    m_noVideoTimer.stop();
    return;
  }
  ++m_ticks;
  if (sizeUnknown(player)) {
    // With the default constants, ticks 1 to 14 re-attach a playing player, with 4, 8 and 12 as
    // restarts if enabled, and tick 15 ends the watch after 5.25 s. Ticks also count while the
    // player is paused, so a pause uses up attempts.
    if (player->isPlaying() && m_ticks <= kMaxReattachTicks) {
      m_ready = false;
      if (m_restartsStalledVideo && m_ticks % kRestartEveryTicks == 0) {
        restart(player);
      } else {
        attach(player);
      }
    } else if (m_ticks >= kWatchTicks) {
      m_noVideoTimer.stop();
    }
    return;
  }
  m_noVideoTimer.stop();
  onDimensionsReady(player);
}

void StableMpvVideo::onDimensionsReady(SurfacePlayer* player) {
  if (player != boundPlayer() || m_ready) return;
  // Width and height are signalled separately; with only one of them known, this waits for the
  // other.
  if (player->width() > 0 && player->height() > 0) {
    // Set before attach(), because a handler of attached() may read settled() at once.
    m_ready = true;
    attach(player);
  }
}

void StableMpvVideo::sourceNotified() {
  SurfacePlayer* player = source() ? source()->player() : nullptr;
  if (player && player != boundPlayer()) {
    synchronise(player);
    return;
  }
  if (!player || !isShown()) return;
  if (sizeUnknown(player)) {
    if (player->isPlaying()) {
      // The size was lost, so the next known size must be able to attach again.
      m_ready = false;
      attach(player);
    }
  } else {
    onDimensionsReady(player);
  }
}

}  // namespace tarvio::playback
