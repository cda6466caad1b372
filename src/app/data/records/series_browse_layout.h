#pragma once

#include <string_view>

namespace tarvio::data {

// Layout of the series browser, stored by member name.
enum class SeriesBrowseLayout { studio, list, carousel };

inline constexpr SeriesBrowseLayout kSeriesBrowseLayouts[] = {
    SeriesBrowseLayout::studio, SeriesBrowseLayout::list, SeriesBrowseLayout::carousel};
// The order the episode browser's layout toggle offers them.
inline constexpr SeriesBrowseLayout kSeriesBrowseLayoutToggleOrder[] = {
    SeriesBrowseLayout::carousel, SeriesBrowseLayout::studio, SeriesBrowseLayout::list};

std::string_view seriesBrowseLayoutName(SeriesBrowseLayout layout);
// "list" and "carousel" read as those members; anything else, empty included, as studio.
SeriesBrowseLayout seriesBrowseLayoutFromName(std::string_view name);

}  // namespace tarvio::data
