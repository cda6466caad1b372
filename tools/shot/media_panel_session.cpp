/*
 * Sets up and tears down what a player scene runs against: a test panel with one account, a media
 * server over generated solid-colour files, and a provider container logged in to that panel. The
 * steps build on each other, since signIn logs in at the panel's base URL and so needs a started
 * panel. The service scope is made last, over the container, and only once the login has
 * succeeded.
 */
#include "media_panel_session.h"

#include <optional>
#include <utility>

#include "data/local/database_helper.h"
#include "frame/common/service_providers.h"
#include "frame/session/auth_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/state/provider_container.h"
#include "test_panel.h"
#include "test_panel/media/media_library.h"

namespace tarvio::shot {

MediaPanelSession::MediaPanelSession(std::unique_ptr<test_panel::TestPanel> panel)
    : m_panel(std::move(panel)) {}

// Users go before what they use: the scope refers to the container, and the server to m_media,
// which is destroyed later with the members. The panel stops last.
MediaPanelSession::~MediaPanelSession() {
  m_scope.reset();
  m_container.reset();
  m_server.reset();
  m_panel->stop();
}

void MediaPanelSession::startPanel() {
  m_panel->addAccount({.username = kUser, .password = kPassword});
  m_panel->start();
}

void MediaPanelSession::startMedia(test_panel::MediaServerOptions options) {
  m_media = std::make_unique<test_panel::MediaLibrary>(m_dir.filePath("media").toStdString());
  m_media->ensureSolidColours();
  m_server = std::make_unique<test_panel::MediaServer>(*m_media, std::move(options));
}

bool MediaPanelSession::signIn(std::vector<support::state::ProviderOverride> overrides,
                               QString* error) {
  // m_dir is the first member and so is destroyed last, which keeps the directory in place while
  // the container still holds the database.
  overrides.push_back(frame::databaseHelperProvider.overrideWithValue(
      std::make_shared<data::DatabaseHelper>(m_dir.path())));
  overrides.push_back(frame::secureStoreProvider.overrideWithValue(
      std::make_shared<support::secure_store::InMemorySecureStore>()));
  m_container = std::make_unique<support::state::ProviderContainer>(std::move(overrides));
  const frame::LoginCredentials credentials{m_panel->baseUrl(), kUser, kPassword, std::nullopt, {}};
  // On failure m_scope stays null, so services() returns null.
  if (!support::blockingWait(
          m_container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials))) {
    *error = QStringLiteral("cannot sign in to the test panel");
    return false;
  }
  m_scope = std::make_unique<frame::ServiceScope>(*m_container);
  return true;
}

}  // namespace tarvio::shot
