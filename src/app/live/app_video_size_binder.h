#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QSizeF>

#include "playback/app_video_controller.h"

namespace tarvio::live {

// Hands a child the picture size of one player (the guide bar's quality label): listens to the
// player while it lives, moves the listener when given another player, and calls the builder on
// every change of the player's value with the size when both sides are above 0, else none.
class AppVideoSizeBinder {
 public:
  using Builder = std::function<void(std::optional<QSizeF>)>;

  explicit AppVideoSizeBinder(Builder builder);
  ~AppVideoSizeBinder();
  AppVideoSizeBinder(const AppVideoSizeBinder&) = delete;
  AppVideoSizeBinder& operator=(const AppVideoSizeBinder&) = delete;

  void setController(std::shared_ptr<playback::AppVideoController> controller);
  // The size now, as the builder last got it.
  std::optional<QSizeF> size() const;

 private:
  void build();

  Builder m_builder;
  std::shared_ptr<playback::AppVideoController> m_controller;
  playback::AppVideoController::ListenerId m_listener = 0;
};

}  // namespace tarvio::live
