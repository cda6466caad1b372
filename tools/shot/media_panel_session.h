#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QTemporaryDir>

#include "frame/common/service_scope.h"
#include "support/state/provider_override.h"
#include "test_panel/media/media_server.h"

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::test_panel {
class MediaLibrary;
class TestPanel;
}  // namespace tarvio::test_panel

namespace tarvio::shot {

// A player scene's surroundings: a loopback test panel with one account, a media server of the
// solid-colour files, and a container signed in to the panel over a temporary database and an
// in-memory keyring.
class MediaPanelSession {
 public:
  static constexpr const char* kUser = "shot";
  static constexpr const char* kPassword = "shotpass";

  explicit MediaPanelSession(std::unique_ptr<test_panel::TestPanel> panel);
  ~MediaPanelSession();

  // Starts the panel with the account.
  void startPanel();
  // After startPanel: the solid-colour files and their server with `options`.
  void startMedia(test_panel::MediaServerOptions options);
  // After startMedia: signs in with `overrides` beside the database and keyring; false with the
  // reason when that fails.
  bool signIn(std::vector<support::state::ProviderOverride> overrides, QString* error);

  test_panel::TestPanel& panel() { return *m_panel; }
  const test_panel::TestPanel& panel() const { return *m_panel; }
  test_panel::MediaServer& server() { return *m_server; }
  const test_panel::MediaServer& server() const { return *m_server; }
  // After signIn.
  support::state::ProviderContainer& container() { return *m_container; }
  frame::ServiceScope* services() const { return m_scope.get(); }

 private:
  QTemporaryDir m_dir;
  std::unique_ptr<test_panel::TestPanel> m_panel;
  std::unique_ptr<test_panel::MediaLibrary> m_media;
  std::unique_ptr<test_panel::MediaServer> m_server;
  std::unique_ptr<support::state::ProviderContainer> m_container;
  std::unique_ptr<frame::ServiceScope> m_scope;
};

}  // namespace tarvio::shot
