#pragma once

#include <memory>

#include <QtQml/qqmlregistration.h>

#include "playback/app_video_controller.h"
#include "playback/surfaces/mpv_surface_player.h"
#include "playback/surfaces/video_surface_source.h"

namespace tarvio::playback {

// The surfaces' face of an AppVideoController: listens to the controller for as long as it
// lives and hands out its libmpv player. Holds the controller without owning its playback: the
// controller's creator disposes it. UI thread only.
class AppVideoSurfaceSource : public tarvio::playback::VideoSurfaceSource {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the screen that owns the player")

 public:
  // What player() answers once the controller is disposed: none (a surface drops the picture),
  // or the disposed player, so a surface keeps its last frame until its owner lets it go.
  enum class AfterDispose { none, lastPlayer };

  explicit AppVideoSurfaceSource(std::shared_ptr<AppVideoController> controller,
                                 QObject* parent = nullptr);
  AppVideoSurfaceSource(std::shared_ptr<AppVideoController> controller, AfterDispose afterDispose,
                        QObject* parent = nullptr);
  ~AppVideoSurfaceSource() override;

  const std::shared_ptr<AppVideoController>& controller() const { return m_controller; }

  // None once the controller is disposed, unless made with AfterDispose::lastPlayer.
  SurfacePlayer* player() const override;
  QSizeF pictureSize() const override;

 private:
  std::shared_ptr<AppVideoController> m_controller;
  AfterDispose m_afterDispose = AfterDispose::none;
  AppVideoController::ListenerId m_listener = 0;
  std::unique_ptr<MpvSurfacePlayer> m_player;
};

}  // namespace tarvio::playback
