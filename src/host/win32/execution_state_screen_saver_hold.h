#pragma once

#include <windows.h>

#include "support/device/screen_saver_hold.h"

namespace tarvio::host::win32 {

// The call that sets the thread's execution state; SetThreadExecutionState unless a test
// replaced it. It answers the state before the call, or 0 when it refused.
using SetExecutionState = EXECUTION_STATE (*)(EXECUTION_STATE state);

// Replaces the execution-state call; none puts SetThreadExecutionState back.
void setExecutionStateSetter(SetExecutionState setter);

// Holds the screen saver and display sleep off through the thread's execution state: while held
// the display and the system are required continuously; released, the continuous request goes.
// The state belongs to the calling thread, so the hold is made and asked on the UI thread only.
class ExecutionStateScreenSaverHold final : public support::device::ScreenSaverHold {
 public:
  static constexpr EXECUTION_STATE kHeld = ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED;
  static constexpr EXECUTION_STATE kReleased = ES_CONTINUOUS;

  ExecutionStateScreenSaverHold() = default;
  // A hold still in place is given back.
  ~ExecutionStateScreenSaverHold() override;
  ExecutionStateScreenSaverHold(const ExecutionStateScreenSaverHold&) = delete;
  ExecutionStateScreenSaverHold& operator=(const ExecutionStateScreenSaverHold&) = delete;

  void hold(bool on) override;
  // The system took the last hold and it is not given back yet.
  bool holding() const { return m_held; }

 private:
  bool m_held = false;
};

}  // namespace tarvio::host::win32
