#include "host/win32/execution_state_screen_saver_hold.h"

namespace tarvio::host::win32 {

namespace {
EXECUTION_STATE systemSetExecutionState(EXECUTION_STATE state) {
  return SetThreadExecutionState(state);
}

SetExecutionState gSetter = systemSetExecutionState;
}  // namespace

void setExecutionStateSetter(SetExecutionState setter) {
  gSetter = setter != nullptr ? setter : systemSetExecutionState;
}

ExecutionStateScreenSaverHold::~ExecutionStateScreenSaverHold() { hold(false); }

void ExecutionStateScreenSaverHold::hold(bool on) {
  if (on == m_held) return;
  // A refused request changes nothing: a refused hold is asked for again at the next hold, a
  // refused release stays held until the next release.
  if (gSetter(on ? kHeld : kReleased) == 0) return;
  m_held = on;
}

}  // namespace tarvio::host::win32
