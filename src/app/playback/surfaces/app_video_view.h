#pragma once

#include <QtQml/qqmlregistration.h>

#include "playback/surfaces/video_surface_item.h"

namespace tarvio::playback {

// The plain surface of one controller: binds the controller's player with the full output
// (1280 by 720) and follows the controller to each new player. Draws nothing without a player.
class AppVideoView : public tarvio::playback::VideoSurfaceItem {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit AppVideoView(QQuickItem* parent = nullptr);

 protected:
  void sourceNotified() override;
  void sourceReplaced() override;
  bool blackWithoutBinding() const override { return false; }

 private:
  void follow(SurfacePlayer* player);
};

}  // namespace tarvio::playback
