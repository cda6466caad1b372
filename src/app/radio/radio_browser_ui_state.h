#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "radio/radio_browse_options.h"
#include "radio/records/radio_browser_country.h"
#include "radio/records/radio_browser_station.h"
#include "radio/records/radio_browser_tag.h"

namespace tarvio::radio {

struct RadioBrowserUiState;

// The fields a copy changes; an absent one keeps its value. A clear flag empties its field and
// wins over a value given for it.
struct RadioBrowserUiChange {
  std::optional<RadioBrowserBrowseMode> mode{};
  std::optional<std::vector<RadioBrowserCountry>> countries{};
  std::optional<std::vector<RadioBrowserTag>> tags{};
  std::optional<std::vector<RadioBrowserStation>> stations{};
  std::optional<RadioBrowserCountry> selectedCountry{};
  std::optional<RadioBrowserTag> selectedTag{};
  std::optional<bool> isLoadingNav{};
  std::optional<bool> isLoadingStations{};
  std::optional<std::string> error{};
  std::optional<std::string> query{};
  std::optional<RadioBrowserSort> sort{};
  std::optional<RadioCodecFilter> codecFilter{};
  std::optional<RadioBitrateFilter> bitrateFilter{};
  bool clearCountry = false;
  bool clearTag = false;
  bool clearError = false;
};

// What the radio screens show: the browse mode, the loaded lists, the selection, loading flags,
// the error line, the query, the order and the filters. Replaced whole on every change.
struct RadioBrowserUiState {
  RadioBrowserBrowseMode mode = RadioBrowserBrowseMode::top;
  std::vector<RadioBrowserCountry> countries{};
  std::vector<RadioBrowserTag> tags{};
  std::vector<RadioBrowserStation> stations{};
  std::optional<RadioBrowserCountry> selectedCountry{};
  std::optional<RadioBrowserTag> selectedTag{};
  bool isLoadingNav = false;
  bool isLoadingStations = false;
  std::optional<std::string> error{};
  std::string query{};
  RadioBrowserSort sort = RadioBrowserSort::defaultOrder;
  RadioCodecFilter codecFilter = RadioCodecFilter::any;
  RadioBitrateFilter bitrateFilter = RadioBitrateFilter::any;

  RadioBrowserUiState copyWith(RadioBrowserUiChange change) const;

  // The lists as drawn, made anew on each call: filtered by the query (stations only outside the
  // top mode, whose query was a directory search), the codec and bitrate filters, then sorted.
  std::vector<RadioBrowserStation> visibleStations() const;
  // Also keeps one "manele" entry in second place, unless the query rules it out.
  std::vector<RadioBrowserTag> visibleTags() const;
  // Romania first under every order.
  std::vector<RadioBrowserCountry> visibleCountries() const;

  bool operator==(const RadioBrowserUiState&) const = default;
};

std::vector<RadioBrowserStation> _sortStations(std::vector<RadioBrowserStation> list,
                                               RadioBrowserSort sort);
std::vector<RadioBrowserTag> _sortTags(std::vector<RadioBrowserTag> list, RadioBrowserSort sort);
std::vector<RadioBrowserCountry> _sortCountries(std::vector<RadioBrowserCountry> list,
                                                RadioBrowserSort sort);
// `query` is trimmed and lower-cased.
std::vector<RadioBrowserTag> _injectManeleGenre(std::vector<RadioBrowserTag> tags,
                                                std::string_view query);
bool isManeleSpecialGenre(const RadioBrowserTag& tag);
// The countries with those whose code is "RO" moved to the front, order kept in both groups.
std::vector<RadioBrowserCountry> romaniaFirst(std::vector<RadioBrowserCountry> countries);

}  // namespace tarvio::radio
