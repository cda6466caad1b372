/*
 * Decides whether a station passes the codec and bitrate filters. Both tests run in the same
 * order: the `any` filter passes before the value is looked at, a missing value then fails, and a
 * switch applies the chosen rule. They keep no state.
 */
#include "radio/radio_browse_options.h"

#include <initializer_list>
#include <string>

#include "support/text/text_functions.h"

namespace tarvio::radio {

namespace {

bool containsAny(const std::string& text, std::initializer_list<std::string_view> words) {
  for (const auto word : words) {
    if (text.find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

bool radioCodecMatches(RadioCodecFilter filter, std::string_view codec) {
  if (filter == RadioCodecFilter::any) return true;
  const std::string c = support::text::lowerTrimmed(codec);
  if (c.empty()) return false;
  const auto plus = {std::string_view("aac+"), std::string_view("aacplus"),
                     std::string_view("he-aac"), std::string_view("heaac")};
  switch (filter) {
    case RadioCodecFilter::aac:
      // The plus names contain "aac" as well, so "he-aac" has to be ruled out here to stay under
      // aacPlus alone.
      return c.find("aac") != std::string::npos && !containsAny(c, plus);
    case RadioCodecFilter::mp3:
      // "mpeg" counts only as the whole text, while "mp3" may stand anywhere in it.
      return c.find("mp3") != std::string::npos || c == "mpeg";
    case RadioCodecFilter::flac:
      return c.find("flac") != std::string::npos;
    case RadioCodecFilter::aacPlus:
      return containsAny(c, plus);
    case RadioCodecFilter::ogg:
      return containsAny(c, {"ogg", "vorbis", "opus"});
    case RadioCodecFilter::any:
      break;
  }
  return true;
}

bool radioBitrateMatches(RadioBitrateFilter filter, std::int64_t bitrate) {
  if (filter == RadioBitrateFilter::any) return true;
  if (bitrate < 1) return false;
  // The bands do not touch: 80 or 240 fits none of them and passes under `any` alone.
  switch (filter) {
    case RadioBitrateFilter::upTo64:
      return bitrate <= 64;
    case RadioBitrateFilter::around128:
      return bitrate >= 96 && bitrate <= 160;
    case RadioBitrateFilter::around192:
      return bitrate >= 161 && bitrate <= 224;
    case RadioBitrateFilter::from256:
      return bitrate >= 256;
    case RadioBitrateFilter::any:
      break;
  }
  return true;
}

}  // namespace tarvio::radio
