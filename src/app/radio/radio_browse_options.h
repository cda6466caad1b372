#pragma once

#include <cstdint>
#include <string_view>

namespace tarvio::radio {

// The six ways the radio screen browses the directory and the library.
enum class RadioBrowserBrowseMode { top, countries, genres, rds, favorites, recent };

// One order for stations (by votes), tags and countries (by station count) alike.
enum class RadioBrowserSort { defaultOrder, nameAsc, nameDesc, countAsc, countDesc };

enum class RadioCodecFilter { any, aac, mp3, flac, aacPlus, ogg };

enum class RadioBitrateFilter { any, upTo64, around128, around192, from256 };

// Whether a station's codec passes the filter; every filter but `any` hides an empty codec.
bool radioCodecMatches(RadioCodecFilter filter, std::string_view codec);
// Whether a bitrate (kbit/s) passes the filter; every filter but `any` hides 0.
bool radioBitrateMatches(RadioBitrateFilter filter, std::int64_t bitrate);

}  // namespace tarvio::radio
