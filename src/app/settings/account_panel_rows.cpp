/*
 * Turns an account snapshot into the five rows of the account card, in a fixed order. Only the
 * status and expiry rows get a tone that depends on their data; the others are primary. The expiry
 * tone comes from the numeric day count, not from the label shown in the same row.
 */
#include "settings/account_panel_rows.h"

namespace tarvio::settings {

std::vector<AccountPanelRow> AccountPanelRows::of(const frame::AccountSnapshot& snapshot) {
  const QString primary = QStringLiteral("primary");
  return {
      {QStringLiteral("✓"), QStringLiteral("Status IPTV"),
       QString::fromStdString(snapshot.panelStatus), statusTone(snapshot.panelStatus)},
      {QStringLiteral("▤"), QStringLiteral("Package"),
       QString::fromStdString(snapshot.packageLabel), primary},
      {QStringLiteral("▦"), QStringLiteral("Expirare abonament"),
       QString::fromStdString(snapshot.expiryLabel), expiryTone(snapshot.daysUntilExpiry)},
      {QStringLiteral("ℹ"), QStringLiteral("Version"), QString::fromStdString(snapshot.appVersion),
       primary},
      {QStringLiteral("⇩"), QStringLiteral("OTA Channel"),
       QString::fromStdString(snapshot.updateChannel), primary},
  };
}

QString AccountPanelRows::statusTone(const std::string& status) {
  return QString::fromStdString(status).compare(QStringLiteral("active"), Qt::CaseInsensitive) == 0
             ? QStringLiteral("green")
             : QStringLiteral("orange");
}

QString AccountPanelRows::expiryTone(std::optional<std::int64_t> daysUntilExpiry) {
  if (!daysUntilExpiry) return QStringLiteral("primary");
  // The bounds are tested from the smallest up, so 5 days fails the tests for 1 and 3 and ends as
  // amber, while 0 or a negative count is already red.
  if (*daysUntilExpiry <= 1) return QStringLiteral("red");
  if (*daysUntilExpiry <= 3) return QStringLiteral("orange");
  if (*daysUntilExpiry <= 7) return QStringLiteral("amber");
  return QStringLiteral("primary");
}

}  // namespace tarvio::settings
