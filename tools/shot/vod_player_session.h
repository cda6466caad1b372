#pragma once

#include <QString>

#include "media_panel_session.h"

namespace tarvio::shot {

// The movie player's surroundings: signed in to a loopback test panel whose movie and episode
// addresses go on to a media server that answers each id's solid-colour file, with the overlay
// never hiding by itself.
class VodPlayerSession {
 public:
  VodPlayerSession();

  // Signs in; false with the reason when that fails.
  bool start(QString* error);

  test_panel::TestPanel& panel() { return m_session.panel(); }
  support::state::ProviderContainer& container() { return m_session.container(); }
  frame::ServiceScope* services() { return m_session.services(); }

 private:
  MediaPanelSession m_session;
};

}  // namespace tarvio::shot
