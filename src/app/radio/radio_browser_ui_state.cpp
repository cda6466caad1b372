/*
 * Applies partial changes to the radio browse state and derives from it the station, genre and
 * country lists that are drawn. A derived list starts as pointers to the stored records, is sorted
 * through those pointers, and is copied into records once at the end, so the stored lists keep
 * their own order. The pointers hold only while the source vector is left alone, which is why the
 * copy is made before a function returns. Country lists then get a pass that moves "RO" ahead, and
 * the visible genres one that places "manele".
 */
#include "radio/radio_browser_ui_state.h"

#include <algorithm>

#include "support/text/text_functions.h"

namespace tarvio::radio {

namespace {

// Must stay in lower case: it is compared with lower-cased names and searched for a lower-cased
// query.
constexpr std::string_view kManele = "manele";

bool isAscii(std::string_view text) {
  // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
  // take them for ASCII.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Unicode lower case; plain ASCII (nearly every directory text) without the detour.
std::string lower(std::string_view text) {
  if (!isAscii(text)) return support::text::toQString(text).toLower().toStdString();
  std::string out(text);
  for (auto& c : out) c = lowerAscii(c);
  return out;
}

// Whether the text, lower-cased, holds the lower-case query.
bool contains(std::string_view text, const std::string& q) {
  // Callers test for an empty query first: an empty q is found at begin(), which for an empty text
  // equals end() and would read as no match.
  if (!isAscii(text)) return lower(text).find(q) != std::string::npos;
  return std::search(text.begin(), text.end(), q.begin(), q.end(),
                     [](char a, char b) { return lowerAscii(a) == b; }) != text.end();
}

// The records in order; the visible lists sort these and copy each record once.
template <class Record>
using Refs = std::vector<const Record*>;

template <class Record>
Refs<Record> refsOf(const std::vector<Record>& list) {
  Refs<Record> refs;
  refs.reserve(list.size());
  for (const auto& record : list) refs.push_back(&record);
  return refs;
}

template <class Record>
std::vector<Record> copied(const Refs<Record>& refs) {
  std::vector<Record> out;
  out.reserve(refs.size());
  for (const auto* record : refs) out.push_back(*record);
  return out;
}

// Names compare lower-cased, code unit by code unit.
template <class Record>
void sortByName(Refs<Record>& refs, bool ascending) {
  // The lower-cased key is made once per record instead of on every comparison.
  std::vector<std::pair<std::string, const Record*>> keyed;
  keyed.reserve(refs.size());
  for (const auto* record : refs) keyed.emplace_back(lower(record->name), record);
  std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
    // Descending swaps the operands instead of negating the result; a negated test would be true
    // for equal names, which std::stable_sort does not allow. Equal names keep their incoming
    // order both ways.
    return ascending ? a.first < b.first : b.first < a.first;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) refs[i] = keyed[i].second;
}

template <class Record, class Count>
Refs<Record> sortedRefs(Refs<Record> refs, RadioBrowserSort sort, Count count) {
  switch (sort) {
    case RadioBrowserSort::nameAsc:
      sortByName(refs, true);
      return refs;
    case RadioBrowserSort::nameDesc:
      sortByName(refs, false);
      return refs;
    case RadioBrowserSort::countAsc:
      std::stable_sort(refs.begin(), refs.end(),
                       [&](const auto* a, const auto* b) { return count(*a) < count(*b); });
      return refs;
    // The default order is the descending count below: counts 5, 9, 5 become 9, 5, 5, with the two
    // fives in the order they came.
    case RadioBrowserSort::defaultOrder:
    case RadioBrowserSort::countDesc:
      break;
  }
  std::stable_sort(refs.begin(), refs.end(),
                   [&](const auto* a, const auto* b) { return count(*a) > count(*b); });
  return refs;
}

std::int64_t votesOf(const RadioBrowserStation& s) { return s.votes; }
std::int64_t stationsOfTag(const RadioBrowserTag& t) { return t.stationcount; }
std::int64_t stationsOfCountry(const RadioBrowserCountry& c) { return c.stationcount; }

// Runs after the sort and keeps its order within both groups: DE 900, FR 500, RO 300 becomes RO,
// DE, FR. The code must be exactly "RO".
Refs<RadioBrowserCountry> romaniaFirst(Refs<RadioBrowserCountry> refs) {
  std::stable_partition(refs.begin(), refs.end(),
                        [](const RadioBrowserCountry* c) { return c->iso31661 == "RO"; });
  return refs;
}

}  // namespace

RadioBrowserUiState RadioBrowserUiState::copyWith(RadioBrowserUiChange c) const {
  RadioBrowserUiState next = *this;
  if (c.mode) next.mode = *c.mode;
  if (c.countries) next.countries = std::move(*c.countries);
  if (c.tags) next.tags = std::move(*c.tags);
  if (c.stations) next.stations = std::move(*c.stations);
  // An empty optional means "keep", so a selection can be emptied here only through its clear
  // flag.
  if (c.selectedCountry) next.selectedCountry = std::move(c.selectedCountry);
  if (c.selectedTag) next.selectedTag = std::move(c.selectedTag);
  if (c.isLoadingNav) next.isLoadingNav = *c.isLoadingNav;
  if (c.isLoadingStations) next.isLoadingStations = *c.isLoadingStations;
  if (c.error) next.error = std::move(c.error);
  if (c.query) next.query = std::move(*c.query);
  if (c.sort) next.sort = *c.sort;
  if (c.codecFilter) next.codecFilter = *c.codecFilter;
  if (c.bitrateFilter) next.bitrateFilter = *c.bitrateFilter;
  // The resets must follow the assignments; run earlier, a value carried in the same change would
  // be put back.
  if (c.clearCountry) next.selectedCountry.reset();
  if (c.clearTag) next.selectedTag.reset();
  if (c.clearError) next.error.reset();
  return next;
}

std::vector<RadioBrowserStation> RadioBrowserUiState::visibleStations() const {
  const std::string q = support::text::lowerTrimmed(query);
  const bool byQuery = !q.empty() && mode != RadioBrowserBrowseMode::top;
  Refs<RadioBrowserStation> kept;
  kept.reserve(stations.size());
  for (const auto& s : stations) {
    if (byQuery && !(contains(s.name, q) || contains(s.tags, q) || contains(s.country, q) ||
                     contains(s.countrycode, q))) {
      continue;
    }
    // Both filters apply in every mode, the top mode included.
    if (!radioCodecMatches(codecFilter, s.codec)) continue;
    if (!radioBitrateMatches(bitrateFilter, s.bitrate)) continue;
    kept.push_back(&s);
  }
  return copied(sortedRefs(std::move(kept), sort, &votesOf));
}

std::vector<RadioBrowserTag> RadioBrowserUiState::visibleTags() const {
  const std::string q = support::text::lowerTrimmed(query);
  Refs<RadioBrowserTag> kept;
  for (const auto& t : tags) {
    if (q.empty() || contains(t.name, q)) kept.push_back(&t);
  }
  // The injection comes after the sort, so the place of "manele" does not depend on the chosen
  // order.
  return _injectManeleGenre(copied(sortedRefs(std::move(kept), sort, &stationsOfTag)), q);
}

std::vector<RadioBrowserCountry> RadioBrowserUiState::visibleCountries() const {
  const std::string q = support::text::lowerTrimmed(query);
  Refs<RadioBrowserCountry> kept;
  for (const auto& c : countries) {
    if (q.empty() || contains(c.name, q) || contains(c.iso31661, q)) kept.push_back(&c);
  }
  return copied(romaniaFirst(sortedRefs(std::move(kept), sort, &stationsOfCountry)));
}

std::vector<RadioBrowserStation> _sortStations(std::vector<RadioBrowserStation> list,
                                               RadioBrowserSort sort) {
  return copied(sortedRefs(refsOf(list), sort, &votesOf));
}

std::vector<RadioBrowserTag> _sortTags(std::vector<RadioBrowserTag> list, RadioBrowserSort sort) {
  return copied(sortedRefs(refsOf(list), sort, &stationsOfTag));
}

std::vector<RadioBrowserCountry> _sortCountries(std::vector<RadioBrowserCountry> list,
                                                RadioBrowserSort sort) {
  return copied(romaniaFirst(sortedRefs(refsOf(list), sort, &stationsOfCountry)));
}

std::vector<RadioBrowserCountry> romaniaFirst(std::vector<RadioBrowserCountry> countries) {
  return copied(romaniaFirst(refsOf(countries)));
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
      // Spellings that differ only in case merge into one entry with the highest count: "Manele"
      // with 40 and "manele" with 25 give 40.
      removedCount = removedAny ? std::max(removedCount, tag.stationcount) : tag.stationcount;
      removedAny = true;
    } else {
      rest.push_back(std::move(tag));
    }
  }
  // The query may be any part of the word: "man" keeps the entry, while "rock" returns the other
  // genres without it.
  if (!q.empty() && std::string_view(kManele).find(q) == std::string_view::npos) return rest;
  if (rest.empty()) return {RadioBrowserTag{.name = std::string(kManele), .stationcount = 0}};
  // The position after begin() exists because an empty list has already returned. {rock, pop}
  // becomes {rock, manele, pop}, with count 0 when no such tag was in the list.
  rest.insert(rest.begin() + 1,
              RadioBrowserTag{.name = std::string(kManele), .stationcount = removedCount});
  return rest;
}

}  // namespace tarvio::radio
