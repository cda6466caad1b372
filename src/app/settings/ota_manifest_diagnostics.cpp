/*
 * Turns an update state into label and value rows for the diagnostics screen. rowsOf() prefers
 * what the check result holds and falls back to the state's own version and channel setting, then
 * passes each value through shown() as the last step.
 */
#include "settings/ota_manifest_diagnostics.h"

#include <optional>
#include <string>

namespace tarvio::settings {

namespace {

QString text(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString();
}

}  // namespace

QString OtaManifestDiagnostics::shown(const QString& value) {
  // The whole value gives way to the dash, wherever in it the address stands and in whatever
  // letter case.
  if (value.isEmpty() || value.contains(QStringLiteral("http://"), Qt::CaseInsensitive) ||
      value.contains(QStringLiteral("https://"), Qt::CaseInsensitive)) {
    return QStringLiteral("—");
  }
  return value;
}

std::vector<DiagnosticsRow> OtaManifestDiagnostics::rowsOf(const AppUpdateState& state) {
  const auto& result = state.checkResult;
  QString current = result && !result->currentVersion.empty()
                        ? QString::fromStdString(result->currentVersion)
                        : text(state.currentVersion);
  QString offered = QStringLiteral("No");
  // A manifest wins over an error: version 2.1.0 gives "Yes (2.1.0)". No result, or one with
  // neither, leaves "No".
  if (result && result->manifest) {
    offered = QStringLiteral("Yes (") + QString::fromStdString(result->manifest->version) + ')';
  } else if (result && result->error) {
    offered = QStringLiteral("Error");
  }
  const QString channel = result && result->updateChannel
                              ? QString::fromStdString(*result->updateChannel)
                              : QString::fromStdString(state.settings.channel);
  return {
      {QStringLiteral("Current Version"), shown(current)},
      {QStringLiteral("Remote Version"), shown(result ? text(result->remoteVersion) : QString())},
      {QStringLiteral("Update Available"), shown(offered)},
      {QStringLiteral("Update Channel"), shown(channel)},
  };
}

}  // namespace tarvio::settings
