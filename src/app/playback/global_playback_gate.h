#pragma once

#include <functional>
#include <optional>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>

#include "playback/active_player_kind.h"
#include "playback/screen_wake.h"

namespace tarvio::playback {

// What the gate knows of the current playback. Owners write it; diagnostics read it. `url` is
// the full address (the live player reads it when it takes over a preview): never log it
// unredacted. `error` is stored with stream secrets masked.
struct PlaybackGateRecord {
  std::optional<QString> url;
  std::optional<QString> label;
  QString playerState = QStringLiteral("idle");
  QString bufferState = QStringLiteral("—");
  int activeCount = 0;
  std::optional<QString> decoder;
  std::optional<QString> ua;
  std::optional<QString> error;
  std::optional<QString> format;
  bool operator==(const PlaybackGateRecord&) const = default;
};

// Fields an owner reports; a field left empty keeps its value.
struct PlaybackGateUpdate {
  std::optional<QString> playerState = std::nullopt;
  std::optional<QString> bufferState = std::nullopt;
  std::optional<QString> url = std::nullopt;
  std::optional<QString> format = std::nullopt;
  std::optional<QString> error = std::nullopt;
};

// Which kind of playback is active, and the stop callbacks of the owners of every kind. A claim
// stops every other kind through its owner's callback first; full-screen kinds (live, vod,
// radio) keep the screen awake. `changed` fires after a claim, a release of the active kind, a
// stopAll() without exception and every updateState.
//
// Thread: UI thread only; no locks: of two overlapping claims, the one whose stop pass ends
// last sets the kind.
class GlobalPlaybackGate : public QObject {
  Q_OBJECT

 public:
  using StopCallback = std::function<QCoro::Task<void>()>;

  // screenWake is borrowed; null means a built-in recorder that does nothing.
  explicit GlobalPlaybackGate(ScreenWake* screenWake = nullptr, QObject* parent = nullptr);
  // The process-wide gate, created at first use.
  static GlobalPlaybackGate& instance();
  // The application frame installs its screen-wake service here (borrowed; null: none).
  void setScreenWake(ScreenWake* screenWake);

  // The last registration of each wins; nothing removes one.
  void setLiveStopCallback(StopCallback callback) { m_liveStop = std::move(callback); }
  void setPreviewStopCallback(StopCallback callback) { m_previewStop = std::move(callback); }
  void setVodStopCallback(StopCallback callback) { m_vodStop = std::move(callback); }
  void setRadioStopCallback(StopCallback callback) { m_radioStop = std::move(callback); }
  void setVodPrefetchStopCallback(StopCallback callback) {
    m_vodPrefetchStop = std::move(callback);
  }

  // Stops the other kinds when another one is active, then makes `kind` active with a fresh
  // record. Always answers true. A stop callback's failure propagates and nothing is claimed.
  QCoro::Task<bool> claim(ActivePlayerKind kind, std::optional<QString> label,
                          std::optional<QString> url, std::optional<QString> ua = std::nullopt,
                          std::optional<QString> decoder = std::nullopt);
  // Ends `kind` only when it is the active kind, so a late release cannot end a successor.
  QCoro::Task<void> release(ActivePlayerKind kind);
  // Runs the stop callbacks of every kind but `except`, in a fixed order (preview, VOD prefetch,
  // live, VOD, radio), each awaited. Without `except` it also disposes every player and clears
  // the gate. A callback's failure propagates and the later ones do not run.
  QCoro::Task<void> stopAll(std::optional<ActivePlayerKind> except = std::nullopt);
  void updateState(const PlaybackGateUpdate& update);

  ActivePlayerKind activeKind() const { return m_activeKind; }
  const PlaybackGateRecord& record() const { return m_record; }

 signals:
  void changed();

 private:
  QCoro::Task<void> syncScreenWake();
  void clearRecord();

  ActivePlayerKind m_activeKind = ActivePlayerKind::none;
  PlaybackGateRecord m_record;
  StopCallback m_liveStop;
  StopCallback m_previewStop;
  StopCallback m_vodStop;
  StopCallback m_radioStop;
  StopCallback m_vodPrefetchStop;
  RecordingScreenWake m_noScreenWake;
  ScreenWake* m_screenWake;
};

}  // namespace tarvio::playback
