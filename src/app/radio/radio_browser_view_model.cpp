/*
 * Mirrors the radio browse state into row lists for QML and turns QML's calls into calls on the
 * notifier that owns the state. Once a container arrives, it reads the player, subscribes to the
 * state and starts loading the favourite ids. A state change recomputes the visible stations and
 * all three row lists before changed() is emitted; a player signal or a favourite toggle rebuilds
 * the station rows alone. The browse actions leave the local state copy untouched and rely on the
 * notifier's next state to update it.
 */
#include "radio/radio_browser_view_model.h"

#include <utility>

#include <QCoro/QCoroTask>

#include "playback/controllers/controller_steps.h"
#include "radio/radio_genre_labels.h"
#include "radio/radio_providers.h"
#include "radio/radio_quietly.h"
#include "support/state/provider_container.h"

namespace tarvio::radio {

RadioBrowserViewModel::RadioBrowserViewModel(QObject* parent) : ScopedViewModel(parent) {}

RadioBrowserViewModel::RadioBrowserViewModel(support::state::ProviderContainer& container,
                                             QObject* parent)
    : ScopedViewModel(container, parent) {
  // Called here because a virtual call made inside the base constructor would not reach this
  // class's override.
  servicesArrived(container);
}

RadioBrowserViewModel::~RadioBrowserViewModel() {
  // Ended first, so a coroutine that resumes later finds its watch dead and touches no member.
  m_life.end();
  // Cut by hand: the QObject destructor would drop the connection only after this class's members
  // are gone, and rebuildStations() uses them.
  disconnect(m_playerChanged);
}

RadioBrowserBrowseMode RadioBrowserViewModel::toBrowseMode(Mode mode) {
  switch (mode) {
    case Mode::Top:
      return RadioBrowserBrowseMode::top;
    case Mode::Countries:
      return RadioBrowserBrowseMode::countries;
    case Mode::Genres:
      return RadioBrowserBrowseMode::genres;
    case Mode::Rds:
      return RadioBrowserBrowseMode::rds;
    case Mode::Recent:
      return RadioBrowserBrowseMode::recent;
    case Mode::Favorites:
      return RadioBrowserBrowseMode::favorites;
  }
  // Reached only by a value outside the enum. With no default case, compilers can warn when a new
  // mode is left unmapped.
  return RadioBrowserBrowseMode::top;
}

RadioBrowserViewModel::Mode RadioBrowserViewModel::fromBrowseMode(RadioBrowserBrowseMode mode) {
  switch (mode) {
    case RadioBrowserBrowseMode::top:
      return Mode::Top;
    case RadioBrowserBrowseMode::countries:
      return Mode::Countries;
    case RadioBrowserBrowseMode::genres:
      return Mode::Genres;
    case RadioBrowserBrowseMode::rds:
      return Mode::Rds;
    case RadioBrowserBrowseMode::recent:
      return Mode::Recent;
    case RadioBrowserBrowseMode::favorites:
      return Mode::Favorites;
  }
  return Mode::Top;
}

void RadioBrowserViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_attached = &container;
  m_player = container.read(radioPlaybackProvider);
  if (m_player) {
    m_playerChanged = connect(m_player.get(), &RadioPlaybackNotifier::changed, this,
                              &RadioBrowserViewModel::rebuildStations);
  }
  // The pointer turns null when the view model is destroyed, so a late callback does nothing.
  const QPointer<RadioBrowserViewModel> self(this);
  m_stateSub = container.listen(
      radioBrowserUiProvider,
      [self](const auto&, const RadioBrowserUiState& next) {
        if (self) self->stateChanged(next);
      },
      true);
  // The favourite marks of every row come from one set, filled once and kept by the toggles.
  const auto repository = container.read(radioBrowserRepositoryProvider);
  if (!repository) return;
  // The lambda captures nothing and takes all it needs as parameters. A coroutine keeps its
  // parameters in its frame, while captures would die with the temporary lambda at the end of this
  // statement, before the favourites arrive.
  playback::runDetached(radioQuietly([](QPointer<RadioBrowserViewModel> self,
                                        std::shared_ptr<RadioBrowserRepository> repository,
                                        support::LifeToken::Watch life) -> QCoro::Task<void> {
    auto favorites = co_await repository->getFavorites();
    if (!life.alive() || !self) co_return;
    // Adds to the set instead of replacing it, so a favourite toggled on during the load keeps its
    // mark.
    for (const auto& s : favorites) self->m_favoriteIds.insert(s.stationuuid);
    self->rebuildStations();
  }(self, repository, m_life.watch())));
}

RadioBrowserUiNotifier* RadioBrowserViewModel::notifier() const {
  return m_attached ? &m_attached->notifier(radioBrowserUiProvider) : nullptr;
}

void RadioBrowserViewModel::stateChanged(const RadioBrowserUiState& state) {
  m_state = state;
  m_mode = fromBrowseMode(state.mode);
  // Must be set before rebuildStations(), which reads it. stationAt() indexes the same vector, so
  // a row number means the same station in both.
  m_visibleStations = state.visibleStations();
  rebuildStations();
  m_countries.setRows(radioCountryRows(state.visibleCountries(), state.selectedCountry));
  m_genres.setRows(radioGenreRows(state.visibleTags(), state.selectedTag));
  // Emitted last, so QML reads the new values when the lists already match them.
  emit changed();
}

// Works from the stored visible stations, so a new title from the player does not filter and sort
// the whole list again. Without a player no station is marked as playing.
void RadioBrowserViewModel::rebuildStations() {
  std::optional<data::LiveStream> playing;
  QString title;
  if (m_player) {
    playing = m_player->station();
    title = m_player->icyTitle();
  }
  m_stations.setRows(radioStationRows(m_visibleStations, m_favoriteIds, playing, title));
}

std::optional<RadioBrowserStation> RadioBrowserViewModel::stationAt(int row) const {
  if (row < 0 || row >= static_cast<int>(m_visibleStations.size())) return std::nullopt;
  return m_visibleStations[static_cast<std::size_t>(row)];
}

QCoro::Task<void> RadioBrowserViewModel::chooseModeNow(Mode mode) {
  auto* ui = notifier();
  if (!ui) co_return;
  co_await ui->setMode(toBrowseMode(mode));
}

QCoro::Task<bool> RadioBrowserViewModel::toggleFavoriteNow(RadioBrowserStation station) {
  auto* ui = notifier();
  if (!ui) co_return false;
  const auto life = m_life.watch();
  // Copied before the station is moved into the call; afterwards its id could no longer be relied
  // on.
  const std::string id = station.stationuuid;
  const bool added = co_await ui->toggleFavorite(std::move(station));
  // The view model may have gone during the wait; the result is still returned, but no member is
  // touched.
  if (!life.alive()) co_return added;
  if (added) {
    m_favoriteIds.insert(id);
  } else {
    m_favoriteIds.erase(id);
  }
  rebuildStations();
  emit favoriteToggled(added);
  co_return added;
}

void RadioBrowserViewModel::chooseMode(int mode) {
  // Favorites is the last mode, so 0 to 5 pass and 6 is ignored. A mode added after it needs this
  // bound moved.
  if (mode < 0 || mode > static_cast<int>(Mode::Favorites)) return;
  playback::runDetached(radioQuietly(chooseModeNow(static_cast<Mode>(mode))));
}

QString RadioBrowserViewModel::selectionTitle() const {
  if (m_state.selectedCountry) return QString::fromStdString(m_state.selectedCountry->name);
  if (m_state.selectedTag) {
    return QString::fromStdString(radioGenreTitleCase(m_state.selectedTag->name));
  }
  return {};
}

QString RadioBrowserViewModel::selectionFlag() const {
  return m_state.selectedCountry ? QString::fromStdString(m_state.selectedCountry->flagEmoji())
                                 : QString();
}

QString RadioBrowserViewModel::selectionIcon() const {
  // A country wins here as in selectionTitle(), so title and icon describe the same choice.
  if (m_state.selectedCountry || !m_state.selectedTag) return {};
  return QString::fromStdString(radioGenreIcon(m_state.selectedTag->name));
}

void RadioBrowserViewModel::selectCountry(int row) {
  auto* ui = notifier();
  // Made from the same state and by the same function as the rows, so the row number finds the
  // country that was shown.
  const auto countries = m_state.visibleCountries();
  if (!ui || row < 0 || row >= static_cast<int>(countries.size())) return;
  // selectCountry() takes its country by value, so the running load does not depend on this local
  // list.
  playback::runDetached(radioQuietly(ui->selectCountry(countries[static_cast<std::size_t>(row)])));
}

void RadioBrowserViewModel::selectGenre(int row) {
  auto* ui = notifier();
  const auto tags = m_state.visibleTags();
  if (!ui || row < 0 || row >= static_cast<int>(tags.size())) return;
  playback::runDetached(radioQuietly(ui->selectTag(tags[static_cast<std::size_t>(row)])));
}

void RadioBrowserViewModel::clearSelection() {
  auto* ui = notifier();
  if (!ui) return;
  ui->clearCountrySelection();
  ui->clearTagSelection();
}

void RadioBrowserViewModel::search(const QString& text) {
  auto* ui = notifier();
  if (!ui) return;
  playback::runDetached(radioQuietly(ui->search(text.toStdString())));
}

void RadioBrowserViewModel::refresh() {
  auto* ui = notifier();
  if (!ui) return;
  playback::runDetached(radioQuietly(ui->refresh()));
}

}  // namespace tarvio::radio
