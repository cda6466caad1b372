/*
 * Keeps one kind of playback active at a time. claim() runs the other owners' stop callbacks
 * through stopAll() and only then writes the new kind and record; release() and a full stopAll()
 * return the gate to none. Each of these changes the kind before syncScreenWake(), which derives
 * the wake state from it, and emits changed() last, so listeners see the finished state.
 */
#include "playback/global_playback_gate.h"

#include <utility>

#include <QCoro/QCoroTask>

#include "playback/playback_connection_registry.h"
#include "playback/playback_log.h"
#include "support/log/redact.h"

namespace tarvio::playback {

namespace {

bool keepsScreenAwake(ActivePlayerKind kind) {
  return kind == ActivePlayerKind::live || kind == ActivePlayerKind::vod ||
         kind == ActivePlayerKind::radio;
}

// Copied before the call: the callback may register a replacement for itself.
QCoro::Task<void> runStop(const GlobalPlaybackGate::StopCallback& callback) {
  if (!callback) co_return;
  const auto call = callback;
  co_await call();
}

}  // namespace

GlobalPlaybackGate::GlobalPlaybackGate(ScreenWake* screenWake, QObject* parent)
    : QObject(parent), m_screenWake(screenWake ? screenWake : &m_noScreenWake) {}

GlobalPlaybackGate& GlobalPlaybackGate::instance() {
  static GlobalPlaybackGate gate;
  return gate;
}

void GlobalPlaybackGate::setScreenWake(ScreenWake* screenWake) {
  m_screenWake = screenWake ? screenWake : &m_noScreenWake;
}

QCoro::Task<bool> GlobalPlaybackGate::claim(ActivePlayerKind kind, std::optional<QString> label,
                                            std::optional<QString> url, std::optional<QString> ua,
                                            std::optional<QString> decoder) {
  // A claim by the kind that is already active stops nothing and just replaces the record.
  if (m_activeKind != ActivePlayerKind::none && m_activeKind != kind) {
    co_await stopAll(kind);
  }
  qCInfo(lcPlayback).noquote() << "claim" << kindName(kind) << label.value_or("—")
                               << support::log::redact(url.value_or("—"));
  // The whole record is replaced, so an error left by an earlier playback ends here.
  m_activeKind = kind;
  m_record = PlaybackGateRecord{
      .url = std::move(url),
      .label = std::move(label),
      .playerState = QStringLiteral("starting"),
      .bufferState = QStringLiteral("—"),
      .activeCount = 1,
      .decoder = std::move(decoder),
      .ua = std::move(ua),
      .error = std::nullopt,
      .format = std::nullopt,
  };
  co_await syncScreenWake();
  emit changed();
  co_return true;
}

QCoro::Task<void> GlobalPlaybackGate::release(ActivePlayerKind kind) {
  if (kind != m_activeKind || kind == ActivePlayerKind::none) co_return;
  m_activeKind = ActivePlayerKind::none;
  clearRecord();
  co_await syncScreenWake();
  emit changed();
}

QCoro::Task<void> GlobalPlaybackGate::stopAll(std::optional<ActivePlayerKind> except) {
  using K = ActivePlayerKind;
  const auto is = [&](std::initializer_list<K> kinds) {
    for (K k : kinds) {
      // An empty `except` equals no kind, so a call without one runs every callback. For vod, both
      // the prefetch and the VOD callback are skipped, while preview, live and radio are stopped.
      // The two preview kinds share one callback, so a switch between them does not run it.
      if (except == k) return true;
    }
    return false;
  };
  if (!is({K::livePreview, K::trailerPreview})) co_await runStop(m_previewStop);
  if (!is({K::vodPrefetch, K::vod})) co_await runStop(m_vodPrefetchStop);
  if (!is({K::live})) co_await runStop(m_liveStop);
  if (!is({K::vod})) co_await runStop(m_vodStop);
  if (!is({K::radio})) co_await runStop(m_radioStop);
  // With an exception the kind and record are left for the caller: claim() overwrites them next
  // and emits changed() itself.
  if (except) {
    co_await syncScreenWake();
    co_return;
  }
  co_await PlaybackConnectionRegistry::releaseAll();
  m_activeKind = K::none;
  clearRecord();
  co_await syncScreenWake();
  emit changed();
}

void GlobalPlaybackGate::updateState(const PlaybackGateUpdate& update) {
  if (update.playerState) m_record.playerState = *update.playerState;
  if (update.bufferState) m_record.bufferState = *update.bufferState;
  if (update.url) m_record.url = update.url;
  if (update.format) m_record.format = update.format;
  // Masked here because the record is open to diagnostics. An absent error keeps the old one, so
  // an update can replace an error but not remove it.
  if (update.error) m_record.error = support::log::redact(*update.error);
  emit changed();
}

QCoro::Task<void> GlobalPlaybackGate::syncScreenWake() {
  co_await m_screenWake->setPlaybackAwake(keepsScreenAwake(m_activeKind));
}

void GlobalPlaybackGate::clearRecord() {
  // The last error outlives the playback that had it.
  const PlaybackGateRecord fresh;
  m_record.url = fresh.url;
  m_record.label = fresh.label;
  m_record.playerState = fresh.playerState;
  m_record.bufferState = fresh.bufferState;
  m_record.activeCount = fresh.activeCount;
  m_record.decoder = fresh.decoder;
  m_record.ua = fresh.ua;
  m_record.format = fresh.format;
}

}  // namespace tarvio::playback
