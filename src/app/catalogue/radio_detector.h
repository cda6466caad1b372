#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/records/live_category.h"
#include "data/records/live_stream.h"

namespace tarvio::catalogue {

// Radio categories and channels that panels mix into their live lists; radio has its own section,
// so the live lists drop them. The pattern matches inside words too ("Radiografie").
class RadioDetector {
 public:
  static bool isRadioCategoryName(std::string_view name);
  // Never a virtual category.
  static bool isRadioCategory(const data::LiveCategory& category);
  // A radio stream type, a radio category (the name given, else the stream's own), or a radio
  // name on a stream that lacks a logo or an EPG id.
  static bool isRadioStream(const data::LiveStream& stream, const std::string* categoryName);
  // The streams, in order, that are no radio; categoryNamesById names each stream's category.
  static std::vector<data::LiveStream> excludeRadioStreams(
      const std::vector<data::LiveStream>& streams,
      const std::unordered_map<std::string, std::string>& categoryNamesById);
};

}  // namespace tarvio::catalogue
