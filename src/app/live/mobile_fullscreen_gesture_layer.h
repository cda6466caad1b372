#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "live/live_frames.h"

namespace tarvio::frame {
class ScreenBrightnessControl;
}

namespace tarvio::live {

// The compact players' gesture layer over the picture: while enabled, a tap runs the player's
// tap action and a vertical drag sets the application's brightness, shown in an indicator that
// hides 900 ms after the last step; while disabled it does nothing and the picture's own pointer
// handling has the events. The layer keeps the level it set and sets only the newest value, so
// steps that follow each other quickly never lose movement. UI thread only.
class MobileFullscreenGestureLayer : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(MobileFullscreenGestureLayerState)
  QML_UNCREATABLE("Owned by its player's view model")
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
  // The application's brightness, 0 to 1: the picture is dimmed by 1 − brightness.
  Q_PROPERTY(double brightness READ brightness NOTIFY changed)
  Q_PROPERTY(bool indicatorShown READ indicatorShown NOTIFY changed)
  Q_PROPERTY(double shownLevel READ shownLevel NOTIFY changed)
  Q_PROPERTY(QString levelText READ levelText NOTIFY changed)
  Q_PROPERTY(QString title READ title CONSTANT)

 public:
  static constexpr double kFullRange = 280;
  static constexpr std::chrono::milliseconds kHideAfter{900};
  static constexpr int kBarWidth = 120;
  static constexpr int kInset = 28;
  static constexpr const char* kTitle = "Luminozitate";

  // `brightness` none: the layer keeps its own level (starting at full).
  MobileFullscreenGestureLayer(std::shared_ptr<frame::ScreenBrightnessControl> brightness,
                               OneShotTimers timers, QObject* parent = nullptr);
  ~MobileFullscreenGestureLayer() override;

  // The service, once the player's container is there.
  void setControl(std::shared_ptr<frame::ScreenBrightnessControl> brightness);
  void setEnabled(bool enabled);
  void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

  // A tap on the picture.
  Q_INVOKABLE void tap();
  // A vertical drag step of `dy` layout units, positive downwards.
  Q_INVOKABLE void dragStep(double dy);

  bool enabled() const { return m_enabled; }
  double brightness() const;
  bool indicatorShown() const { return m_shown.has_value(); }
  double shownLevel() const { return m_shown.value_or(0); }
  // "<n>%", rounded to a whole number; empty while hidden.
  QString levelText() const;
  QString title() const { return QString::fromUtf8(kTitle); }

 signals:
  void changed();

 private:
  std::shared_ptr<frame::ScreenBrightnessControl> m_brightness;
  OneShotTimers m_timers;
  std::function<void()> m_onTap;
  bool m_enabled = false;
  // The level this layer set last; none until its first step.
  std::optional<double> m_set;
  std::optional<double> m_shown;
  std::shared_ptr<void> m_hide;
};

}  // namespace tarvio::live
