/*
 * Converts an account's parental settings between a database row and the record, and makes changed
 * copies. toRow writes the adult mode twice, as text and as a set of flags; fromRow trusts the
 * text and turns to a flag only when the text is absent.
 */
#include "data/records/parental_config.h"

#include "data/local/row_fields.h"

namespace tarvio::data {

using support::sqlite::Row;
using support::sqlite::Value;

namespace {

Value flag(bool value) { return std::int64_t{value ? 1 : 0}; }

// Absent text becomes an empty Value, while an empty string stays a text value, so the two remain
// distinct in the row.
Value optionalText(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }

}  // namespace

ParentalConfig ParentalConfig::fromRow(const Row& row) {
  // With no mode text, hide_adult_live decides: false gives pin, true gives hide, and the fallback
  // of true makes a row with neither column hide.
  const auto mode = rowText(row, "adult_content_mode");
  const AdultContentMode adultMode =
      mode ? fromStored<AdultContentMode>(*mode)
           : (rowFlag(row, "hide_adult_live", true) ? AdultContentMode::hide
                                                    : AdultContentMode::pin);
  return ParentalConfig{
      .enabled = rowFlag(row, "enabled", false),
      .pinHash = rowText(row, "pin_hash"),
      .pinSalt = rowText(row, "pin_salt"),
      .adultMode = adultMode,
      .pinTimeout = pinTimeoutFromMinutes(rowInt(row, "pin_timeout_minutes")),
      .requirePinForSettings = rowFlag(row, "require_pin_for_settings", true),
  };
}

Row ParentalConfig::toRow(std::int64_t accountId, const support::Clock& clock) const {
  // Four columns follow this one flag: hide stores 1, 1, 1 and 0, any other mode 0, 0, 0 and 1.
  const bool hide = adultMode == AdultContentMode::hide;
  // Names and values pair up by position, twelve of each, so a new column needs its value at the
  // same place in the second list.
  return Row(
      {"account_id", "enabled", "pin_hash", "pin_salt", "adult_content_mode", "pin_timeout_minutes",
       "hide_adult_live", "hide_adult_vod", "hide_adult_series", "require_pin_for_adult",
       "require_pin_for_settings", "updated_at"},
      {accountId, flag(enabled), optionalText(pinHash), optionalText(pinSalt),
       std::string(toStored(adultMode)), std::int64_t{pinTimeoutMinutes(pinTimeout)}, flag(hide),
       flag(hide), flag(hide), flag(!hide), flag(requirePinForSettings), clock.nowMs()});
}

// An empty string counts as given: passing one as pinHash replaces the stored hash and makes
// hasPin false.
ParentalConfig ParentalConfig::copyWith(Changes changes) const {
  return ParentalConfig{
      .enabled = changes.enabled.value_or(enabled),
      .pinHash = changes.pinHash ? std::move(changes.pinHash) : pinHash,
      .pinSalt = changes.pinSalt ? std::move(changes.pinSalt) : pinSalt,
      .adultMode = changes.adultMode.value_or(adultMode),
      .pinTimeout = changes.pinTimeout.value_or(pinTimeout),
      .requirePinForSettings = changes.requirePinForSettings.value_or(requirePinForSettings),
  };
}

bool ParentalConfig::hasPin() const { return pinHash && !pinHash->empty(); }

}  // namespace tarvio::data
