#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "frame/common/service_scope.h"

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::test_panel {
class MediaLibrary;
class MediaServer;
class TestPanel;
}  // namespace tarvio::test_panel

namespace tarvio::shot {

// The movie player's surroundings: signed in to a loopback test panel whose movie and episode
// addresses go on to a media server that answers each id's solid-colour file, over a temporary
// database and keyring, with the overlay never hiding by itself.
class VodPlayerSession {
 public:
  VodPlayerSession();
  ~VodPlayerSession();

  // Signs in; false with the reason when that fails.
  bool start(QString* error);

  test_panel::TestPanel& panel() { return *m_panel; }
  support::state::ProviderContainer& container() { return *m_container; }
  frame::ServiceScope* services() { return m_scope.get(); }

 private:
  QTemporaryDir m_dir;
  std::unique_ptr<test_panel::TestPanel> m_panel;
  std::unique_ptr<test_panel::MediaLibrary> m_media;
  std::unique_ptr<test_panel::MediaServer> m_server;
  std::unique_ptr<support::state::ProviderContainer> m_container;
  std::unique_ptr<frame::ServiceScope> m_scope;
};

}  // namespace tarvio::shot
