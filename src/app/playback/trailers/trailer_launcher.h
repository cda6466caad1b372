#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "playback/playback_audio.h"
#include "playback/trailers/app_lifecycle.h"
#include "playback/trailers/url_launcher.h"
#include "playback/trailers/youtube_launch_channel.h"

namespace tarvio::playback {

// What a screen lends a trailer launch: its confirmation dialog, its snack bar and whether it is
// still shown, and the platform's launcher, lifecycle and channels.
struct TrailerLaunchContext {
  std::function<QCoro::Task<bool>()> confirm;  // true only for "Da"
  std::function<void(std::chrono::milliseconds)> showCannotOpen;
  std::function<bool()> mounted = [] { return true; };
  std::shared_ptr<UrlLauncher> urls;
  std::shared_ptr<AppLifecycle> lifecycle;
  std::shared_ptr<YoutubeLaunchChannel> launchChannel = YoutubeLaunchChannel::unanswered();
  std::shared_ptr<YoutubeReturnChannel> returnChannel = YoutubeReturnChannel::silent();
  PlaybackDelay delay = timerDelay();
  std::chrono::milliseconds returnLimit = std::chrono::hours(4);
  std::chrono::milliseconds resumeDelay{120};
};

enum class TrailerLaunchOutcome { nothing, declined, opened, notOpened };

inline constexpr std::chrono::milliseconds kCannotOpenSnackBar{4000};

// The https address of a trailer the program builds itself: the watch address of the address's
// video id, or the search address rebuilt from its words. Anything else: none.
std::optional<std::string> launchableTrailerUrl(const std::string& address);

// Opens the trailer in YouTube outside the program after the dialog (unless `directLaunch`),
// waits for the user's return and gives focus back to the armed control. An address the
// program did not build opens nothing and shows the snack bar.
QCoro::Task<TrailerLaunchOutcome> launchTrailerWithConfirmation(TrailerLaunchContext context,
                                                                bool directLaunch,
                                                                std::optional<std::string> address);

}  // namespace tarvio::playback
