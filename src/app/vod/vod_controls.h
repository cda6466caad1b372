#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::playback {
class VodPlayerController;
}

namespace tarvio::vod {

// The bar at the foot of the movie and episode player: the seek slider, play/pause, the next
// episode, the information text and the speed. It reads the controller it is given and calls
// back into the screen for every action; the screen decides when it shows. UI thread only.
class VodControls : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(VodControlsState)
  QML_UNCREATABLE("Owned by the movie player's view model")
  Q_PROPERTY(bool playing READ playing NOTIFY changed)
  // Milliseconds; QML numbers hold the full range exactly.
  Q_PROPERTY(double sliderMaximum READ sliderMaximumDouble NOTIFY changed)
  Q_PROPERTY(double sliderValue READ sliderValueDouble NOTIFY changed)
  Q_PROPERTY(bool nextEpisodeShown READ nextEpisodeShown NOTIFY changed)
  Q_PROPERTY(QString infoText READ infoText NOTIFY changed)
  Q_PROPERTY(QString speedText READ speedText NOTIFY changed)

 public:
  using Duration = std::chrono::milliseconds;
  // 64-bit: a maximum of 2^31 ms does not fit an int.
  static constexpr std::int64_t kMaxSliderMs = std::int64_t{1} << 31;
  static constexpr int kSmallStepSecs = 10;
  static constexpr int kRepeatStepSecs = 60;

  // What the screen does for the bar.
  struct Actions {
    std::function<void(Duration)> seekTo;
    std::function<void(int seconds)> seekRelative;
    std::function<void()> togglePlayPause;
    std::function<void()> changeSpeed;
    std::function<void()> nextEpisode;  // empty: no next-episode button
  };

  explicit VodControls(Actions actions, QObject* parent = nullptr);

  // The bar's inputs; the labels are the statistics' ("—" or blank when unknown).
  void setInputs(std::shared_ptr<playback::VodPlayerController> controller, bool hasNextEpisode,
                 QString audioLabel, QString resolutionLabel);
  // The controller's position or duration changed.
  void refresh() { emit changed(); }

  bool playing() const;
  std::int64_t sliderMaximum() const;
  std::int64_t sliderValue() const;
  double sliderMaximumDouble() const { return static_cast<double>(sliderMaximum()); }
  double sliderValueDouble() const { return static_cast<double>(sliderValue()); }
  bool nextEpisodeShown() const { return m_hasNextEpisode && m_actions.nextEpisode; }
  // "<position> / <duration> · <p>% · <resolution> · <audio>", unknown labels left out.
  QString infoText() const;
  // "1.0x", "1.25x".
  QString speedText() const;
  static QString speedLabel(double speed);

  // The slider was dragged to `valueMs`.
  Q_INVOKABLE void seekToValue(double valueMs);
  Q_INVOKABLE void seekRelative(int seconds);
  Q_INVOKABLE void togglePlayPause();
  Q_INVOKABLE void changeSpeed();
  Q_INVOKABLE void nextEpisode();
  // A key on the slider's holder: back or forward, 10 s on the press and 60 s on each repeat;
  // true when the key was used.
  Q_INVOKABLE bool seekBarKey(int key, int modifiers, bool autoRepeat);

 signals:
  void changed();

 private:
  Actions m_actions;
  std::shared_ptr<playback::VodPlayerController> m_controller;
  bool m_hasNextEpisode = false;
  QString m_audioLabel;
  QString m_resolutionLabel;
};

}  // namespace tarvio::vod
