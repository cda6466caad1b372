/*
 * Drives the state of the radio browsing view: a user action publishes the new mode, selection or
 * query, then loads the matching list and publishes the result. Catalogue lists go through
 * cacheFirst, which shows a cached list and refreshes it quietly behind, or else shows a loading
 * flag and fetches; library lists and searches have shorter paths of their own. Each load takes a
 * new generation number, and after a wait it publishes only if that number is still current and
 * the notifier still exists. A late answer therefore cannot overwrite a newer choice.
 */
#include "radio/radio_browser_ui_notifier.h"

#include <QCoro/QCoroTask>

#include "radio/directory/radio_browser_api_exception.h"
#include "radio/radio_log.h"
#include "support/text/text_functions.h"

namespace tarvio::radio {

using Stations = std::vector<RadioBrowserStation>;
using Tags = std::vector<RadioBrowserTag>;
using Countries = std::vector<RadioBrowserCountry>;
using Mode = RadioBrowserBrowseMode;

// How one list is read, shown and refreshed.
template <class List>
struct RadioBrowserUiNotifier::ListLoad {
  // An absent list and an empty one are both treated as a miss by cacheFirst. The repository is
  // passed by reference, so the caller must hold its pointer until the task is done.
  std::function<QCoro::Task<std::optional<List>>(RadioBrowserRepository&)> peek;
  std::function<QCoro::Task<List>(RadioBrowserRepository&)> fetch;
  // Must name the catalogue entry that peek reads and fetch writes; softRefresh decides by its age
  // whether to fetch.
  std::string freshnessKey;
  bool nav = false;  // the list's flag is isLoadingNav (else isLoadingStations)
  // The change that shows the list.
  std::function<RadioBrowserUiChange(const RadioBrowserUiState&, List)> show;
  // Whether a soft refresh of this list still belongs to the view.
  std::function<bool(const RadioBrowserUiState&)> stillApplies;
  // Compares the list on show with a fetched one. If show alters the list, this has to alter the
  // fetched one in the same way before comparing.
  std::function<bool(const RadioBrowserUiState&, const List&)> changed;
};

namespace {

// The one error text the view gets for any failed load; the actual cause goes to the log.
const std::string kCatalogueError = RadioBrowserApiException::kMessage;

void setFlag(RadioBrowserUiChange& change, bool nav, bool loading) {
  (nav ? change.isLoadingNav : change.isLoadingStations) = loading;
}

RadioBrowserUiChange showStations(const RadioBrowserUiState&, Stations stations) {
  return {.stations = std::move(stations)};
}

bool stationsChanged(const RadioBrowserUiState& s, const Stations& fetched) {
  return RadioBrowserUiNotifier::_stationsFingerprintChanged(s.stations, fetched);
}

// Selecting the genre manele also shows it in the tag list with the number of its stations.
RadioBrowserUiChange showManeleStations(const RadioBrowserUiState& s, Stations stations) {
  RadioBrowserUiChange change;
  // An empty result leaves the tag list as it is, so no entry with a count of 0 is added.
  if (!stations.empty()) {
    Tags tags;
    for (const auto& tag : s.tags) {
      // Compared in lower case, so an entry such as "Manele" is dropped too and the genre is not
      // listed twice. With tags Rock 10 and Manele 3 and 25 stations found, the list becomes Rock
      // 10, manele 25.
      if (support::text::toQString(tag.name).toLower() != QLatin1String("manele")) {
        tags.push_back(tag);
      }
    }
    // The size has to be read before the stations are moved into the change below.
    tags.push_back({.name = "manele", .stationcount = static_cast<std::int64_t>(stations.size())});
    change.tags = std::move(tags);
  }
  change.stations = std::move(stations);
  return change;
}

std::string playAddress(const RadioBrowserStation& s) { return s.playUrl(); }

}  // namespace

RadioBrowserUiNotifier::RadioBrowserUiNotifier(RepositorySource repository)
    : StateNotifier(RadioBrowserUiState{}), m_repository(std::move(repository)) {}

RadioBrowserUiNotifier::~RadioBrowserUiNotifier() = default;

void RadioBrowserUiNotifier::publish(RadioBrowserUiChange change) {
  setState(state().copyWith(std::move(change)));
}

// Compares position by position, so the same stations in a new order count as a change. Only uuid,
// votes, name and play address are looked at; a new bitrate or icon alone does not count.
bool RadioBrowserUiNotifier::_stationsFingerprintChanged(const Stations& before,
                                                         const Stations& after) {
  if (&before == &after) return false;
  // Besides being quick, this check keeps after[i] within bounds in the loop.
  if (before.size() != after.size()) return true;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto& a = before[i];
    const auto& b = after[i];
    if (a.stationuuid != b.stationuuid || a.votes != b.votes || a.name != b.name ||
        playAddress(a) != playAddress(b)) {
      return true;
    }
  }
  return false;
}

// Name and station count decide, in order: rock 10 against rock 11 is a change, and so are two
// swapped entries.
bool RadioBrowserUiNotifier::_tagsFingerprintChanged(const Tags& before, const Tags& after) {
  if (before.size() != after.size()) return true;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i].name != after[i].name || before[i].stationcount != after[i].stationcount) {
      return true;
    }
  }
  return false;
}

bool RadioBrowserUiNotifier::_countriesFingerprintChanged(const Countries& before,
                                                          const Countries& after) {
  if (before.size() != after.size()) return true;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Countries are told apart by code and count; a country whose name alone differs counts as
    // unchanged.
    if (before[i].iso31661 != after[i].iso31661 ||
        before[i].stationcount != after[i].stationcount) {
      return true;
    }
  }
  return false;
}

template <class List>
QCoro::Task<void> RadioBrowserUiNotifier::cacheFirst(ListLoad<List> load, bool forceNetwork) {
  // Taken before the first wait, so every load started earlier is stale from here on. A later load
  // does the same to this one.
  const std::uint64_t generation = nextGeneration();
  // After a wait the notifier may be gone. The watch is a local, so it can be asked without
  // touching this object, which is why expired() stands before isCurrent() in each check.
  const support::LifeToken::Watch life = m_life.watch();
  if (!forceNetwork) {
    auto repository = m_repository();
    if (!repository) co_return;
    // A failing cache read ends the load with its error: it is no catalogue error.
    auto cached = co_await load.peek(*repository);
    // A newer load owns the view now, so this one leaves without publishing anything.
    if (life.expired() || !isCurrent(generation)) co_return;
    // An empty cached list falls through to the network, so the view does not settle on an empty
    // page that a fetch could fill.
    if (cached && !cached->empty()) {
      auto change = load.show(state(), std::move(*cached));
      // An earlier load may have raised this flag and then gone stale, in which case it leaves
      // without lowering it; so it is lowered here too.
      setFlag(change, load.nav, false);
      publish(std::move(change));
      // Not awaited: the load counts as finished once the cached list is on show, and the refresh
      // runs on by itself. It gets a copy of load and this load's generation, so any newer load
      // stops it from publishing.
      softRefresh(load, generation);
      co_return;
    }
  }
  RadioBrowserUiChange loading{.clearError = true};
  setFlag(loading, load.nav, true);
  publish(std::move(loading));
  // The source is asked again, as the pointer used for the cache read belonged to the block above
  // and the network path may start without it.
  auto repository = m_repository();
  if (!repository) co_return;
  std::optional<List> fetched;
  try {
    fetched = co_await load.fetch(*repository);
  } catch (const std::exception& e) {
    // A failure of an outdated load is dropped without a log line, and its error must not appear
    // over the newer list.
    if (life.expired() || !isCurrent(generation)) co_return;
    qCInfo(lcRadio) << "a radio list could not be loaded:" << e.what();
    RadioBrowserUiChange failed{.error = kCatalogueError};
    setFlag(failed, load.nav, false);
    publish(std::move(failed));
    co_return;
  }
  if (life.expired() || !isCurrent(generation)) co_return;
  // show gets the state as it is now, not as it was before the wait; showManeleStations builds on
  // the tags in it.
  auto change = load.show(state(), std::move(*fetched));
  setFlag(change, load.nav, false);
  publish(std::move(change));
}

template <class List>
QCoro::Task<void> RadioBrowserUiNotifier::softRefresh(ListLoad<List> load,
                                                      std::uint64_t generation) {
  // Errors in here end in the log alone: the user already sees a cached list, so neither a flag
  // nor an error is published.
  const support::LifeToken::Watch life = m_life.watch();
  try {
    auto repository = m_repository();
    if (!repository) co_return;
    const bool fresh = co_await repository->isCatalogSoftFresh(load.freshnessKey);
    // Only the notifier's life is tested here, not the generation. A list the user has just left
    // is still fetched, and the fetch also renews its cache entry.
    if (fresh || life.expired()) co_return;
    repository = m_repository();
    if (!repository) co_return;
    auto fetched = co_await load.fetch(*repository);
    // The generation shuts out newer loads, and stillApplies checks that the mode or selection on
    // show is still the one this list belongs to.
    if (life.expired() || !isCurrent(generation) || !load.stillApplies(state())) co_return;
    // An equal list is not published, so a refresh that brings nothing new leaves the state alone.
    if (!load.changed(state(), fetched)) co_return;
    publish(load.show(state(), std::move(fetched)));
  } catch (const std::exception& e) {
    qCInfo(lcRadio) << "a radio list was not refreshed:" << e.what();
  }
}

QCoro::Task<void> RadioBrowserUiNotifier::_loadTop(bool forceNetwork) {
  ListLoad<Stations> load{
      .peek = [](RadioBrowserRepository& r) { return r.peekTopVoted(); },
      .fetch = [](RadioBrowserRepository& r) { return r.refreshTopVoted(50); },
      .freshnessKey = RadioBrowserCatalogDao::kTopVote,
      .nav = false,
      .show = &showStations,
      .stillApplies = [](const RadioBrowserUiState& s) { return s.mode == Mode::top; },
      .changed = &stationsChanged,
  };
  return cacheFirst(std::move(load), forceNetwork);
}

QCoro::Task<void> RadioBrowserUiNotifier::_loadRds(bool forceNetwork) {
  ListLoad<Stations> load{
      .peek = [](RadioBrowserRepository& r) { return r.peekRdsStations(); },
      .fetch = [](RadioBrowserRepository& r) { return r.refreshRdsStations(80); },
      .freshnessKey = RadioBrowserCatalogDao::kRds,
      .nav = false,
      .show = &showStations,
      .stillApplies = [](const RadioBrowserUiState& s) { return s.mode == Mode::rds; },
      .changed = &stationsChanged,
  };
  return cacheFirst(std::move(load), forceNetwork);
}

QCoro::Task<void> RadioBrowserUiNotifier::_loadTags(bool forceNetwork) {
  ListLoad<Tags> load{
      .peek = [](RadioBrowserRepository& r) { return r.peekTags(); },
      .fetch = [](RadioBrowserRepository& r) { return r.refreshTags(80); },
      .freshnessKey = RadioBrowserCatalogDao::kTags,
      .nav = true,
      .show = [](const RadioBrowserUiState&,
                 Tags tags) { return RadioBrowserUiChange{.tags = std::move(tags)}; },
      .stillApplies = [](const RadioBrowserUiState& s) { return s.mode == Mode::genres; },
      .changed = [](const RadioBrowserUiState& s,
                    const Tags& fetched) { return _tagsFingerprintChanged(s.tags, fetched); },
  };
  return cacheFirst(std::move(load), forceNetwork);
}

QCoro::Task<void> RadioBrowserUiNotifier::_loadCountries(bool forceNetwork) {
  ListLoad<Countries> load{
      .peek = [](RadioBrowserRepository& r) { return r.peekCountries(); },
      .fetch = [](RadioBrowserRepository& r) { return r.refreshCountries(); },
      .freshnessKey = RadioBrowserCatalogDao::kCountries,
      .nav = true,
      .show =
          [](const RadioBrowserUiState&, Countries countries) {
            return RadioBrowserUiChange{.countries = romaniaFirst(std::move(countries))};
          },
      .stillApplies = [](const RadioBrowserUiState& s) { return s.mode == Mode::countries; },
      .changed =
          [](const RadioBrowserUiState& s, const Countries& fetched) {
            // The state holds the list as romaniaFirst ordered it, so the fetched one needs the
            // same order. With RO, DE on show and DE, RO fetched, a plain comparison would report
            // a change at index 0 though nothing is new.
            return _countriesFingerprintChanged(s.countries, romaniaFirst(fetched));
          },
  };
  return cacheFirst(std::move(load), forceNetwork);
}

// Favourites and recent stations come straight from the repository with no cache step or soft
// refresh, but under the same generation rule, since they fill the same station list as the
// catalogue loads.
QCoro::Task<void> RadioBrowserUiNotifier::libraryLoad(bool favorites) {
  const std::uint64_t generation = nextGeneration();
  const support::LifeToken::Watch life = m_life.watch();
  publish({.isLoadingStations = true, .clearError = true});
  auto repository = m_repository();
  if (!repository) co_return;
  Stations stations;
  try {
    if (favorites) {
      stations = co_await repository->getFavorites();
    } else {
      stations = co_await repository->getRecent();
    }
  } catch (const std::exception& e) {
    if (life.expired() || !isCurrent(generation)) co_return;
    qCInfo(lcRadio) << "the radio library could not be read:" << e.what();
    publish({.isLoadingStations = false, .error = kCatalogueError});
    co_return;
  }
  if (life.expired() || !isCurrent(generation)) co_return;
  // The list and the lowered flag go out in one change, so no state in between shows one without
  // the other.
  publish({.stations = std::move(stations), .isLoadingStations = false});
}

QCoro::Task<void> RadioBrowserUiNotifier::_loadFavorites() { return libraryLoad(true); }

QCoro::Task<void> RadioBrowserUiNotifier::_loadRecent() { return libraryLoad(false); }

QCoro::Task<void> RadioBrowserUiNotifier::bootstrap() {
  const support::LifeToken::Watch life = m_life.watch();
  // The visible list comes first; warming starts only after this load has ended, so it does not
  // compete with it.
  co_await setMode(Mode::top);
  if (life.expired()) co_return;
  if (auto repository = m_repository()) {
    // The repository is a parameter and not a capture on purpose. Parameters live in the
    // coroutine's own frame, whereas captures live in the lambda object, which is gone when
    // bootstrap returns while warming still runs.
    auto warm = [](std::shared_ptr<RadioBrowserRepository> r) -> QCoro::Task<void> {
      try {
        co_await r->prewarmSeedCatalog();
      } catch (const std::exception& e) {
        // Nobody awaits the warming task, so its errors have to be dealt with in here.
        qCInfo(lcRadio) << "the radio catalogue was not warmed:" << e.what();
      }
    };
    warm(std::move(repository));
  }
}

QCoro::Task<void> RadioBrowserUiNotifier::setMode(Mode mode) {
  // Published before the loader starts, since the stillApplies checks read the mode. Emptying the
  // stations keeps the old mode's list from showing under the new one; sort and filters stay as
  // they are.
  publish({.mode = mode,
           .stations = Stations{},
           .query = std::string(),
           .clearCountry = true,
           .clearTag = true,
           .clearError = true});
  switch (mode) {
    case Mode::top:
      return _loadTop();
    case Mode::countries:
      return _loadCountries();
    case Mode::genres:
      return _loadTags();
    case Mode::rds:
      return _loadRds();
    case Mode::favorites:
      return _loadFavorites();
    case Mode::recent:
      // Leaves the switch for the return below it, so the function returns a task on every path.
      break;
  }
  return _loadRecent();
}

QCoro::Task<void> RadioBrowserUiNotifier::selectCountry(RadioBrowserCountry country,
                                                        bool forceNetwork) {
  // Copied before country is moved into the state on the next line. The lambdas hold the code by
  // value because they outlive this function inside the load's coroutine.
  const std::string code = country.iso31661;
  publish({.selectedCountry = std::move(country), .query = std::string(), .clearError = true});
  ListLoad<Stations> load{
      .peek = [code](RadioBrowserRepository& r) { return r.peekByCountry(code); },
      .fetch = [code](RadioBrowserRepository& r) { return r.getByCountry(code); },
      .freshnessKey = RadioBrowserCatalogDao::keyCountry(code),
      .nav = false,
      .show = &showStations,
      .stillApplies =
          [code](const RadioBrowserUiState& s) {
            return s.selectedCountry && s.selectedCountry->iso31661 == code;
          },
      .changed = &stationsChanged,
  };
  return cacheFirst(std::move(load), forceNetwork);
}

QCoro::Task<void> RadioBrowserUiNotifier::selectTag(RadioBrowserTag tag, bool forceNetwork) {
  const std::string name = tag.name;
  // Worked out before the tag is moved away. This genre has a search and a cache key of its own,
  // so peek, fetch, key and show all have to branch on the same value.
  const bool manele = isManeleSpecialGenre(tag);
  publish({.selectedTag = std::move(tag), .query = std::string(), .clearError = true});
  const QString lowerName = support::text::toQString(name).toLower();
  ListLoad<Stations> load{
      .peek =
          [name, manele](RadioBrowserRepository& r) {
            return manele ? r.peekManele() : r.peekByTag(name);
          },
      .fetch =
          [name, manele](RadioBrowserRepository& r) {
            return manele ? r.searchManele() : r.getByTag(name);
          },
      .freshnessKey = manele ? std::string(RadioBrowserCatalogDao::kManele)
                             : RadioBrowserCatalogDao::keyTag(name),
      .nav = false,
      .show = manele ? &showManeleStations : &showStations,
      .stillApplies =
          [lowerName](const RadioBrowserUiState& s) {
            // Ignores case, so a refresh started for "Rock" still applies when the selected tag
            // reads "rock".
            return s.selectedTag &&
                   support::text::toQString(s.selectedTag->name).toLower() == lowerName;
          },
      .changed = &stationsChanged,
  };
  return cacheFirst(std::move(load), forceNetwork);
}

void RadioBrowserUiNotifier::clearCountrySelection() {
  // No load follows, so the number is raised by hand: a country load still waiting becomes stale
  // and cannot refill the list emptied below.
  nextGeneration();
  publish({.stations = Stations{}, .query = std::string(), .clearCountry = true});
}

void RadioBrowserUiNotifier::clearTagSelection() {
  // As with countries, this keeps a waiting station load for the old tag from filling the emptied
  // list.
  nextGeneration();
  publish({.stations = Stations{}, .query = std::string(), .clearTag = true});
}

QCoro::Task<void> RadioBrowserUiNotifier::search(std::string text) {
  const support::LifeToken::Watch life = m_life.watch();
  // "  jazz " is searched as "jazz", while a query of blanks becomes empty and brings back the top
  // list.
  std::string query = support::text::trimmed(text);
  publish({.query = query});
  // Outside the top mode the query is only stored in the state; no request is made and a running
  // load is left alone.
  if (state().mode != Mode::top) co_return;
  if (query.empty()) {
    co_await _loadTop();
    co_return;
  }
  // Taken only on this path, because _loadTop above takes a number of its own.
  const std::uint64_t generation = nextGeneration();
  publish({.isLoadingStations = true, .clearError = true});
  auto repository = m_repository();
  if (!repository) co_return;
  Stations found;
  try {
    found = co_await repository->search(query);
  } catch (const std::exception& e) {
    if (life.expired() || !isCurrent(generation)) co_return;
    qCInfo(lcRadio) << "the radio search failed:" << e.what();
    publish({.isLoadingStations = false, .error = kCatalogueError});
    co_return;
  }
  if (life.expired() || !isCurrent(generation)) co_return;
  publish({.stations = std::move(found), .isLoadingStations = false});
}

QCoro::Task<void> RadioBrowserUiNotifier::refresh() {
  const support::LifeToken::Watch life = m_life.watch();
  // A full copy is needed, as setMode clears the query and the selection that the steps below
  // bring back.
  const RadioBrowserUiState before = state();
  // Done before any request, so the loads that follow start with a new mirror selection.
  if (auto repository = m_repository()) repository->resetApiMirrors();
  // Shows the cached list where there is one. The forced load below then takes a newer generation,
  // so a soft refresh started here can no longer publish over it.
  co_await setMode(before.mode);
  if (life.expired()) co_return;
  publish({.query = before.query, .sort = before.sort});
  // Selections and queries are tested before the plain modes, so an open country, genre or search
  // is reloaded and not the list above it. Favourites and recent have no branch, because setMode
  // has just read them again.
  if (before.mode == Mode::countries && before.selectedCountry) {
    co_await selectCountry(*before.selectedCountry, true);
  } else if (before.mode == Mode::genres && before.selectedTag) {
    co_await selectTag(*before.selectedTag, true);
  } else if (before.mode == Mode::top && !support::text::trimmed(before.query).empty()) {
    // Needs no force argument, since a search has no cache to skip.
    co_await search(before.query);
  } else if (before.mode == Mode::top) {
    co_await _loadTop(true);
  } else if (before.mode == Mode::countries) {
    co_await _loadCountries(true);
  } else if (before.mode == Mode::genres) {
    co_await _loadTags(true);
  } else if (before.mode == Mode::rds) {
    co_await _loadRds(true);
  }
}

// Changes the state alone, as do the two filters below: the loaded stations stay and no request is
// made.
void RadioBrowserUiNotifier::setSort(RadioBrowserSort sort) { publish({.sort = sort}); }

void RadioBrowserUiNotifier::setCodecFilter(RadioCodecFilter filter) {
  publish({.codecFilter = filter});
}

void RadioBrowserUiNotifier::setBitrateFilter(RadioBitrateFilter filter) {
  publish({.bitrateFilter = filter});
}

QCoro::Task<bool> RadioBrowserUiNotifier::toggleFavorite(RadioBrowserStation station) {
  const support::LifeToken::Watch life = m_life.watch();
  auto repository = m_repository();
  if (!repository) co_return false;
  const bool now = co_await repository->toggleFavorite(std::move(station));
  // Reloads only while the favourites are on show, where the station has to appear or vanish. Life
  // is tested first because state() belongs to this object.
  if (!life.expired() && state().mode == Mode::favorites) co_await _loadFavorites();
  co_return now;
}

QCoro::Task<void> RadioBrowserUiNotifier::markIcyObserved(RadioBrowserStation station) {
  auto repository = m_repository();
  if (!repository) co_return;
  // Nothing of the notifier is used after this wait, so no life watch is needed. The view is not
  // reloaded; the sighting shows up when the RDS list is next read.
  co_await repository->markIcyObserved(std::move(station));
}

}  // namespace tarvio::radio
