#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/sqlite/statement.h"

namespace tarvio::data {

// Where the XMLTV guide comes from, and the internet guide switch: the single row of
// epg_settings. Changed only through the guide settings notifier.
struct EpgSettings {
  std::optional<std::string> xmltvUrl{};        // plain or gzip; a setting of the user
  std::optional<std::string> xmltvLocalPath{};  // used when no address is set
  bool internetEpgEnabled = true;
  std::optional<std::int64_t> lastXmltvRefreshAt{};  // epoch ms the user saved the XMLTV settings

  // Texts as text or none (another kind of value reads as none); the switch is on exactly for 1,
  // and a missing value counts as 1.
  static EpgSettings fromRow(const support::sqlite::Row& row);
  // Columns id, xmltv_url, xmltv_local_path, internet_epg_enabled, last_xmltv_refresh_at,
  // updated_at (= nowMs), in that order.
  support::sqlite::Row toRow(std::int64_t nowMs) const;
  // A value not given (or none) keeps the old one: no field can be set back to none here.
  EpgSettings copyWith(std::optional<std::string> xmltvUrl = {},
                       std::optional<std::string> xmltvLocalPath = {},
                       std::optional<bool> internetEpgEnabled = {},
                       std::optional<std::int64_t> lastXmltvRefreshAt = {}) const;

  bool operator==(const EpgSettings&) const = default;
};

}  // namespace tarvio::data
