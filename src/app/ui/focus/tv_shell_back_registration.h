#pragma once

#include <cstdint>
#include <memory>

#include "ui/focus/tv_shell_back_handler.h"

namespace tarvio::ui {

// Publishes a screen's Back handler in the one process-wide slot while the screen is shown. Each
// registration has its own token; it writes the slot after its first frame and after a frame in
// which it got a different handler, and on destruction clears the slot only while the slot is
// still its own, so an older screen never removes a newer one's handler.
class TvShellBackRegistration {
 public:
  explicit TvShellBackRegistration(std::shared_ptr<const TvShellBackHandler> handler);
  ~TvShellBackRegistration();
  TvShellBackRegistration(const TvShellBackRegistration&) = delete;
  TvShellBackRegistration& operator=(const TvShellBackRegistration&) = delete;

  void setHandler(std::shared_ptr<const TvShellBackHandler> handler);
  // Called after each frame of the screen.
  void afterFrame();
  std::uint64_t token() const { return m_token; }

  // The slot.
  static std::shared_ptr<const TvShellBackHandler> activeHandler();
  static std::uint64_t activeOwner();
  // What the shell calls: the active handler's answer, false without one.
  static bool dispatchBack();
  static bool dispatchLeftEdge();

 private:
  std::shared_ptr<const TvShellBackHandler> m_handler;
  std::shared_ptr<const TvShellBackHandler> m_written;
  std::uint64_t m_token;
  bool m_wroteOnce = false;
};

}  // namespace tarvio::ui
