#pragma once

#include <functional>
#include <memory>

#include <QCoro/QCoroTask>

#include <QString>

#include "playback/app_video_controller.h"

namespace tarvio::playback {

// Where the player controllers get their players from. The standard factory opens libmpv
// players (AppVideoController::networkUrl and filePath, which release every other player
// first); tests install scripted players.
struct PlayerFactory {
  using NetworkUrl = std::function<QCoro::Task<std::shared_ptr<AppVideoController>>(
      bool isHls, HttpHeaders headers, QString uri, NetworkUrlOptions options)>;
  using FilePath = std::function<QCoro::Task<std::shared_ptr<AppVideoController>>(QString path)>;

  NetworkUrl networkUrl;
  FilePath filePath;

  static PlayerFactory standard();
};

}  // namespace tarvio::playback
