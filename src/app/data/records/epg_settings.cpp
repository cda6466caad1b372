/*
 * Converts the guide settings between their database row and the struct. Absent optional values
 * travel as an empty Value in one direction and as none in the other.
 */
#include "data/records/epg_settings.h"

#include <variant>

namespace tarvio::data {

namespace {

using support::sqlite::Value;

std::optional<std::string> optionalText(const Value& v) {
  // get_if gives null for another kind of value, where std::get would throw, so an odd column type
  // cannot stop the settings from loading.
  if (const auto* text = std::get_if<std::string>(&v)) return *text;
  return std::nullopt;
}

std::optional<std::int64_t> optionalInt(const Value& v) {
  if (const auto* integer = std::get_if<std::int64_t>(&v)) return *integer;
  return std::nullopt;
}

template <class T>
Value toValue(const std::optional<T>& maybe) {
  return maybe ? Value(*maybe) : Value();
}

}  // namespace

EpgSettings EpgSettings::fromRow(const support::sqlite::Row& row) {
  // Kept as the raw value because optionalInt alone cannot tell a missing value from one of
  // another kind: missing means on, while a text or a 0 means off.
  const Value& enabled = row["internet_epg_enabled"];
  return EpgSettings{
      .xmltvUrl = optionalText(row["xmltv_url"]),
      .xmltvLocalPath = optionalText(row["xmltv_local_path"]),
      .internetEpgEnabled =
          std::holds_alternative<std::monostate>(enabled) || optionalInt(enabled) == 1,
      .lastXmltvRefreshAt = optionalInt(row["last_xmltv_refresh_at"]),
  };
}

support::sqlite::Row EpgSettings::toRow(std::int64_t nowMs) const {
  // Names and values match by position, so both lists must change together. The id is the constant
  // 1, since the table holds a single row.
  return support::sqlite::Row(
      {"id", "xmltv_url", "xmltv_local_path", "internet_epg_enabled", "last_xmltv_refresh_at",
       "updated_at"},
      {Value(std::int64_t{1}), toValue(xmltvUrl), toValue(xmltvLocalPath),
       Value(std::int64_t{internetEpgEnabled ? 1 : 0}), toValue(lastXmltvRefreshAt), Value(nowMs)});
}

EpgSettings EpgSettings::copyWith(std::optional<std::string> url, std::optional<std::string> path,
                                  std::optional<bool> enabled,
                                  std::optional<std::int64_t> refreshedAt) const {
  EpgSettings copy = *this;
  // Tests whether a value was passed, not whether it has content: an empty string does replace the
  // address.
  if (url) copy.xmltvUrl = std::move(url);
  if (path) copy.xmltvLocalPath = std::move(path);
  if (enabled) copy.internetEpgEnabled = *enabled;
  if (refreshedAt) copy.lastXmltvRefreshAt = refreshedAt;
  return copy;
}

}  // namespace tarvio::data
