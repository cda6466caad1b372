#include "radio/radio_browser_ui_state.h"

#include <algorithm>

#include "support/text/text_functions.h"

namespace tarvio::radio {

namespace {

constexpr std::string_view kManele = "manele";

std::string lower(std::string_view text) {
  return support::text::toQString(text).toLower().toStdString();
}

// Names compare lower-cased, code unit by code unit.
template <class Record>
std::vector<std::pair<std::string, Record>> byLowerName(std::vector<Record> list) {
  std::vector<std::pair<std::string, Record>> keyed;
  keyed.reserve(list.size());
  for (auto& record : list) {
    keyed.emplace_back(lower(record.name), std::move(record));
  }
  return keyed;
}

template <class Record>
std::vector<Record> sortedByName(std::vector<Record> list, bool ascending) {
  auto keyed = byLowerName(std::move(list));
  std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
    return ascending ? a.first < b.first : b.first < a.first;
  });
  std::vector<Record> sorted;
  sorted.reserve(keyed.size());
  for (auto& [key, record] : keyed) sorted.push_back(std::move(record));
  return sorted;
}

template <class Record, class Count>
std::vector<Record> sortedList(std::vector<Record> list, RadioBrowserSort sort, Count count) {
  switch (sort) {
    case RadioBrowserSort::nameAsc:
      return sortedByName(std::move(list), true);
    case RadioBrowserSort::nameDesc:
      return sortedByName(std::move(list), false);
    case RadioBrowserSort::countAsc:
      std::stable_sort(list.begin(), list.end(),
                       [&](const auto& a, const auto& b) { return count(a) < count(b); });
      return list;
    case RadioBrowserSort::defaultOrder:
    case RadioBrowserSort::countDesc:
      break;
  }
  std::stable_sort(list.begin(), list.end(),
                   [&](const auto& a, const auto& b) { return count(a) > count(b); });
  return list;
}

bool contains(const std::string& lowerText, const std::string& q) {
  return lowerText.find(q) != std::string::npos;
}

}  // namespace

RadioBrowserUiState RadioBrowserUiState::copyWith(RadioBrowserUiChange c) const {
  RadioBrowserUiState next = *this;
  if (c.mode) next.mode = *c.mode;
  if (c.countries) next.countries = std::move(*c.countries);
  if (c.tags) next.tags = std::move(*c.tags);
  if (c.stations) next.stations = std::move(*c.stations);
  if (c.selectedCountry) next.selectedCountry = std::move(c.selectedCountry);
  if (c.selectedTag) next.selectedTag = std::move(c.selectedTag);
  if (c.isLoadingNav) next.isLoadingNav = *c.isLoadingNav;
  if (c.isLoadingStations) next.isLoadingStations = *c.isLoadingStations;
  if (c.error) next.error = std::move(c.error);
  if (c.query) next.query = std::move(*c.query);
  if (c.sort) next.sort = *c.sort;
  if (c.codecFilter) next.codecFilter = *c.codecFilter;
  if (c.bitrateFilter) next.bitrateFilter = *c.bitrateFilter;
  if (c.clearCountry) next.selectedCountry.reset();
  if (c.clearTag) next.selectedTag.reset();
  if (c.clearError) next.error.reset();
  return next;
}

std::vector<RadioBrowserStation> RadioBrowserUiState::visibleStations() const {
  const std::string q = support::text::lowerTrimmed(query);
  std::vector<RadioBrowserStation> list;
  list.reserve(stations.size());
  for (const auto& s : stations) {
    if (!q.empty() && mode != RadioBrowserBrowseMode::top &&
        !(contains(lower(s.name), q) || contains(lower(s.tags), q) ||
          contains(lower(s.country), q) || contains(lower(s.countrycode), q))) {
      continue;
    }
    if (!radioCodecMatches(codecFilter, s.codec)) continue;
    if (!radioBitrateMatches(bitrateFilter, s.bitrate)) continue;
    list.push_back(s);
  }
  return _sortStations(std::move(list), sort);
}

std::vector<RadioBrowserTag> RadioBrowserUiState::visibleTags() const {
  const std::string q = support::text::lowerTrimmed(query);
  std::vector<RadioBrowserTag> list;
  for (const auto& t : tags) {
    if (q.empty() || contains(lower(t.name), q)) list.push_back(t);
  }
  return _injectManeleGenre(_sortTags(std::move(list), sort), q);
}

std::vector<RadioBrowserCountry> RadioBrowserUiState::visibleCountries() const {
  const std::string q = support::text::lowerTrimmed(query);
  std::vector<RadioBrowserCountry> list;
  for (const auto& c : countries) {
    if (q.empty() || contains(lower(c.name), q) || contains(lower(c.iso31661), q)) {
      list.push_back(c);
    }
  }
  return _sortCountries(std::move(list), sort);
}

std::vector<RadioBrowserStation> _sortStations(std::vector<RadioBrowserStation> list,
                                               RadioBrowserSort sort) {
  return sortedList(std::move(list), sort, [](const RadioBrowserStation& s) { return s.votes; });
}

std::vector<RadioBrowserTag> _sortTags(std::vector<RadioBrowserTag> list, RadioBrowserSort sort) {
  return sortedList(std::move(list), sort, [](const RadioBrowserTag& t) { return t.stationcount; });
}

std::vector<RadioBrowserCountry> _sortCountries(std::vector<RadioBrowserCountry> list,
                                                RadioBrowserSort sort) {
  return romaniaFirst(sortedList(std::move(list), sort,
                                 [](const RadioBrowserCountry& c) { return c.stationcount; }));
}

std::vector<RadioBrowserCountry> romaniaFirst(std::vector<RadioBrowserCountry> countries) {
  std::stable_partition(countries.begin(), countries.end(),
                        [](const RadioBrowserCountry& c) { return c.iso31661 == "RO"; });
  return countries;
}

bool isManeleSpecialGenre(const RadioBrowserTag& tag) {
  return support::text::lowerTrimmed(tag.name) == kManele;
}

std::vector<RadioBrowserTag> _injectManeleGenre(std::vector<RadioBrowserTag> tags,
                                                std::string_view query) {
  const std::string q(query);
  std::int64_t removedCount = 0;
  bool removedAny = false;
  std::vector<RadioBrowserTag> rest;
  rest.reserve(tags.size() + 1);
  for (auto& tag : tags) {
    if (lower(tag.name) == kManele) {
      removedCount = removedAny ? std::max(removedCount, tag.stationcount) : tag.stationcount;
      removedAny = true;
    } else {
      rest.push_back(std::move(tag));
    }
  }
  if (!q.empty() && std::string_view(kManele).find(q) == std::string_view::npos) return rest;
  if (rest.empty()) return {RadioBrowserTag{.name = std::string(kManele), .stationcount = 0}};
  rest.insert(rest.begin() + 1,
              RadioBrowserTag{.name = std::string(kManele), .stationcount = removedCount});
  return rest;
}

}  // namespace tarvio::radio
