/*
 * Drives the radio screen by joining the browse view model, the mode chips and the shared player.
 * servicesArrived has to run first; before it the browser, player and container pointers are null,
 * and the methods that use them return early or give a default. OK on a row goes from activate
 * through activateNow to playStationNow, which notes the station, reports it to the repository and
 * starts the player. The player's change signal then comes back to playerChanged, which marks
 * stations with live titles. The life token tells a play that was suspended whether the screen
 * still exists.
 */
#include "radio/radio_screen_view_model.h"

#include <chrono>
#include <iterator>
#include <utility>

#include <QCoro/QCoroTask>

#include <QTimer>

#include "data/errors/user_facing_error.h"
#include "frame/common/service_providers.h"
#include "playback/controllers/controller_steps.h"
#include "radio/radio_browse_rows.h"
#include "radio/radio_providers.h"
#include "radio/radio_quietly.h"
#include "support/coro/holding.h"
#include "support/state/provider_container.h"
#include "ui/focus/tv_focus_traversal.h"
#include "ui/focus/tv_shell_hooks.h"
#include "ui/focus/tv_traversal_root.h"

namespace tarvio::radio {

namespace {

constexpr std::chrono::milliseconds kSnackTime{1000};

}  // namespace

RadioScreenViewModel::RadioScreenViewModel(QObject* parent) : ScopedViewModel(parent) {}

RadioScreenViewModel::RadioScreenViewModel(support::state::ProviderContainer& container,
                                           QObject* parent)
    : ScopedViewModel(container, parent) {
  // A virtual call from a constructor reaches this class's own version; the members it uses are
  // already built by now.
  servicesArrived(container);
}

RadioScreenViewModel::~RadioScreenViewModel() {
  // Ended before any member is destroyed, so a play still suspended finds the screen gone and
  // leaves the snack alone. The player is shared and can outlive the screen, so its signal is cut
  // here too; QObject's own disconnect would come only after the members are destroyed.
  m_life.end();
  disconnect(m_playerChanged);
}

void RadioScreenViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  m_browser = std::make_unique<RadioBrowserViewModel>(container);
  m_player = container.read(radioPlaybackProvider);
  if (m_player) {
    m_playerChanged = connect(m_player.get(), &RadioPlaybackNotifier::changed, this,
                              &RadioScreenViewModel::playerChanged);
  }
  // A new mode starts with an empty search.
  connect(&m_chips, &RadioModeChipsBarViewModel::modeChosen, m_browser.get(), [this](int mode) {
    m_search.clear();
    m_browser->chooseMode(mode);
  });
  connect(&m_chips, &RadioModeChipsBarViewModel::sortRequested, this,
          &RadioScreenViewModel::openSortPicker);
  connect(&m_chips, &RadioModeChipsBarViewModel::refreshRequested, m_browser.get(),
          &RadioBrowserViewModel::refresh);
  connect(m_browser.get(), &RadioBrowserViewModel::changed, this, [this] {
    // The browser owns the mode, and the chips are told of it after each change, whatever caused
    // that change.
    m_chips.setSelectedMode(m_browser->mode());
    emit changed();
  });
  connect(m_browser.get(), &RadioBrowserViewModel::favoriteToggled, this, [this](bool added) {
    m_snack.showFor(QString::fromUtf8(added ? kAdded : kRemoved), kSnackTime);
  });
  // The chips need the current mode once now, as no change signal may come for a while.
  m_chips.setSelectedMode(m_browser->mode());
  // The browse state loads once the screen is up.
  QTimer::singleShot(0, this, [this] {
    // Runs from the event loop after servicesArrived has returned. With this as the timer's
    // context, the call is dropped if the screen is destroyed first.
    if (m_container) {
      playback::runDetached(
          radioQuietly(m_container->notifier(radioBrowserUiProvider).bootstrap()));
    }
  });
  // attached refreshes the browser property; changed refreshes the texts and the sort row, which
  // gave defaults until now.
  emit attached();
  emit changed();
}

QString RadioScreenViewModel::emptyText() const {
  if (!m_browser) return {};
  switch (static_cast<RadioBrowserViewModel::Mode>(m_browser->mode())) {
    case RadioBrowserViewModel::Mode::Favorites:
      return QStringLiteral("Niciun favorit încă");
    case RadioBrowserViewModel::Mode::Recent:
      return QStringLiteral("Nicio ascultare recentă");
    case RadioBrowserViewModel::Mode::Rds:
      return QStringLiteral("Niciun post cu metadata ICY/RDS");
    default:
      return QStringLiteral("Niciun post găsit");
  }
}

namespace {

// The picker's rows, in order.
constexpr RadioBrowserSort kSortRows[] = {RadioBrowserSort::defaultOrder, RadioBrowserSort::nameAsc,
                                          RadioBrowserSort::nameDesc, RadioBrowserSort::countAsc,
                                          RadioBrowserSort::countDesc};

}  // namespace

// Finds the order in force by its place in kSortRows, the same index chooseSort takes: nameDesc
// gives 2. An order that is not in the table shows as row 0.
int RadioScreenViewModel::sortRow() const {
  const auto sort = m_browser ? m_browser->sort() : RadioBrowserSort::defaultOrder;
  for (int row = 0; row < static_cast<int>(std::size(kSortRows)); ++row) {
    if (kSortRows[row] == sort) return row;
  }
  return 0;
}

// Matched to kSortRows by position only, so both must keep the same length and order; otherwise
// the picker would name one order and set another.
QStringList RadioScreenViewModel::sortLabels() {
  return {QStringLiteral("Implicit (voturi / nr.)"), QStringLiteral("A–Z"), QStringLiteral("Z–A"),
          QStringLiteral("Crescător (voturi / nr.)"),
          QStringLiteral("Descrescător (voturi / nr.)")};
}

void RadioScreenViewModel::openSortPicker() {
  if (m_sortPickerOpen) return;
  m_sortPickerOpen = true;
  emit sortPickerChanged();
}

void RadioScreenViewModel::closeSortPicker() {
  if (!m_sortPickerOpen) return;
  m_sortPickerOpen = false;
  emit sortPickerChanged();
}

void RadioScreenViewModel::chooseSort(int row) {
  // Ignores a choice that comes after the picker has closed, and a row outside 0 to 4, which would
  // read past kSortRows.
  if (!m_sortPickerOpen || row < 0 || row >= static_cast<int>(std::size(kSortRows))) return;
  closeSortPicker();
  if (m_container) m_container->notifier(radioBrowserUiProvider).setSort(kSortRows[row]);
}

QString RadioScreenViewModel::searchHint() const {
  using Mode = RadioBrowserViewModel::Mode;
  // Without a browser the mode counts as Top, so the Countries and Genres cases below can use
  // m_browser without a null test.
  const auto mode = m_browser ? static_cast<Mode>(m_browser->mode()) : Mode::Top;
  switch (mode) {
    case Mode::Top:
      return QStringLiteral("Caută post radio…");
    case Mode::Countries:
      return m_browser->hasCountry() ? QStringLiteral("Filtrează posturi…")
                                     : QStringLiteral("Caută țară…");
    case Mode::Genres:
      return m_browser->hasGenre() ? QStringLiteral("Filtrează posturi…")
                                   : QStringLiteral("Caută gen…");
    case Mode::Rds:
      return QStringLiteral("Filtrează posturi cu metadata…");
    case Mode::Recent:
    case Mode::Favorites:
      break;
  }
  return QStringLiteral("Filtrează posturi…");
}

QString RadioScreenViewModel::searchPlaceholder() const {
  return searchHint() + QStringLiteral(" — OK pentru căutare");
}

void RadioScreenViewModel::searchEdited(const QString& text) {
  if (m_browser) m_browser->search(text);
}

void RadioScreenViewModel::clearSearch() {
  m_search.setText(QString());
  // The empty search is passed on explicitly, so clearing does not depend on the text controller
  // reporting an edit.
  searchEdited(QString());
}

// A title seen on the station the player holds marks that station once; a title left over
// from the station before never marks the new one.
void RadioScreenViewModel::playerChanged() {
  if (!m_player || !m_currentStation || !m_container) return;
  // The player's signal can come for changes other than the title, so only a title that differs
  // from the last one seen goes further.
  const QString title = m_player->icyTitle().trimmed();
  if (title == m_lastTitle) return;
  // Stored before the station is checked: a title turned down below is not looked at again until
  // it changes.
  m_lastTitle = title;
  if (title.isEmpty() || !isNowPlaying(m_player->station(), *m_currentStation)) return;
  // insert gives false for a uuid already in the set, so a station is marked at most once per
  // screen object, even if the detached call fails.
  if (!m_icyMarkedIds.insert(m_currentStation->stationuuid).second) return;
  playback::runDetached(radioQuietly(
      m_container->notifier(radioBrowserUiProvider).markIcyObserved(*m_currentStation)));
}

void RadioScreenViewModel::openFullscreen() {
  if (m_fullscreenOpen) return;
  m_fullscreenOpen = true;
  emit fullscreenChanged();
  emit fullscreenRequested();
}

void RadioScreenViewModel::closeFullscreen() {
  if (!m_fullscreenOpen) return;
  m_fullscreenOpen = false;
  emit fullscreenChanged();
}

QCoro::Task<void> RadioScreenViewModel::activateNow(int row) {
  if (!m_browser || !m_player || !m_container) co_return;
  const auto station = m_browser->stationAt(row);
  if (!station) co_return;
  if (isNowPlaying(m_player->station(), *station)) {
    openFullscreen();
    co_return;
  }
  co_await playStationNow(*station);
}

QCoro::Task<void> RadioScreenViewModel::playStationNow(RadioBrowserStation station) {
  if (!m_player || !m_container) co_return;
  // The token and the player are copied into the coroutine, because this object may be gone when
  // play resumes it.
  const auto life = m_life.watch();
  const auto player = m_player;
  m_currentStation = station;
  // The title standing before the play counts as already seen. If the former station left "A",
  // another "A" marks nothing, while a following "B" can mark the new station.
  m_lastTitle = player->icyTitle().trimmed();
  if (auto repository = m_container->read(radioBrowserRepositoryProvider)) {
    // Both reports run detached and quietly, so a directory failure neither delays nor stops the
    // play. Each holds the repository, which a session change may replace meanwhile.
    playback::runDetached(
        radioQuietly(support::holding(repository, repository->registerClick(station.stationuuid))));
    playback::runDetached(
        radioQuietly(support::holding(repository, repository->recordListen(station))));
  }
  RadioCatalogValues catalog;
  // A bitrate of 0 means unknown, so the catalogue value is left unset; an empty codec is treated
  // alike.
  if (station.bitrate > 0) catalog.bitrateKbps = static_cast<int>(station.bitrate);
  if (!station.codec.empty()) catalog.codec = QString::fromStdString(station.codec);
  // The player reports its own failures in error(); what escapes it (the User-Agent service
  // that cannot be read, a play that throws) goes to the snack.
  QString escaped;
  try {
    // Kept as a local through the await, since play receives only the raw pointer.
    const auto userAgents = m_container->read(frame::userAgentServiceProvider);
    co_await player->play(RadioBrowserRepository::toLiveStream(station), std::nullopt,
                          userAgents.get(), catalog);
  } catch (...) {
    // The message is made inside the handler, because std::current_exception is null once the
    // handler has been left.
    escaped =
        QString::fromStdString(data::UserFacingError::message(std::current_exception(), "radio"));
  }
  // Everything below touches members, so a screen destroyed during the play must leave here.
  if (!life.alive()) co_return;
  if (!escaped.isEmpty()) {
    m_snack.showFor(QStringLiteral("Radio: ") + escaped, std::chrono::milliseconds(4000));
    co_return;
  }
  // The error counts only while the player still holds this station. If another one was started
  // during the await, the error belongs to that later play, whose own call shows it.
  if (!player->error().isEmpty() && player->station() && isNowPlaying(player->station(), station)) {
    m_snack.showFor(QStringLiteral("Radio: ") + player->error(), std::chrono::milliseconds(4000));
  }
}

QCoro::Task<void> RadioScreenViewModel::toggleFavoriteNow(RadioBrowserStation station) {
  if (!m_browser) co_return;
  co_await m_browser->toggleFavoriteNow(std::move(station));
}

void RadioScreenViewModel::activate(int row) {
  playback::runDetached(radioQuietly(activateNow(row)));
}

void RadioScreenViewModel::toggleFavorite(int row) {
  if (!m_browser) return;
  // The row is turned into a station copy before the work starts, so a list that reorders during
  // the toggle cannot change which station is meant.
  const auto station = m_browser->stationAt(row);
  if (!station) return;
  playback::runDetached(radioQuietly(toggleFavoriteNow(*station)));
}

bool RadioScreenViewModel::back() {
  using Mode = RadioBrowserViewModel::Mode;
  const auto mode = m_browser ? static_cast<Mode>(m_browser->mode()) : Mode::Top;
  const bool chosen = (mode == Mode::Countries && m_browser->hasCountry()) ||
                      (mode == Mode::Genres && m_browser->hasGenre());
  // One layer goes per press, topmost first. With the picker open over a chosen country, the first
  // Back closes the picker and the second clears the country.
  if (m_sortPickerOpen) {
    closeSortPicker();
  } else if (m_fullscreenOpen) {
    closeFullscreen();
  } else if (chosen) {
    // The text was filtering the stations of the choice, so it goes before the country or genre
    // list returns.
    m_search.clear();
    m_browser->clearSelection();
    emit listFocusRequested();
  } else if (ui::TvShellHooks::isWideLayout()) {
    ui::TvShellHooks::focusMainNavigation();
  } else {
    ui::TvShellHooks::goHome();
  }
  return true;
}

void RadioScreenViewModel::leftToRail() { ui::TvShellHooks::focusMainNavigation(); }

void RadioScreenViewModel::leftFromStation(QQuickItem* from) {
  ui::TvTraversalRoot* root = nullptr;
  // Climbs from the row itself to the nearest traversal root. A null item, or one outside such a
  // root, leaves root null and ends at the rail.
  for (QQuickItem* item = from; item != nullptr && root == nullptr; item = item->parentItem()) {
    root = qobject_cast<ui::TvTraversalRoot*>(item);
  }
  // Only a step that really moved the focus stops here; any other outcome falls through to the
  // rail.
  if (root != nullptr &&
      ui::TvFocusTraversal::moveFocus(root, from, ui::TvKey::arrowLeft, root->rightToLeft()) ==
          ui::TvFocusTraversal::Outcome::moved) {
    return;
  }
  leftToRail();
}

}  // namespace tarvio::radio
