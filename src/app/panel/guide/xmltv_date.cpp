/*
 * Turns XMLTV date texts into epoch seconds, and epoch seconds into local ISO text, with its own
 * calendar arithmetic. The C library is asked only about the zone: for the offset at an instant,
 * or for the instant of a wall-clock time. Both answers are kept per minute in the caller's cache,
 * so one cache shared over a parse saves repeated lookups. A text with a recognised numeric zone
 * is converted without the cache.
 */
#include "panel/guide/xmltv_date.h"

#include <ctime>

namespace tarvio::panel {

namespace {

constexpr std::int64_t kDay = 86'400;

// Rounds toward minus infinity where C++ division truncates, so times before 1970 land in the
// right minute and day: -1 / 60 gives -1, not 0. The divisor must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

struct Civil {
  std::int64_t year, month, day, hour, minute, second;
};

// Splits seconds into UTC calendar fields. For -1 the day is -1 and the rest 86399, which gives
// 1969-12-31 23:59:59.
Civil civilFromSecs(std::int64_t secs) {
  const std::int64_t days = floorDiv(secs, kDay);
  const std::int64_t rest = secs - days * kDay;
  // Inverse of daysFromCivil (Hinnant's algorithm).
  const std::int64_t z = days + 719'468;
  const std::int64_t era = floorDiv(z, 146'097);
  const std::int64_t doe = z - era * 146'097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  // Months count from March here, so that the leap day ends the year: mp 0 is March, while 10 and
  // 11 are January and February, which belong to the next calendar year.
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day, rest / 3600, rest / 60 % 60, rest % 60};
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Does not check its input: callers pass only digits, four at most here, so it cannot overflow.
std::int64_t number(std::string_view digits) {
  std::int64_t n = 0;
  for (const char c : digits) n = n * 10 + (c - '0');
  return n;
}

// Digits are produced lowest first and copied out backwards. Negating as unsigned keeps the
// smallest int64 defined. The sign does not count toward the width: -5 at width 4 becomes -0005.
void putDigits(std::string& out, std::int64_t value, int width) {
  char buf[24];
  int n = 0;
  bool negative = value < 0;
  std::uint64_t v =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n < width) buf[n++] = '0';
  if (negative) out += '-';
  while (n > 0) out += buf[--n];
}

}  // namespace

std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  // Brings the month into 1 to 12 and carries into the year: month 14 of 2023 becomes February
  // 2024, and month 0 becomes December of the year before.
  year += floorDiv(month - 1, 12);
  month = month - 1 - floorDiv(month - 1, 12) * 12 + 1;
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = floorDiv(year, 400);
  const std::int64_t yoe = year - era * 400;
  const std::int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The day is added outside the month formula, so day 0 or 32 simply moves along the day count.
  return era * 146'097 + doe - 719'468 + (day - 1);
}

std::int64_t LocalTimeCache::offsetAt(std::int64_t epochSecs) {
  const std::int64_t minute = floorDiv(epochSecs, 60);
  if (const auto it = m_offsetByUtcMinute.find(minute); it != m_offsetByUtcMinute.end()) {
    return it->second;
  }
  // Asks for the start of the minute, so the cached answer does not depend on which second came
  // first. If the library call fails, offset 0 is cached.
  const std::time_t t = static_cast<std::time_t>(minute * 60);
  std::tm local{};
  std::int64_t offset = 0;
#ifdef _WIN32
  // Windows has no tm_gmtoff: the local fields read as UTC, less the instant.
  if (localtime_s(&local, &t) == 0) offset = static_cast<std::int64_t>(_mkgmtime(&local)) - t;
#else
  if (localtime_r(&t, &local)) offset = local.tm_gmtoff;
#endif
  m_offsetByUtcMinute.emplace(minute, offset);
  return offset;
}

std::int64_t LocalTimeCache::fromLocal(std::int64_t localSecs) {
  const std::int64_t minute = floorDiv(localSecs, 60);
  auto it = m_offsetByLocalMinute.find(minute);
  if (it == m_offsetByLocalMinute.end()) {
    const Civil c = civilFromSecs(minute * 60);
    std::tm fields{};
    fields.tm_year = static_cast<int>(c.year - 1900);
    fields.tm_mon = static_cast<int>(c.month - 1);
    fields.tm_mday = static_cast<int>(c.day);
    fields.tm_hour = static_cast<int>(c.hour);
    fields.tm_min = static_cast<int>(c.minute);
    // A negative value lets mktime work out whether daylight saving applies at that wall-clock
    // time.
    fields.tm_isdst = -1;
    const std::time_t t = std::mktime(&fields);
    // A minute start is never the valid instant -1 (23:59:59), so -1 is mktime's failure.
    const std::int64_t offset =
        t == -1 ? offsetAt(minute * 60) : minute * 60 - static_cast<std::int64_t>(t);
    it = m_offsetByLocalMinute.emplace(minute, offset).first;
  }
  // The cached offset is local minus UTC: 20:00 local at offset 3600 becomes 19:00 UTC. The
  // seconds within the minute carry through unchanged.
  return localSecs - it->second;
}

std::optional<std::int64_t> parseXmltvDate(std::string_view text, LocalTimeCache& cache) {
  text = trim(text);
  if (text.empty()) return std::nullopt;

  // ^(\d{14}|\d{12}(?!\d))(?:\s*([+-]\d{4}))?  Twelve digits are a time without seconds.
  std::string digits;
  std::optional<std::string_view> zone;
  std::size_t lead = 0;
  while (lead < text.size() && lead < 14 && isDigit(text[lead])) ++lead;
  // The count stops at 14, so 12 means that no thirteenth digit follows. Any other count, as in a
  // text with separators, falls through to collecting the digits of the whole text.
  if (lead == 14 || lead == 12) {
    digits.assign(text.substr(0, lead));
    std::size_t i = lead;
    while (i < text.size() && isBlank(text[i])) ++i;
    // Needs a sign and four digits in a row, so "+02:00" fails at the colon and the time is read
    // as local.
    if (i + 5 <= text.size() && (text[i] == '+' || text[i] == '-') && isDigit(text[i + 1]) &&
        isDigit(text[i + 2]) && isDigit(text[i + 3]) && isDigit(text[i + 4])) {
      zone = text.substr(i, 5);
    }
  } else {
    for (const char c : text) {
      if (isDigit(c)) digits += c;
    }
  }
  if (digits.size() == 12) digits += "00";
  if (digits.size() < 14) return std::nullopt;

  const std::string_view d(digits);
  // The fields are not range-checked but roll over: "20240301240000" is midnight at the start of 2
  // March. Digits beyond the fourteenth are ignored.
  const std::int64_t wallSecs =
      daysFromCivil(number(d.substr(0, 4)), number(d.substr(4, 2)), number(d.substr(6, 2))) * kDay +
      number(d.substr(8, 2)) * 3600 + number(d.substr(10, 2)) * 60 + number(d.substr(12, 2));
  if (zone) {
    const std::int64_t sign = (*zone)[0] == '-' ? -1 : 1;
    const std::int64_t offsetMinutes = number(zone->substr(1, 2)) * 60 + number(zone->substr(3, 2));
    // Time east of UTC is ahead, so its offset is subtracted: 20:00 +0200 is 18:00 UTC, and 20:00
    // -0530 is 01:30 UTC the next day.
    return wallSecs - sign * offsetMinutes * 60;
  }
  return cache.fromLocal(wallSecs);
}

std::optional<std::int64_t> parseXmltvDate(std::string_view text) {
  LocalTimeCache cache;
  return parseXmltvDate(text, cache);
}

std::string localIsoText(std::int64_t epochSecs, LocalTimeCache& cache) {
  // Shifting the instant by its offset first makes the UTC split yield local fields.
  const Civil c = civilFromSecs(epochSecs + cache.offsetAt(epochSecs));
  std::string out;
  out.reserve(23);
  putDigits(out, c.year, 4);
  out += '-';
  putDigits(out, c.month, 2);
  out += '-';
  putDigits(out, c.day, 2);
  out += 'T';
  putDigits(out, c.hour, 2);
  out += ':';
  putDigits(out, c.minute, 2);
  out += ':';
  putDigits(out, c.second, 2);
  out += ".000";
  return out;
}

std::string xmltvYear(std::string_view dateText) {
  const std::string_view d = trim(dateText);
  if (d.size() < 4) return "";
  for (std::size_t i = 0; i < 4; ++i) {
    if (!isDigit(d[i])) return "";
  }
  const std::int64_t year = number(d.substr(0, 4));
  // "2024-03-01" gives "2024", while "1900" gives an empty text.
  return year > 1900 ? std::to_string(year) : "";
}

}  // namespace tarvio::panel
