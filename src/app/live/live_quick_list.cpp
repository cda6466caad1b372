#include "live/live_quick_list.h"

namespace tarvio::live {

bool LiveQuickList::notePlayerReady(bool ready) {
  if (ready == m_playerReady) return false;
  m_playerReady = ready;
  return true;
}

}  // namespace tarvio::live
