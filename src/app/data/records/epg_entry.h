#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QDateTime>

#include "data/records/live_stream.h"
#include "support/json/value.h"
#include "support/json/writer.h"
#include "support/time/clock.h"

namespace tarvio::data {

// "Now" of the guide: whole seconds since the epoch (milliseconds / 1000, truncated).
std::int64_t epgNowSeconds(const support::Clock& clock = support::Clock::system());

// The text of a guide title or description: decoded from base64 (standard or URL-safe
// alphabet, "=" or "%3D" padding at the end only, length a multiple of four) when the decoded
// bytes are well-formed UTF-8; otherwise the text as it came. Absent gives "".
std::string decodeEpgBase64(std::string_view text);
std::string decodeEpgBase64(const support::json::Value& value);

// One programme of the guide, from the panel's short EPG, an XMLTV file or a guide cache.
// Times that depend on "now" take it in epoch seconds (epgNowSeconds); local date-times use the
// process time zone.
struct EpgEntry {
  std::string id{};
  std::string epgId{};
  std::string title{};  // plain text
  std::string lang{};
  std::string start{};  // as the source writes it; the panel: "YYYY-MM-DD HH:MM:SS", its own clock
  std::string end{};
  std::string description{};  // plain text
  std::string channelId{};
  std::int64_t startTimestamp = 0;  // epoch seconds; 0 when the source gives none
  std::int64_t stopTimestamp = 0;
  std::optional<std::string> streamId{};
  bool isNowPlaying = false;
  bool hasArchive = false;
  std::string source = "Xtream";  // "Xtream", "XMLTV", "Cache", or what a cache stored
  std::string genre{};            // genres joined by ", "
  std::string year{};
  std::string rating{};
  std::string actors{};  // actors, else cast; joined by ", "
  std::string director{};

  // A panel entry: title and description through decodeEpgBase64. Throws JsonTypeError when
  // lang, start, end or channel_id holds something other than text.
  static EpgEntry fromJson(const support::json::Value& object);
  // An element of a guide list carrying none of these is no programme.
  static constexpr std::string_view kIdKeys[] = {"id", "title", "start", "start_timestamp"};
  // An entry from a guide cache: fromJson without the base64 step.
  static EpgEntry fromCacheJson(const support::json::Value& object);
  // The guide caches' form; fromCacheJson reads it back to an equal entry.
  void toCacheJson(support::json::Writer& writer) const;
  std::string toCacheJson() const;
  EpgEntry copyWith(std::optional<std::string> start = {}, std::optional<std::string> end = {},
                    std::optional<bool> isNowPlaying = {}, std::optional<bool> hasArchive = {},
                    std::optional<std::string> source = {}) const;

  // Local date-times of the timestamps; none below 1.
  std::optional<QDateTime> startDateTime() const;
  std::optional<QDateTime> endDateTime() const;

  bool isLiveNow(std::int64_t nowSecs) const;
  bool isPastProgram(std::int64_t nowSecs) const;
  // The channel keeps an archive reaching back to the start and the programme has ended.
  bool canReplayOn(const LiveStream& stream, std::int64_t nowSecs) const;

  // The timeshift start "YYYY-MM-DD:HH-MM" from `start`; none unless it has a date, a blank and
  // at least "HH:MM" (ISO texts with a "T" give none).
  std::optional<std::string> catchupStartParam() const;
  // Length rounded up to minutes plus 2, kept within 1..480; 120 when the times give no length.
  std::int64_t catchupDurationMinutes() const;
  std::string startTimeOnly() const;
  std::string endTimeOnly() const;
  std::string timeRangeLabel() const;    // "20:30 – 21:00"
  std::string timeRangeDisplay() const;  // "20:30 - 21:00" in local time when both times exist
  std::string durationLabel() const;     // "45 min", "2h", "1h 30min"; "" without a length
  double progressFraction(std::int64_t nowSecs) const;
  int progressPercent(std::int64_t nowSecs) const;
  // Blank start/end texts filled from the timestamps (local "YYYY-MM-DD HH:MM:SS").
  EpgEntry withResolvedStartEnd() const;

  bool operator==(const EpgEntry&) const = default;

 private:
  static EpgEntry read(const support::json::Value& object, bool decodeBase64);
  std::int64_t lengthSecs() const;
  bool hasEnded(std::int64_t nowSecs) const;
};

}  // namespace tarvio::data
