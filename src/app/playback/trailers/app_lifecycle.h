#pragma once

#include <functional>
#include <memory>

namespace tarvio::playback {

enum class AppLifecycleState { resumed, inactive, paused, hidden };

// The application's lifecycle as its window sees it.
class AppLifecycle {
 public:
  virtual ~AppLifecycle() = default;
  // The subscription lasts until the returned handle is reset.
  virtual std::shared_ptr<void> listen(std::function<void(AppLifecycleState)> onChange) = 0;
};

}  // namespace tarvio::playback
