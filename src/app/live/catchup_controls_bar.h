#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "data/records/epg_entry.h"
#include "support/coro/life_token.h"

namespace tarvio::playback {
class AppVideoController;
class LivePlayerController;
}  // namespace tarvio::playback

namespace tarvio::live {

// The strip at the foot of the live player while an archived programme plays: its title and
// times, where playback stands in it, play/pause, 10-second steps and a seek slider. It reads
// the controller on every notification and calls only its seeking steps; the player decides
// when it shows. UI thread only.
class CatchupControlsBar : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(CatchupControlsBarState)
  QML_UNCREATABLE("Owned by the live player's view model")
  Q_PROPERTY(QString title READ title NOTIFY changed)
  // "<time range> · <length>", whichever is known; "" when neither is.
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  // Without a total only the first row shows.
  Q_PROPERTY(bool hasTotal READ hasTotal NOTIFY changed)
  Q_PROPERTY(bool playing READ playing NOTIFY changed)
  // Milliseconds; QML numbers hold the full range exactly.
  Q_PROPERTY(double sliderMaximum READ sliderMaximum NOTIFY changed)
  Q_PROPERTY(double sliderValue READ sliderValue NOTIFY changed)
  Q_PROPERTY(int percent READ percent NOTIFY changed)
  // "<position> / <total> · <percent>%".
  Q_PROPERTY(QString timeText READ timeText NOTIFY changed)

 public:
  using Duration = std::chrono::milliseconds;
  static constexpr std::int64_t kMaxSliderMs = std::int64_t{1} << 31;
  static constexpr Duration kStep{10000};
  // The player tells no one of its position as it plays: the bar reads it at this pace while it
  // has a controller.
  static constexpr Duration kPositionTick{500};

  // What one reading of the controller shows.
  struct Reading {
    Duration total{0};
    Duration position{0};
    // 64-bit: a maximum of 2^31 ms does not fit an int.
    std::int64_t maximumMs = 1;
    std::int64_t valueMs = 0;
    int percent = 0;
    bool playing = false;
  };

  explicit CatchupControlsBar(QObject* parent = nullptr);
  ~CatchupControlsBar() override;

  // The programme being replayed and the controller playing it; none: an empty bar.
  void setInputs(std::optional<data::EpgEntry> programme,
                 std::shared_ptr<playback::LivePlayerController> controller);

  // "59:59" under an hour, "2:05:09" from one hour on; whole units, never negative.
  static QString format(Duration duration);
  // The programme's length: stop − start when the start lies before the stop, else zero.
  static Duration programDuration(const data::EpgEntry& programme);

  Reading reading() const;
  std::optional<std::int64_t> dragValue() const { return m_drag; }

  QString title() const;
  QString subtitle() const;
  bool hasTotal() const { return reading().total > Duration(0); }
  bool playing() const { return reading().playing; }
  double sliderMaximum() const { return static_cast<double>(reading().maximumMs); }
  double sliderValue() const { return static_cast<double>(reading().valueMs); }
  int percent() const { return reading().percent; }
  QString timeText() const;

  Q_INVOKABLE void togglePlayPause();
  Q_INVOKABLE void stepBack();
  Q_INVOKABLE void stepForward();
  // The slider: the drag value follows the pointer; at the end the controller seeks there and,
  // once that is done, the bar follows the controller again.
  Q_INVOKABLE void dragTo(double valueMs);
  Q_INVOKABLE void dragEnded(double valueMs);

 signals:
  void changed();

 private:
  QCoro::Task<void> seekAndRelease(std::int64_t valueMs);
  void detach();
  // The position moves with the player's own notifications.
  void followPlayer();

  std::optional<data::EpgEntry> m_programme;
  std::shared_ptr<playback::LivePlayerController> m_controller;
  std::size_t m_listener = 0;
  std::weak_ptr<playback::AppVideoController> m_player;
  std::uint64_t m_playerListener = 0;
  std::optional<std::int64_t> m_drag;
  std::uint64_t m_dragGeneration = 0;
  QTimer m_positionTick;
  Duration m_shownPosition{-1};
  support::LifeToken m_alive;
};

}  // namespace tarvio::live
