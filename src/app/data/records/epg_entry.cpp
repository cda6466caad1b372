/*
 * Reads guide programmes from panel or cache JSON, writes them back for the cache, and derives
 * labels, live and replay state and catch-up values from them. Both readers go through one shared
 * read and differ only in whether title and description are decoded from base64. An entry holds
 * its times twice, as source text and as epoch seconds: the live, ended, progress and length rules
 * use the seconds, while the catch-up start and timeRangeLabel are cut from the text. The time
 * rules take "now" as an argument and read no clock themselves.
 */
#include "data/records/epg_entry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "support/json/lenient.h"
#include "support/json/number_text.h"
#include "support/json/utf8.h"

namespace tarvio::data {

using namespace support::json;

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kDefaultArchiveDays = 7;
constexpr std::int64_t kMaxArchiveDays = 36500;  // keeps the window arithmetic in range
constexpr std::int64_t kUnknownCatchupMinutes = 120;
constexpr std::int64_t kMaxCatchupMinutes = 480;
constexpr std::string_view kEnDashRange = " \u2013 ";

// 0..63 for a character of either base64 alphabet, -1 otherwise.
int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

// The bytes of `text` as base64, or none when it is not well-formed base64.
std::optional<std::string> base64Decode(std::string_view text) {
  std::string digits;  // with "%3D" padding turned into "="
  digits.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      // Only an escaped "=" is accepted. The length test comes first so that an escape cut off at
      // the end, such as "%3", is refused instead of read past the text.
      if (i + 2 >= text.size() || text[i + 1] != '3' ||
          (text[i + 2] != 'D' && text[i + 2] != 'd')) {
        return std::nullopt;
      }
      digits += '=';
      i += 2;
    } else {
      digits += text[i];
    }
  }
  // After this test there are at least four characters, so looking at the last two for padding
  // stays in bounds.
  if (digits.empty() || digits.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && digits[digits.size() - 1 - padding] == '=') ++padding;
  std::string bytes;
  bytes.reserve(digits.size() / 4 * 3);
  std::uint32_t bits = 0;
  int count = 0;
  for (std::size_t i = 0; i < digits.size() - padding; ++i) {
    const int d = base64Digit(digits[i]);
    if (d < 0) return std::nullopt;  // also "=" before the end
    bits = (bits << 6) | static_cast<std::uint32_t>(d);
    if (++count == 4) {
      bytes += static_cast<char>((bits >> 16) & 0xff);
      bytes += static_cast<char>((bits >> 8) & 0xff);
      bytes += static_cast<char>(bits & 0xff);
      bits = 0;
      count = 0;
    }
  }
  // Three left-over digits hold 18 bits, which is two bytes and 2 spare bits; two digits hold 12
  // bits, one byte and 4 spare. "TWE=" gives the digits 19, 22 and 4, and so the bytes "Ma".
  if (count == 3) {
    bytes += static_cast<char>((bits >> 10) & 0xff);
    bytes += static_cast<char>((bits >> 2) & 0xff);
  } else if (count == 2) {
    bytes += static_cast<char>((bits >> 4) & 0xff);
  } else if (count != 0) {
    return std::nullopt;
  }
  return bytes;
}

// `text` split at single blanks, as many parts as there are blanks plus one.
std::vector<std::string_view> splitAtBlanks(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (auto at = text.find(' '); at != std::string_view::npos; at = text.find(' ', from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  // Added even when empty, so there is at least one part and callers may read parts[0] without a
  // check.
  parts.push_back(text.substr(from));
  return parts;
}

// The "HH:MM" of a "date time" text, or `text` itself when it has no such part.
std::string timeOnly(const std::string& text) {
  const auto parts = splitAtBlanks(text);
  // "2024-05-01 20:30:00" gives "20:30". Two blanks in a row make parts[1] empty, and the whole
  // text is then returned.
  if (parts.size() >= 2 && parts[1].size() >= 5) return std::string(parts[1].substr(0, 5));
  return text;
}

std::optional<QDateTime> localDateTime(std::int64_t secs) {
  // Zero means the source gave no time; without this test it would show as a date in 1970.
  if (secs < 1) return std::nullopt;
  return QDateTime::fromSecsSinceEpoch(secs, Qt::LocalTime);
}

// Does not test for a missing time as localDateTime does, so callers check the timestamp first.
std::string formatLocal(std::int64_t secs, const char* format) {
  return QDateTime::fromSecsSinceEpoch(secs, Qt::LocalTime).toString(format).toStdString();
}

bool isBlank(std::string_view text) { return trimWhitespace(text).empty(); }

// `from` must not be empty: the search would then find the same place again and the loop would not
// end.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t copied = 0;
  for (auto at = text.find(from); at != std::string_view::npos; at = text.find(from, copied)) {
    out.append(text.substr(copied, at - copied));
    out.append(to);
    copied = at + from.size();
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace

std::int64_t epgNowSeconds(const support::Clock& clock) { return clock.nowMs() / 1000; }

std::string decodeEpgBase64(std::string_view text) {
  if (text.empty()) return {};
  const auto bytes = base64Decode(text);
  // The UTF-8 test catches plain words that also pass as base64: "News" decodes to the bytes 35 EC
  // 2C (hex), which are not UTF-8, so "News" is returned unchanged.
  if (!bytes || !isValidUtf8(*bytes)) return std::string(text);
  return *bytes;
}

std::string decodeEpgBase64(const Value& value) { return decodeEpgBase64(textOf(value)); }

EpgEntry EpgEntry::read(const Value& v, bool decodeBase64) {
  requireObject(v, "EpgEntry");
  const Object o(v);
  // The cache holds these two texts already decoded; decoding them again could change a plain
  // title that happens to be valid base64.
  const auto plain = [&](std::string_view key) {
    return decodeBase64 ? decodeEpgBase64(o[key]) : textOf(o, key);
  };
  // Fetched ahead because absence matters for these two: an absent stream_id stays none rather
  // than becoming "", and an absent source becomes "Xtream".
  const Value streamId = o["stream_id"];
  const Value source = o["source"];
  return EpgEntry{
      .id = textOf(o, "id"),
      .epgId = textOf(o, "epg_id"),
      .title = plain("title"),
      .lang = text(o, "lang"),
      .start = text(o, "start"),
      .end = text(o, "end"),
      .description = plain("description"),
      .channelId = text(o, "channel_id"),
      .startTimestamp = asInt(o, "start_timestamp"),
      .stopTimestamp = asInt(o, "stop_timestamp"),
      .streamId = streamId.isAbsent() ? std::nullopt : std::optional(textOf(streamId)),
      .isNowPlaying = asOneFlag(o, "now_playing"),
      .hasArchive = asOneFlag(o, "has_archive"),
      .source = source.isAbsent() ? "Xtream" : textOf(source),
      .genre = textOf(o, "genre"),
      .year = textOf(o, "year"),
      .rating = textOf(o, "rating"),
      .actors = textOf(firstPresent(o, "actors", "cast")),
      .director = textOf(o, "director"),
  };
}

EpgEntry EpgEntry::fromJson(const Value& o) { return read(o, true); }

EpgEntry EpgEntry::fromCacheJson(const Value& o) { return read(o, false); }

void EpgEntry::toCacheJson(Writer& w) const {
  w.beginObject()
      .field("id", id)
      .field("epg_id", epgId)
      .field("title", title)
      .field("lang", lang)
      .field("start", start)
      .field("end", end)
      .field("description", description)
      .field("channel_id", channelId)
      .field("start_timestamp", startTimestamp)
      .field("stop_timestamp", stopTimestamp);
  // Left out when none, so that reading the entry back gives none again and not an empty text.
  if (streamId) w.field("stream_id", *streamId);
  w.field("now_playing", isNowPlaying ? 1 : 0)
      .field("has_archive", hasArchive ? 1 : 0)
      .field("source", source);
  // An absent key reads back as "", so leaving out the empty ones loses nothing.
  const std::pair<std::string_view, const std::string*> whenNotEmpty[] = {{"genre", &genre},
                                                                          {"year", &year},
                                                                          {"rating", &rating},
                                                                          {"actors", &actors},
                                                                          {"director", &director}};
  for (const auto& [key, value] : whenNotEmpty) {
    if (!value->empty()) w.field(key, *value);
  }
  w.endObject();
}

std::string EpgEntry::toCacheJson() const {
  Writer w;
  toCacheJson(w);
  return w.take();
}

// An argument left out keeps the old value, while an empty string that is passed replaces it.
EpgEntry EpgEntry::copyWith(std::optional<std::string> newStart, std::optional<std::string> newEnd,
                            std::optional<bool> newIsNowPlaying, std::optional<bool> newHasArchive,
                            std::optional<std::string> newSource) const {
  EpgEntry copy = *this;
  if (newStart) copy.start = std::move(*newStart);
  if (newEnd) copy.end = std::move(*newEnd);
  if (newIsNowPlaying) copy.isNowPlaying = *newIsNowPlaying;
  if (newHasArchive) copy.hasArchive = *newHasArchive;
  if (newSource) copy.source = std::move(*newSource);
  return copy;
}

std::optional<QDateTime> EpgEntry::startDateTime() const { return localDateTime(startTimestamp); }

std::optional<QDateTime> EpgEntry::endDateTime() const { return localDateTime(stopTimestamp); }

bool EpgEntry::isLiveNow(std::int64_t now) const {
  // Without a usable span the source's flag is all there is to go by. With one, the times decide
  // from the start onwards and the flag counts only before it. For start 1000 and stop 4600, 4599
  // is live and 4600 is not, whatever the flag says.
  if (startTimestamp <= 0 || startTimestamp >= stopTimestamp) return isNowPlaying;
  if (now >= stopTimestamp) return false;
  if (now >= startTimestamp) return true;
  return isNowPlaying;
}

bool EpgEntry::hasEnded(std::int64_t now) const {
  if (stopTimestamp >= 1) return now >= stopTimestamp;
  // With no stop time, a programme counts as ended once its start has passed.
  return startTimestamp > 0 && startTimestamp < now;
}

bool EpgEntry::isPastProgram(std::int64_t now) const {
  // The flag is tested on its own because isLiveNow ignores it after the stop time; a flagged
  // entry is therefore never past.
  if (isLiveNow(now) || isNowPlaying) return false;
  return hasEnded(now);
}

bool EpgEntry::canReplayOn(const LiveStream& stream, std::int64_t now) const {
  if (!stream.tvArchive) return false;
  if (isLiveNow(now) || isNowPlaying) return false;
  // Both forms of the start are required: the text yields the timeshift parameter, and the
  // timestamp is what the age test below measures.
  if (!catchupStartParam() || !startDateTime()) return false;
  // An archive length below one day counts as 7 days. The upper cap keeps the product below at no
  // more than 3,153,600,000 seconds.
  const std::int64_t days = stream.tvArchiveDuration < 1
                                ? kDefaultArchiveDays
                                : std::min(stream.tvArchiveDuration, kMaxArchiveDays);
  // With a 3-day archive and now at 1,000,000, the limit is 1,000,000 - 259,200 = 740,800, and a
  // start exactly there still qualifies.
  if (startTimestamp < now - days * kSecondsPerDay) return false;
  return hasEnded(now);
}

// "2024-05-01 20:30:00" becomes "2024-05-01:20-30". It is cut from the text and not computed from
// the timestamp, so the source's own clock is kept and no time zone is applied.
std::optional<std::string> EpgEntry::catchupStartParam() const {
  const auto parts = splitAtBlanks(start);
  if (parts.size() < 2 || parts[1].size() < 5) return std::nullopt;
  std::string time(parts[1].substr(0, 5));
  std::replace(time.begin(), time.end(), ':', '-');
  return std::string(parts[0]) + ":" + time;
}

std::int64_t EpgEntry::lengthSecs() const {
  if (startTimestamp >= stopTimestamp) return 0;
  // Exact in unsigned arithmetic whatever the panel sent; saturated to the signed range.
  const std::uint64_t length =
      static_cast<std::uint64_t>(stopTimestamp) - static_cast<std::uint64_t>(startTimestamp);
  return static_cast<std::int64_t>(std::min<std::uint64_t>(length, INT64_MAX));
}

std::int64_t EpgEntry::catchupDurationMinutes() const {
  const std::int64_t length = lengthSecs();
  if (length < 1) return kUnknownCatchupMinutes;
  // Rounding up through the remainder avoids adding to `length`, which can be INT64_MAX. 3601
  // seconds give 60 + 1 + 2 = 63 minutes; a length above 477 minutes gives 480.
  const std::int64_t minutes = length / 60 + (length % 60 != 0 ? 1 : 0) + 2;
  return std::clamp<std::int64_t>(minutes, 1, kMaxCatchupMinutes);
}

std::string EpgEntry::startTimeOnly() const { return timeOnly(start); }

std::string EpgEntry::endTimeOnly() const { return timeOnly(end); }

std::string EpgEntry::timeRangeLabel() const {
  const std::string from = startTimeOnly();
  // An end without a start gives no label, while a start without an end stands alone.
  if (from.empty()) return {};
  const std::string to = endTimeOnly();
  return to.empty() ? from : from + std::string(kEnDashRange) + to;
}

std::string EpgEntry::timeRangeDisplay() const {
  if (startDateTime() && endDateTime()) {
    std::string range = formatLocal(
        startTimestamp, "HH:mm");  // appended: GCC 12 -Wrestrict false alarm on a + chain
    range += " - ";
    range += formatLocal(stopTimestamp, "HH:mm");
    return range;
  }
  // With either timestamp missing, the label comes from the source texts, unconverted; the dash is
  // swapped so that both paths use a hyphen.
  return replaceAll(timeRangeLabel(), "\u2013", "-");
}

std::string EpgEntry::durationLabel() const {
  const std::int64_t length = lengthSecs();
  if (length < 1) return {};
  // Rounds down, unlike catchupDurationMinutes: 5430 seconds are 90 minutes, shown as "1h 30min",
  // and 59 seconds show as "0 min".
  const std::int64_t minutes = length / 60;
  const std::int64_t hours = minutes / 60;
  if (minutes < 60) return std::to_string(minutes) + " min";
  if (minutes % 60 == 0) return std::to_string(hours) + "h";
  return std::to_string(hours) + "h " + std::to_string(minutes % 60) + "min";
}

double EpgEntry::progressFraction(std::int64_t now) const {
  if (startTimestamp >= stopTimestamp) return 0;
  // Converted before subtracting, since extreme timestamps could overflow a signed integer
  // difference.
  const auto start = static_cast<double>(startTimestamp);
  const double fraction =
      (static_cast<double>(now) - start) / (static_cast<double>(stopTimestamp) - start);
  return std::clamp(fraction, 0.0, 1.0);
}

int EpgEntry::progressPercent(std::int64_t now) const {
  // Rounds to the nearest whole number, so a fraction of 0.996 already shows as 100 before the
  // programme is over.
  return std::clamp(static_cast<int>(std::lround(progressFraction(now) * 100)), 0, 100);
}

EpgEntry EpgEntry::withResolvedStartEnd() const {
  // Without a start timestamp nothing is filled in, not even a blank end whose stop time is known.
  if ((!isBlank(start) && !isBlank(end)) || startTimestamp <= 0) return *this;
  constexpr const char* kFormat = "yyyy-MM-dd HH:mm:ss";
  std::string newStart = isBlank(start) ? formatLocal(startTimestamp, kFormat) : start;
  // A text the source did supply wins, and the stop time is formatted only when it lies after the
  // start.
  std::string newEnd = !isBlank(end)                    ? end
                       : startTimestamp < stopTimestamp ? formatLocal(stopTimestamp, kFormat)
                                                        : start;
  return copyWith(std::move(newStart), std::move(newEnd));
}

}  // namespace tarvio::data
