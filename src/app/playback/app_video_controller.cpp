/*
 * Builds controllers in a fixed order: check the request, release the players that run, create the
 * new one, track it. A request refused by the check therefore costs no running player.
 */
#include "playback/app_video_controller.h"

#include <utility>

#include "playback/mpv_app_video_controller.h"
#include "playback/playback_connection_registry.h"

namespace tarvio::playback {

QCoro::Task<std::shared_ptr<AppVideoController>> AppVideoController::networkUrl(
    bool /*isHls*/, HttpHeaders headers, QString uri, NetworkUrlOptions options) {
  const PlayerMode mode =
      options.desktopLivePlayback ? PlayerMode::desktopLive : PlayerMode::network;
  // A refused request leaves the players that run alone.
  MpvAppVideoController::checkOpenRequest(mode, headers, uri);
  // Awaited before create, so the new player, tracked only afterwards, cannot fall to its own
  // release.
  if (options.releaseExistingPlayers) {
    co_await PlaybackConnectionRegistry::releaseAll();
  } else {
    co_await PlaybackConnectionRegistry::releaseExcept(options.keepDuringRelease);
  }
  std::shared_ptr<AppVideoController> controller =
      co_await MpvAppVideoController::create(mode, std::move(headers), std::move(uri));
  // If create throws, nothing is tracked, but the players released above stay released.
  PlaybackConnectionRegistry::track(controller);
  co_return controller;
}

QCoro::Task<std::shared_ptr<AppVideoController>> AppVideoController::filePath(QString path) {
  MpvAppVideoController::checkOpenRequest(PlayerMode::localFile, {}, path);
  co_await PlaybackConnectionRegistry::releaseAll();
  std::shared_ptr<AppVideoController> controller =
      co_await MpvAppVideoController::create(PlayerMode::localFile, {}, std::move(path));
  PlaybackConnectionRegistry::track(controller);
  co_return controller;
}

QCoro::Task<bool> AppVideoController::useMpvEngine() { co_return true; }

QCoro::Task<bool> AppVideoController::isAndroidPhone() { co_return false; }

// Empty details count as absent: code "E1" and message "failed" give "PlatformException(code=E1,
// message=failed)"; details "timeout" add ", details=timeout" before the bracket.
QString AppVideoController::formatPlatformException(const QString& code, const QString& message,
                                                    const std::optional<QString>& details) {
  QString text =
      QStringLiteral("PlatformException(code=") + code + QStringLiteral(", message=") + message;
  if (details && !details->isEmpty()) text += QStringLiteral(", details=") + *details;
  return text + QLatin1Char(')');
}

}  // namespace tarvio::playback
