#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/sqlite/statement.h"

namespace tarvio::data {

// One entry of the install history: a row of ota_install_history, or a rollback target made
// from the server's catalogue.
struct OtaInstallRecord {
  std::string version{};
  std::string channel = "stable";  // "ui300" for an entry of the 300 line in the catalogue
  std::int64_t installedAt = 0;    // epoch ms; 0 for a catalogue entry
  std::string source = "ota";      // "ota", "pre_ota" or "server_catalog"
  std::string apkPath{};           // kept package on this machine; "" for a catalogue entry
  std::string sha256{};
  std::optional<std::string> apk{};   // download address; catalogue entries only
  std::optional<std::string> role{};  // display label; catalogue entries only

  // A NULL column reads as the field's default. Throws SqliteTypeError when "id" is not an
  // integer or a column holds another kind of value than its field.
  static OtaInstallRecord fromRow(const support::sqlite::Row& row);
  static OtaInstallRecord fromCatalog(std::string channel, std::string apk, std::string role,
                                      std::string sha256, std::string version);

  bool isRemote() const { return apk && !apk->empty(); }
  // The role when set, else "Beta" for the beta channel, else "Stable".
  std::string channelLabel() const;
  // "—" before the first millisecond; else the local "YYYY-MM-DD HH:MM".
  std::string installedDateLabel() const;

  bool operator==(const OtaInstallRecord&) const = default;
};

}  // namespace tarvio::data
