/*
 * Gives the update scenes a loopback server to read from and brings the update block to a state
 * worth grabbing. The constructor publishes the manifests and the rollback catalogue, and
 * repositoryOverride points the program's update repository at that server. settleUpdateScene then
 * works on the shown block through its view model. The server object has to stay alive while the
 * scene is shown, because its destructor stops the server and resets the shortened delay.
 */
#include "settings_update_shot.h"

#include <chrono>
#include <string>

#include <QQuickItem>
#include <QStringList>

#include "frame/common/service_providers.h"
#include "settings/app_update_providers.h"
#include "settings/app_update_repository.h"
#include "settings/installer_launcher.h"
#include "settings/settings_update_section_view_model.h"
#include "settings/tv_ota_update_dialog_view_model.h"
#include "spin_until.h"
#include "support/state/shared_with.h"
#include "tls_identity.h"
#include "update_server.h"

namespace tarvio::shot {

namespace {

// A picture of the program starts nothing.
class NoLauncher : public settings::InstallerLauncher {
 public:
  void start(const QString&, const QStringList&) override {}
};

// Goes from the page to the Loader, its loaded item and that item's model property, and answers
// null as soon as one of them is absent.
settings::SettingsUpdateSectionViewModel* sectionModel(QObject* page) {
  auto* block =
      page ? page->findChild<QQuickItem*>(QStringLiteral("settingsSectionBlock")) : nullptr;
  auto* section = block ? block->property("item").value<QObject*>() : nullptr;
  return section ? section->property("model").value<settings::SettingsUpdateSectionViewModel*>()
                 : nullptr;
}

}  // namespace

// The order matters: server is built from tls, so tls must be declared first, and it is destroyed
// last.
struct UpdateShotServer::Parts {
  test_panel::TlsIdentity tls;
  test_panel::UpdateServer server{tls};
};

UpdateShotServer::UpdateShotServer() : m_parts(std::make_unique<Parts>()) {
  m_parts->tls.trustInThisProcess();
  auto& server = m_parts->server;
  server.start();
  // The package is 4 MiB (4194304 bytes). Both manifests below offer this same file, so they share
  // its address and digest and differ only in version.
  const std::string digest = server.addPackage("setup.exe", 4 * 1024 * 1024);
  server.setFile(
      test_panel::UpdateServer::kStableManifest,
      test_panel::UpdateServer::manifest("300.9.0+1", server.urlOf("setup.exe"), digest));
  server.setFile(
      test_panel::UpdateServer::kBetaManifest,
      test_panel::UpdateServer::manifest("300.8.0+1", server.urlOf("setup.exe"), digest));
  // This entry has only to be listed as a choice: no old.apk package is added here. Its sha256 is
  // 64 characters long, the length of a SHA-256 digest in hex.
  server.setFile(test_panel::UpdateServer::kRollbackCatalog,
                 R"({"android":{"stable_baseline":{"version":"300.1.0+1","apk":")" +
                     server.urlOf("old.apk") + R"(","sha256":")" + std::string(64, 'c') +
                     R"(","role":"stable_baseline"}}})");
  // The choice shows a moment after the block, not six seconds later.
  settings::SettingsUpdateSectionViewModel::setCatalogueDelayForTesting(
      std::chrono::milliseconds(300));
}

UpdateShotServer::~UpdateShotServer() {
  // The delay is static in the view model, so it would stay at 300 ms for later users in this
  // process if it were not reset.
  settings::SettingsUpdateSectionViewModel::setCatalogueDelayForTesting(std::nullopt);
  // Requests held open are let go first, so that none is still waiting when the server stops.
  m_parts->server.panel().releaseHangs();
  m_parts->server.stop();
}

support::state::ProviderOverride UpdateShotServer::repositoryOverride(const QString& folder) const {
  auto options = settings::AppUpdateRepositoryOptions::standard();
  options.operatorSettings.updateDownloadHost = m_parts->server.baseUrl();
  options.updateFolder = folder;
  options.launcher = std::make_shared<NoLauncher>();
  // The lambda can run after this function has returned, so it captures the options by value.
  return settings::appUpdateRepositoryProvider.overrideWith([options](support::state::Ref& ref) {
    auto db = ref.watch(frame::databaseHelperProvider);
    return support::state::sharedWith(std::make_unique<settings::AppUpdateRepository>(*db, options),
                                      db);
  });
}

// settingsSectionFile names the same two scenes; another update scene has to be added in both
// places.
bool isUpdateScene(const QString& scene) {
  return scene == QLatin1String("settings-update") || scene == QLatin1String("update-dialog");
}

bool settleUpdateScene(QObject* page, const QString& scene, QString* error) {
  auto* model = sectionModel(page);
  if (!model) {
    *error = QStringLiteral("the update block has no view model");
    return false;
  }
  // Asks for a listed choice and for no step in flight, so the picture does not catch the block
  // with work still running.
  const bool offered = spinUntil(
      [model] { return model->choices()->rowCount() > 0 && model->stepsInFlight() == 0; }, 8000);
  if (!offered) {
    *error = QStringLiteral("the update block did not load its rollback choice");
    return false;
  }
  // The check row holds the focus, as when the settings page moves it to the block.
  auto* row = page->findChild<QQuickItem*>(QStringLiteral("updateCheckRow"));
  // A missing row or focusItem is no failure; the focus then stays where it was.
  auto* rowFocus = row ? row->property("focusItem").value<QQuickItem*>() : nullptr;
  if (rowFocus) rowFocus->forceActiveFocus();
  if (scene != QLatin1String("update-dialog")) return true;
  // The check only starts the work, so the wait below polls openUpdateDialog until it answers a
  // dialog, for at most 8 seconds.
  model->checkManual();
  if (!spinUntil([model] { return model->openUpdateDialog() != nullptr; }, 8000)) {
    *error = QStringLiteral("the update dialog did not open");
    return false;
  }
  spinUntil([] { return false; }, 300);
  return true;
}

}  // namespace tarvio::shot
