#pragma once

#include <string>

#include "playback/trailers/url_launcher.h"

namespace tarvio::playback {

// The system's handler of https addresses, through QDesktopServices. Needs a QGuiApplication.
class DesktopUrlLauncher : public UrlLauncher {
 public:
  bool canOpen(const std::string& url) const override;
  bool open(const std::string& url) override;
};

}  // namespace tarvio::playback
