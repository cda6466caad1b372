#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroFwd>

#include "radio/radio_browser_repository.h"
#include "radio/radio_browser_ui_state.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"

namespace tarvio::radio {

// The radio browse state's changes. Catalogue lists are read cache-first: a cached list shows at
// once and, when older than six hours, is fetched again behind the screen and replaced only when
// it really changed. Every load that publishes stations or a list takes a new generation; an
// answer of an older one is dropped. The repository is asked afresh at every step, so a load
// always talks to the signed-in account's. UI thread only.
class RadioBrowserUiNotifier : public support::state::StateNotifier<RadioBrowserUiState> {
 public:
  using RepositorySource = std::function<std::shared_ptr<RadioBrowserRepository>()>;

  explicit RadioBrowserUiNotifier(RepositorySource repository);
  ~RadioBrowserUiNotifier() override;

  // The top mode, then the seed lists warmed behind it.
  QCoro::Task<void> bootstrap();
  QCoro::Task<void> setMode(RadioBrowserBrowseMode mode);
  QCoro::Task<void> search(std::string text);
  QCoro::Task<void> selectCountry(RadioBrowserCountry country, bool forceNetwork = false);
  QCoro::Task<void> selectTag(RadioBrowserTag tag, bool forceNetwork = false);
  void clearCountrySelection();
  void clearTagSelection();
  // Forgets the chosen mirrors and reloads the current view from the directory.
  QCoro::Task<void> refresh();
  void setSort(RadioBrowserSort sort);
  void setCodecFilter(RadioCodecFilter filter);
  void setBitrateFilter(RadioBitrateFilter filter);
  // True when the station is now a favourite; the favourites list follows in that mode.
  QCoro::Task<bool> toggleFavorite(RadioBrowserStation station);
  QCoro::Task<void> markIcyObserved(RadioBrowserStation station);

  std::uint64_t generation() const { return m_generation; }

  static bool _stationsFingerprintChanged(const std::vector<RadioBrowserStation>& before,
                                          const std::vector<RadioBrowserStation>& after);
  static bool _tagsFingerprintChanged(const std::vector<RadioBrowserTag>& before,
                                      const std::vector<RadioBrowserTag>& after);
  static bool _countriesFingerprintChanged(const std::vector<RadioBrowserCountry>& before,
                                           const std::vector<RadioBrowserCountry>& after);

  template <class List>
  struct ListLoad;

 private:
  template <class List>
  QCoro::Task<void> cacheFirst(ListLoad<List> load, bool forceNetwork);
  template <class List>
  QCoro::Task<void> softRefresh(ListLoad<List> load, std::uint64_t generation);
  QCoro::Task<void> libraryLoad(bool favorites);

  QCoro::Task<void> _loadTop(bool forceNetwork = false);
  QCoro::Task<void> _loadRds(bool forceNetwork = false);
  QCoro::Task<void> _loadTags(bool forceNetwork = false);
  QCoro::Task<void> _loadCountries(bool forceNetwork = false);
  QCoro::Task<void> _loadFavorites();
  QCoro::Task<void> _loadRecent();

  void publish(RadioBrowserUiChange change);
  std::uint64_t nextGeneration() { return ++m_generation; }
  bool isCurrent(std::uint64_t generation) const { return generation == m_generation; }

  RepositorySource m_repository;
  std::uint64_t m_generation = 0;
  support::LifeToken m_life;
};

}  // namespace tarvio::radio
