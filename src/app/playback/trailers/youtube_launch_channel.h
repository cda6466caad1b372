#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QCoro/QCoroTask>

namespace tarvio::playback {

// The app's own channel that asks a native YouTube player to open a video ("openVideo" with
// "videoId" and "url"); true only when the native side opened it. No native side registers it
// on the desktop: the standard channel answers false.
class YoutubeLaunchChannel {
 public:
  virtual ~YoutubeLaunchChannel() = default;
  virtual QCoro::Task<bool> openVideo(std::string videoId, std::string url) = 0;

  static std::shared_ptr<YoutubeLaunchChannel> unanswered();
};

// The app's own channel that tells of the user's return from the native player: any event means
// back. Nothing fires it on the desktop.
class YoutubeReturnChannel {
 public:
  virtual ~YoutubeReturnChannel() = default;
  // The subscription lasts until the returned handle is reset.
  virtual std::shared_ptr<void> listen(std::function<void()> onReturn) = 0;

  static std::shared_ptr<YoutubeReturnChannel> silent();
};

}  // namespace tarvio::playback
