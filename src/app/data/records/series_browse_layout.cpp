/*
 * Maps the series browser layout to its stored name and back; studio is the fallback both ways, so
 * an unknown name is written back as "studio".
 */
#include "data/records/series_browse_layout.h"

namespace tarvio::data {

std::string_view seriesBrowseLayoutName(SeriesBrowseLayout layout) {
  switch (layout) {
    case SeriesBrowseLayout::list:
      return "list";
    case SeriesBrowseLayout::carousel:
      return "carousel";
    case SeriesBrowseLayout::studio:
      break;
  }
  return "studio";
}

SeriesBrowseLayout seriesBrowseLayoutFromName(std::string_view name) {
  // Comparison is exact: "List" with a capital reads as studio.
  if (name == "list") return SeriesBrowseLayout::list;
  if (name == "carousel") return SeriesBrowseLayout::carousel;
  return SeriesBrowseLayout::studio;
}

}  // namespace tarvio::data
