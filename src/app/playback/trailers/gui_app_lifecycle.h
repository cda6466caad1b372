#pragma once

#include <functional>
#include <memory>

#include "playback/trailers/app_lifecycle.h"

namespace tarvio::playback {

// The lifecycle from QGuiApplication::applicationStateChanged: active is resumed, inactive
// inactive, suspended paused, hidden hidden. Needs a QGuiApplication.
class GuiAppLifecycle : public AppLifecycle {
 public:
  std::shared_ptr<void> listen(std::function<void(AppLifecycleState)> onChange) override;
};

}  // namespace tarvio::playback
