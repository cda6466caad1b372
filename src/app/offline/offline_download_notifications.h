#pragma once

#include <cstdint>

namespace tarvio::offline {

// The download notices of the platform; this platform shows none, so every notice completes at
// once. The container's (offlineDownloadNotificationsProvider); the program's entry marks it
// initialised before the first screen.
class OfflineDownloadNotifications {
 public:
  void initialize() { m_initialized = true; }
  bool initialized() const { return m_initialized; }

  void showProgress(std::int64_t received, std::int64_t total, int percent,
                    std::int64_t bytesPerSecond) const;
  void showCompleted(std::int64_t itemId) const;
  void showFailed(std::int64_t itemId) const;
  void clearProgress() const;

 private:
  bool m_initialized = false;
};

}  // namespace tarvio::offline
