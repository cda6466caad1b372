#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "support/state/provider_override.h"

namespace tarvio::shot {

// The update scenes' loopback update server (over https, trusted in this process): an offered
// update 300.9.0+1 with its installer and a rollback catalogue choice. The program's update
// repository reads it (in `folder`) and never starts an installer.
class UpdateShotServer {
 public:
  UpdateShotServer();
  ~UpdateShotServer();
  UpdateShotServer(const UpdateShotServer&) = delete;
  UpdateShotServer& operator=(const UpdateShotServer&) = delete;

  support::state::ProviderOverride repositoryOverride(const QString& folder) const;

 private:
  struct Parts;
  std::unique_ptr<Parts> m_parts;
};

// Whether the scene shows the update block ("settings-update") or its dialog
// ("update-dialog"); both need the server.
bool isUpdateScene(const QString& scene);
// Waits until the shown block has loaded (and, for the dialog scene, opens the update dialog
// through a manual check); false with the reason.
bool settleUpdateScene(QObject* page, const QString& scene, QString* error);

}  // namespace tarvio::shot
