/*
 * Provides channels that do nothing: a launch answers false without waiting, and a return
 * subscription drops its callback.
 */
#include "playback/trailers/youtube_launch_channel.h"

namespace tarvio::playback {
namespace {

class UnansweredLaunchChannel : public YoutubeLaunchChannel {
 public:
  QCoro::Task<bool> openVideo(std::string, std::string) override { co_return false; }
};

class SilentReturnChannel : public YoutubeReturnChannel {
 public:
  // The handle is not null, so callers can hold and reset it like that of a working subscription.
  std::shared_ptr<void> listen(std::function<void()>) override { return std::make_shared<int>(0); }
};

}  // namespace

std::shared_ptr<YoutubeLaunchChannel> YoutubeLaunchChannel::unanswered() {
  return std::make_shared<UnansweredLaunchChannel>();
}

std::shared_ptr<YoutubeReturnChannel> YoutubeReturnChannel::silent() {
  return std::make_shared<SilentReturnChannel>();
}

}  // namespace tarvio::playback
