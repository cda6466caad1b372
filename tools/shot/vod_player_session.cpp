#include "vod_player_session.h"

#include <optional>
#include <vector>

#include "data/local/database_helper.h"
#include "frame/common/service_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/state/provider_container.h"
#include "test_panel.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"

namespace tarvio::shot {

namespace {

constexpr const char* kUser = "shot";
constexpr const char* kPassword = "shotpass";

}  // namespace

VodPlayerSession::VodPlayerSession() : m_panel(std::make_unique<test_panel::TestPanel>()) {}

VodPlayerSession::~VodPlayerSession() {
  m_scope.reset();
  m_container.reset();
  m_panel->stop();
}

bool VodPlayerSession::start(QString* error) {
  m_panel->addAccount({.username = kUser, .password = kPassword});
  m_panel->start();
  m_media = std::make_unique<test_panel::MediaLibrary>(m_dir.filePath("media").toStdString());
  m_media->ensureSolidColours();
  m_server = std::make_unique<test_panel::MediaServer>(*m_media);
  m_server->setVodRoutes({.solidColour = true});
  m_panel->setStreamServer(m_server->url(""));
  auto database = std::make_shared<data::DatabaseHelper>(m_dir.path());
  auto keyring = std::make_shared<support::secure_store::InMemorySecureStore>();
  m_container = std::make_unique<support::state::ProviderContainer>(
      std::vector<support::state::ProviderOverride>{
          frame::databaseHelperProvider.overrideWithValue(database),
          frame::secureStoreProvider.overrideWithValue(keyring),
          frame::overlayTimeoutProvider.overrideWithValue(data::OverlayTimeout::never),
      });
  const frame::LoginCredentials credentials{m_panel->baseUrl(), kUser, kPassword, std::nullopt, {}};
  if (!support::blockingWait(
          m_container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials))) {
    *error = QStringLiteral("cannot sign in to the test panel");
    return false;
  }
  m_scope = std::make_unique<frame::ServiceScope>(*m_container);
  return true;
}

}  // namespace tarvio::shot
