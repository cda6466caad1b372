#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarvio::panel {

// Conversions between epoch seconds and the process's local time for one parse, cached by
// minute: zone offsets change only on whole minutes, and a guide's programmes start on a few
// thousand distinct minutes. One instance per thread; the system's zone rules are thread-safe.
class LocalTimeCache {
 public:
  // Seconds east of UTC in effect at the instant.
  std::int64_t offsetAt(std::int64_t epochSecs);
  // The instant of a local wall-clock time given as seconds since 1970-01-01 00:00 of the local
  // calendar; a time in a gap or overlap of the zone is resolved as the C library does.
  std::int64_t fromLocal(std::int64_t localSecs);

 private:
  std::unordered_map<std::int64_t, std::int64_t> m_offsetByUtcMinute;
  std::unordered_map<std::int64_t, std::int64_t> m_offsetByLocalMinute;
};

// Days since 1970-01-01 of a proleptic Gregorian date; months and days outside their ranges
// roll over into the next or previous ones.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day);

// An XMLTV date-time as epoch seconds: "YYYYMMDDhhmmss" or "YYYYMMDDhhmm" (seconds 00) with an
// optional " +hhmm" zone (then read as UTC minus the offset), else the first 14 digits of the
// text, or exactly 12, read in local time ("2024-03-01 20:00:00" and a zone written "+02:00" are
// local). None for a blank text, 13 digits or fewer than 12.
std::optional<std::int64_t> parseXmltvDate(std::string_view text, LocalTimeCache& cache);
std::optional<std::int64_t> parseXmltvDate(std::string_view text);

// The instant in local time as "YYYY-MM-DDTHH:MM:SS.000" (no zone suffix).
std::string localIsoText(std::int64_t epochSecs, LocalTimeCache& cache);

// The production year of a programme's date text (trimmed): its first four characters when they
// are digits of a year after 1900, else "".
std::string xmltvYear(std::string_view dateText);

}  // namespace tarvio::panel
