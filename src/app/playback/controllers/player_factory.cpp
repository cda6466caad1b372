/*
 * Fills the standard PlayerFactory's two callables with lambdas that forward to
 * AppVideoController's open functions, moving their by-value strings, headers and options along.
 */
#include "playback/controllers/player_factory.h"

#include <utility>

namespace tarvio::playback {

PlayerFactory PlayerFactory::standard() {
  PlayerFactory factory;
  factory.networkUrl = [](bool isHls, HttpHeaders headers, QString uri, NetworkUrlOptions options) {
    return AppVideoController::networkUrl(isHls, std::move(headers), std::move(uri),
                                          std::move(options));
  };
  factory.filePath = [](QString path) { return AppVideoController::filePath(std::move(path)); };
  return factory;
}

}  // namespace tarvio::playback
