#pragma once

#include <string_view>

#include "data/records/live_stream.h"

namespace tarvio::catalogue {

// The decorative rows some panels put between channels ("-----", "===== SPORT =====").
class LiveSeparatorDetector {
 public:
  // Blank, two or more of white space and = _ - * # • · . | ~ +, or a text between runs of "=".
  static bool isSeparatorName(std::string_view name);
  static bool isSeparatorChannel(const data::LiveStream& stream);
};

}  // namespace tarvio::catalogue
