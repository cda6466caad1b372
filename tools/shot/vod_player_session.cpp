/*
 * Starts the panel and the media server, joins them by address and signs in.
 */
#include "vod_player_session.h"

#include <memory>

#include "frame/settings/app_preferences_provider.h"
#include "test_panel.h"

namespace tarvio::shot {

VodPlayerSession::VodPlayerSession() : m_session(std::make_unique<test_panel::TestPanel>()) {}

bool VodPlayerSession::start(QString* error) {
  m_session.startPanel();
  m_session.startMedia({});
  m_session.server().setVodRoutes({.solidColour = true});
  // The media server has to be started by now, since the panel is handed its address.
  m_session.panel().setStreamServer(m_session.server().url(""));
  return m_session.signIn(
      {frame::overlayTimeoutProvider.overrideWithValue(data::OverlayTimeout::never)}, error);
}

}  // namespace tarvio::shot
