/*
 * Feeds the app-information screen from three provider subscriptions, whose callbacks copy what
 * the screen shows into members and then emit the one shared changed() signal. The constructor
 * with a container and servicesArrived() both end in attach(). The three sources report
 * independently, so no callback relies on another having run.
 */
#include "settings/diagnostics_view_model.h"

#include "frame/session/account_snapshot_provider.h"
#include "settings/app_update_providers.h"
#include "settings/diagnostics_providers.h"
#include "settings/ota_manifest_diagnostics.h"
#include "support/state/provider_container.h"

namespace tarvio::settings {

DiagnosticsViewModel::DiagnosticsViewModel(QObject* parent) : ScopedViewModel(parent) {}

DiagnosticsViewModel::DiagnosticsViewModel(support::state::ProviderContainer& container,
                                           QObject* parent)
    : ScopedViewModel(container, parent) {
  // The base constructor cannot reach this class's servicesArrived() override, so the listening
  // starts here.
  attach(container);
}

void DiagnosticsViewModel::servicesArrived(support::state::ProviderContainer& container) {
  attach(container);
}

void DiagnosticsViewModel::attach(support::state::ProviderContainer& container) {
  m_account = container.listen(
      frame::accountSnapshotProvider,
      [this](const auto&, const support::state::AsyncValue<frame::AccountSnapshot>& next) {
        // Nothing while it loads or when it failed.
        m_hasAccount = next.isData();
        // Without data the earlier rows stay in the model, and only hasAccount turns false.
        if (m_hasAccount) {
          const auto& s = *next.value();
          m_accountRows.setRows({
              {QStringLiteral("Status"), QString::fromStdString(s.panelStatus)},
              {QStringLiteral("Expire Date"), QString::fromStdString(s.expiryLabel)},
              {QStringLiteral("Connections"), QString::fromStdString(s.connections)},
              {QStringLiteral("OTA Channel"), QString::fromStdString(s.updateChannel)},
          });
        }
        emit changed();
      },
      true);
  m_updates = container.listen(
      appUpdateProvider,
      [this](const auto&, const AppUpdateState& next) {
        m_updateRows.setRows(OtaManifestDiagnostics::rowsOf(next));
        // An update state without a version puts the dash back, even after a version was known.
        m_version = next.currentVersion ? QString::fromStdString(*next.currentVersion)
                                        : QStringLiteral("—");
        emit changed();
      },
      true);
  m_device = container.listen(
      diagnosticsDeviceRecordProvider,
      [this](const auto&, const support::state::AsyncValue<frame::DeviceDiagnosticsInfo>& next) {
        // Only the flag is kept; the record's contents are not copied.
        m_hasDeviceRecord = next.isData();
        emit changed();
      },
      true);
}

}  // namespace tarvio::settings
