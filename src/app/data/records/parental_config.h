#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/options/adult_content_mode.h"
#include "data/options/pin_timeout.h"
#include "support/sqlite/statement.h"
#include "support/time/clock.h"

namespace tarvio::data {

// One account's parental settings: one row of parental_settings. The PIN itself is never held,
// only its salt and salted hash.
struct ParentalConfig {
  bool enabled = false;
  std::optional<std::string> pinHash{};  // lower-case hex SHA-256, 64 characters
  std::optional<std::string> pinSalt{};  // URL-safe base64 of 16 random bytes, 24 characters
  AdultContentMode adultMode = AdultContentMode::hide;
  PinTimeout pinTimeout = PinTimeout::always;
  bool requirePinForSettings = true;

  // Fields to replace in copyWith; one left out keeps its value, so a stored hash or salt cannot
  // be cleared this way.
  struct Changes {
    std::optional<bool> enabled{};
    std::optional<std::string> pinHash{};
    std::optional<std::string> pinSalt{};
    std::optional<AdultContentMode> adultMode{};
    std::optional<PinTimeout> pinTimeout{};
    std::optional<bool> requirePinForSettings{};
  };

  // A missing column reads as NULL; a value of the wrong kind throws SqliteTypeError.
  static ParentalConfig fromRow(const support::sqlite::Row& row);
  // The row to store, without "id"; the hide_adult_* and require_pin_for_adult columns follow
  // the adult mode, updated_at is now.
  support::sqlite::Row toRow(std::int64_t accountId,
                             const support::Clock& clock = support::Clock::system()) const;
  ParentalConfig copyWith(Changes changes) const;
  // A non-empty PIN hash is stored.
  bool hasPin() const;

  bool operator==(const ParentalConfig&) const = default;
};

// The settings of an account that has no row: control off, no PIN, hide, always, settings PIN
// required.
inline const ParentalConfig kDefaultParentalConfig{};

}  // namespace tarvio::data
