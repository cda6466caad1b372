/*
 * Builds the values of the programme panel from a guide entry, leaving it hidden when there is no
 * titled programme.
 */
#include "live/player_now_program_details.h"

#include <algorithm>

#include "data/records/app_preferences.h"
#include "live/live_programme_info.h"

namespace tarvio::live {

PlayerNowProgramDetails PlayerNowProgramDetails::of(const data::EpgEntry* now,
                                                    std::int64_t transparencyPercent) {
  PlayerNowProgramDetails details;
  if (!now || now->title.empty()) return details;
  data::EpgEntry cut = *now;
  // A UTF-8 character takes at most four bytes, so 1200 × 4 = 4800 bytes hold at least 1200
  // characters; the exact cut follows after trimming.
  if (cut.description.size() > static_cast<std::size_t>(kDescriptionCut) * 4) {
    cut.description.resize(static_cast<std::size_t>(kDescriptionCut) * 4);
  }
  const LiveProgrammeInfo info = LiveProgrammeInfo::of(&cut, 0);
  details.shown = true;
  details.title = info.title;
  details.timeRange = info.timeRange;
  details.description = info.description.trimmed().left(kDescriptionCut);
  details.facts = info.facts;
  details.backdropOpacity =
      data::AppPreferences::backgroundAlphaFromTransparency(transparencyPercent);
  return details;
}

}  // namespace tarvio::live
