/*
 * Builds install records from a database row or from the values of a catalogue entry, and makes
 * display labels for them. Rows are read strictly: NULL gives a default and a value of another
 * type throws. The optional apk and role stay none for a row, which is how the label and remote
 * checks tell the two kinds apart.
 */
#include "data/records/ota_install_record.h"

#include <QDateTime>
#include <QString>

#include "support/sqlite/sqlite_error.h"

namespace tarvio::data {

using support::sqlite::Row;
using support::sqlite::SqliteTypeError;

namespace {

// Only NULL takes the fallback. An empty text is returned as it is, so a channel stored as "" does
// not become "stable".
std::string textColumn(const Row& row, std::string_view column, std::string fallback) {
  const auto& v = row[column];
  if (std::holds_alternative<std::monostate>(v)) return fallback;
  if (const auto* text = std::get_if<std::string>(&v)) return *text;
  throw SqliteTypeError("column " + std::string(column) + " of ota_install_history is not text");
}

// Nothing is converted: a time stored as the text "5" throws and is not parsed.
std::int64_t intColumn(const Row& row, std::string_view column, std::int64_t fallback) {
  const auto& v = row[column];
  if (std::holds_alternative<std::monostate>(v)) return fallback;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  throw SqliteTypeError("column " + std::string(column) +
                        " of ota_install_history is not an integer");
}

}  // namespace

OtaInstallRecord OtaInstallRecord::fromRow(const Row& row) {
  // The id is checked although the record does not keep it. Unlike the other columns, a NULL here
  // throws too.
  if (!std::holds_alternative<std::int64_t>(row["id"])) {
    throw SqliteTypeError("column id of ota_install_history is not an integer");
  }
  return OtaInstallRecord{
      .version = textColumn(row, "version", ""),
      .channel = textColumn(row, "channel", "stable"),
      .installedAt = intColumn(row, "installed_at", 0),
      .source = textColumn(row, "source", "ota"),
      .apkPath = textColumn(row, "apk_path", ""),
      .sha256 = textColumn(row, "sha256", ""),
  };
}

// All five parameters are strings, so the compiler cannot catch swapped arguments, and their order
// differs from that of the fields. The time of 0 makes installedDateLabel return the dash.
OtaInstallRecord OtaInstallRecord::fromCatalog(std::string channel, std::string apk,
                                               std::string role, std::string sha256,
                                               std::string version) {
  return OtaInstallRecord{
      .version = std::move(version),
      .channel = std::move(channel),
      .installedAt = 0,
      .source = "server_catalog",
      .apkPath = "",
      .sha256 = std::move(sha256),
      .apk = std::move(apk),
      .role = std::move(role),
  };
}

// An empty role falls through to the channel, where only the exact text "beta" gives "Beta".
std::string OtaInstallRecord::channelLabel() const {
  if (role && !role->empty()) return *role;
  return channel == "beta" ? "Beta" : "Stable";
}

std::string OtaInstallRecord::installedDateLabel() const {
  if (installedAt < 1) return "—";
  // Qt converts to local time here, so one record can show different hours on machines in
  // different time zones.
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(installedAt);
  const QDate d = at.date();
  const QTime t = at.time();
  // Pads with a zero to two digits: 7 gives "07" and 12 stays "12".
  const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  return (QString::number(d.year()) + '-' + two(d.month()) + '-' + two(d.day()) + ' ' +
          two(t.hour()) + ':' + two(t.minute()))
      .toStdString();
}

}  // namespace tarvio::data
