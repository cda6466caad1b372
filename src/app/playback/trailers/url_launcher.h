#pragma once

#include <memory>
#include <string>

namespace tarvio::playback {

// Hands a web address to the system's handler (the browser or the YouTube app).
class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  virtual bool canOpen(const std::string& url) const = 0;
  // False when the system could not open it.
  virtual bool open(const std::string& url) = 0;
};

}  // namespace tarvio::playback
