/*
 * Reads text, numbers and times out of JSON objects for the sports records. The text helpers add
 * little to the lenient JSON functions: they choose between an empty string and no value, and
 * between raw and trimmed text. The timestamp parser stands apart: it walks one position through
 * the text with two small helpers, gives up at the first piece that doesn't fit, and ends in epoch
 * milliseconds. Nothing here keeps state between calls.
 */
#include "sports/sports_json_fields.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "support/json/lenient.h"
#include "support/json/number_text.h"

namespace tarvio::sports::fields {

namespace json = support::json;

std::string textOrEmpty(const json::Object& object, std::string_view key) {
  return json::text(object, key);
}

std::optional<std::string> rawText(const json::Object& object, std::string_view key) {
  return json::optionalText(object, key);
}

// Works on a view of `text` and copies only the part that is kept, so blank input costs no
// allocation.
std::optional<std::string> nonEmptyTrimmed(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string_view trimmed = json::trimWhitespace(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::optional<std::string> trimmedText(const json::Object& object, std::string_view key) {
  return nonEmptyTrimmed(json::optionalText(object, key));
}

std::string valueAsText(const json::Object& object, std::string_view key) {
  return json::textOf(object, key);
}

std::optional<std::string> valueAsTrimmedText(const json::Object& object, std::string_view key) {
  return json::nullableString(object, key);
}

// A value that is already a 64-bit integer is returned directly; the rest go through their text
// form, so a number and its quoted spelling can end in the same result.
std::optional<std::int64_t> integerReading(const json::Value& value) {
  if (value.isAbsent()) return std::nullopt;
  if (const auto exact = value.int64()) return exact;
  return json::parseInteger(json::textOf(value));
}

namespace {

// Reads `count` decimal digits at `pos`, advancing it; -1 when they are not all there.
int digits(std::string_view text, std::size_t& pos, std::size_t count) {
  // `pos` moves only when all the digits were read, so a failed call leaves it where it was. The
  // callers ask for at most four digits, which keeps `value` far from overflow.
  if (pos + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  pos += count;
  return value;
}

// The length test comes first, so asking at or past the end is simply false and callers need no
// check of their own.
bool at(std::string_view text, std::size_t pos, char c) {
  return pos < text.size() && text[pos] == c;
}

}  // namespace

// The date is required; the time, its seconds, its fraction and the zone may each be left out. For
// example, "1970-01-02T01:00+02:00" gives 86,400,000 + 3,600,000 - 7,200,000 = 82,800,000.
std::optional<std::int64_t> parseTimestamp(std::string_view input) {
  const std::string_view text = json::trimWhitespace(input);
  std::size_t pos = 0;
  const int year = digits(text, pos, 4);
  if (year < 0 || !at(text, pos++, '-')) return std::nullopt;
  const int month = digits(text, pos, 2);
  if (month < 0 || !at(text, pos++, '-')) return std::nullopt;
  const int day = digits(text, pos, 2);
  if (day < 0) return std::nullopt;
  // Days that the digits allow but the calendar lacks, such as 30 February, are refused here.
  const QDate date(year, month, day);
  if (!date.isValid()) return std::nullopt;

  int hour = 0;
  int minute = 0;
  int second = 0;
  int millis = 0;
  if (at(text, pos, 'T') || at(text, pos, 't') || at(text, pos, ' ')) {
    ++pos;
    hour = digits(text, pos, 2);
    if (hour < 0 || !at(text, pos++, ':')) return std::nullopt;
    minute = digits(text, pos, 2);
    if (minute < 0) return std::nullopt;
    if (at(text, pos, ':')) {
      ++pos;
      second = digits(text, pos, 2);
      if (second < 0) return std::nullopt;
      if (at(text, pos, '.') || at(text, pos, ',')) {
        ++pos;
        // The first three fraction digits weigh 100, 10 and 1, so ".5" gives 500 ms. After them
        // `scale` is 0, so further digits are consumed but add nothing: ".1239" gives 123 ms.
        int scale = 100;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
          millis += (text[pos] - '0') * scale;
          scale /= 10;
          ++pos;
        }
        // A point or comma with no digit after it refuses the whole text.
        if (pos == start) return std::nullopt;
      }
    }
  }
  // 24:00:00 is the end of the day, as ISO-8601 allows.
  bool endOfDay = false;
  // QTime has no hour 24, so it becomes hour 0 here and the day moves on below: "2024-05-01T24:00"
  // is midnight at the start of 2 May. A time such as 24:01 keeps its 24 and fails the validity
  // test.
  if (hour == 24 && minute == 0 && second == 0 && millis == 0) {
    hour = 0;
    endOfDay = true;
  }
  const QTime time(hour, minute, second, millis);
  if (!time.isValid()) return std::nullopt;

  std::optional<int> offsetSeconds;
  if (at(text, pos, 'Z') || at(text, pos, 'z')) {
    ++pos;
    offsetSeconds = 0;
  } else if (at(text, pos, '+') || at(text, pos, '-')) {
    // The sign is kept apart from the hours, because in "-00:30" the hours are 0 and could not
    // carry it.
    const int sign = text[pos++] == '-' ? -1 : 1;
    const int offsetHours = digits(text, pos, 2);
    if (offsetHours < 0) return std::nullopt;
    int offsetMinutes = 0;
    // "+02", "+0200" and "+02:00" all give 7200 seconds.
    if (pos < text.size()) {
      if (at(text, pos, ':')) ++pos;
      offsetMinutes = digits(text, pos, 2);
      if (offsetMinutes < 0) return std::nullopt;
    }
    if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
    offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
  }
  // Trailing characters refuse the text instead of being ignored.
  if (pos != text.size()) return std::nullopt;

  const QDate calendarDay = endOfDay ? date.addDays(1) : date;
  // Without a zone the result depends on the time zone of the machine.
  if (!offsetSeconds) {
    const QDateTime local(calendarDay, time, Qt::LocalTime);
    if (!local.isValid()) return std::nullopt;
    return local.toMSecsSinceEpoch();
  }
  // Plain arithmetic for an instant: no zone look-up.
  constexpr std::int64_t kEpochJulianDay = 2440588;
  constexpr std::int64_t kDayMs = 86'400'000;
  return (calendarDay.toJulianDay() - kEpochJulianDay) * kDayMs + time.msecsSinceStartOfDay() -
         std::int64_t{*offsetSeconds} * 1000;
}

}  // namespace tarvio::sports::fields
