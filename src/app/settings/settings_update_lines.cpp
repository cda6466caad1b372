/*
 * Turns the update state into the display lines of the settings page, and a check's result into
 * one short message. of() fills the check subtitle from the general state first, and the version,
 * channel, rollback and history lines only once a rollback state is present. The functions keep
 * nothing between calls, so the lines must be built again when the state changes.
 */
#include "settings/settings_update_lines.h"

#include <algorithm>
#include <cstddef>

namespace tarvio::settings {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

SettingsUpdateLines SettingsUpdateLines::of(const AppUpdateState& state) {
  SettingsUpdateLines lines;
  // A running check hides the version, even a known one; a missing and an empty version read alike
  // as still loading.
  if (state.isChecking) {
    lines.checkSubtitle = QStringLiteral("Se verifică pe server…");
  } else if (!state.currentVersion || state.currentVersion->empty()) {
    lines.checkSubtitle = QStringLiteral("Se încarcă versiunea…");
  } else {
    lines.checkSubtitle = QStringLiteral("Instalat: ") + text(*state.currentVersion);
  }
  if (!state.rollbackState) return lines;
  const OtaRollbackState& rollback = *state.rollbackState;
  lines.stateLoaded = true;
  lines.currentVersion = QStringLiteral("Current Version: ") + text(rollback.currentVersion);
  // "internal" reads as stable here; the check still uses its own files.
  lines.channel =
      QStringLiteral("Current Channel: ") +
      (state.settings.channel == "beta" ? QStringLiteral("Beta") : QStringLiteral("Stable"));
  if (const auto date = rollback.currentBuildDate()) {
    lines.buildDate = QStringLiteral("Build Date: ") + text(*date);
  }
  lines.rollbackAvailable = rollback.rollbackAvailable();
  if (lines.rollbackAvailable) {
    QStringList versions;
    // Choices "2.1" and "2.0" give "Rollback Available: Yes (2.1 · 2.0)", in their stored order.
    for (const auto& choice : rollback.choices) versions.append(text(choice.version));
    lines.rollback =
        QStringLiteral("Rollback Available: Yes (") + versions.join(QStringLiteral(" · ")) + ')';
  } else {
    lines.rollback = QStringLiteral("Rollback Available: No");
  }
  // At most the first five records, in stored order; an empty history adds no line.
  const std::size_t shown = std::min<std::size_t>(rollback.history.size(), 5);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& record = rollback.history[i];
    lines.history.append(QStringList{text(record.version), text(record.channelLabel()),
                                     text(record.installedDateLabel()), sourceLabel(record.source)}
                             .join(QStringLiteral(" · ")));
  }
  return lines;
}

QString SettingsUpdateLines::checkSnack(const UpdateCheckResult& result) {
  // An error outranks any version in the result, but an empty error text counts as none.
  if (result.error && !result.error->empty()) return text(*result.error);
  const QString running = text(result.currentVersion);
  // Versions are compared as plain text, without order: running 2.3, a remote 2.2 or 2.4 alike
  // leads to the message that names the server's version.
  if (!result.remoteVersion || *result.remoteVersion == result.currentVersion) {
    return QStringLiteral("Aplicația este la zi (") + running + ')';
  }
  return QStringLiteral("La zi (") + running + QStringLiteral(") · server: ") +
         text(*result.remoteVersion);
}

QString SettingsUpdateLines::sourceLabel(const std::string& source) {
  if (source == "ota_beta") return QStringLiteral("OTA Beta");
  if (source == "ota_stable") return QStringLiteral("OTA Stable");
  if (source == "rollback") return QStringLiteral("Rollback");
  if (source == "server_catalog") return QStringLiteral("Server rollback");
  // A source not known here is shown as stored, so its history line keeps all four parts.
  return text(source);
}

}  // namespace tarvio::settings
