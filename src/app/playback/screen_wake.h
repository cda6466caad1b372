#pragma once

#include <vector>

#include <QCoro/QCoroFwd>

namespace tarvio::playback {

// Keeps the screen awake while full-screen playback runs. The application frame provides the
// real service; playback only asks. Never fails.
class ScreenWake {
 public:
  virtual ~ScreenWake() = default;
  virtual QCoro::Task<void> setPlaybackAwake(bool awake) = 0;
};

// Remembers what was asked and does nothing else: the stand-in until the real service is
// installed, and the test double.
class RecordingScreenWake final : public ScreenWake {
 public:
  QCoro::Task<void> setPlaybackAwake(bool awake) override;
  const std::vector<bool>& requests() const { return m_requests; }
  // The last request; false before any.
  bool awake() const { return !m_requests.empty() && m_requests.back(); }

 private:
  std::vector<bool> m_requests;
};

}  // namespace tarvio::playback
