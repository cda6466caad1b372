/*
 * Joins the player, the browse state and the radio screen into one full-screen view. The player's
 * and page's signals and the browse listener all end in `changed`, and the getters work out their
 * values afresh from `m_player`, `m_state`, `m_visible` and `m_page` when read. Actions go the
 * other way: zapping, favourites and closing through the page, play and pause straight to the
 * player, the options panel through `setOptionsOpen`. The page and the services may come in either
 * order, so both `setPage` and `servicesArrived` attach the options panel with whatever is there.
 */
#include "radio/radio_fullscreen_overlay_view_model.h"

#include <algorithm>
#include <utility>

#include <QCoro/QCoroTask>

#include <QStringList>
#include <QTimer>

#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "playback/controllers/controller_steps.h"
#include "radio/radio_browse_rows.h"
#include "radio/radio_providers.h"
#include "radio/radio_quietly.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/keys/fire_tv_keys.h"
#include "ui/keys/tv_key.h"
#include "ui/strings/app_strings.h"

namespace tarvio::radio {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

RadioFullscreenOverlayViewModel::RadioFullscreenOverlayViewModel(QObject* parent)
    : ScopedViewModel(parent) {}

RadioFullscreenOverlayViewModel::RadioFullscreenOverlayViewModel(
    support::state::ProviderContainer& container, RadioScreenViewModel* page, QObject* parent)
    : ScopedViewModel(container, parent) {
  setPage(page);
  // Called by hand, because a virtual call made while the base class is being constructed cannot
  // reach this override. It comes after `setPage`, so the options panel is attached here with both
  // the container and the page.
  servicesArrived(container);
}

RadioFullscreenOverlayViewModel::~RadioFullscreenOverlayViewModel() {
  m_life.end();
  // QObject would drop these connections itself, but only after this class's members are
  // destroyed; cutting them here keeps a late signal from running a slot on members that are gone.
  disconnect(m_playerChanged);
  disconnect(m_pageChanged);
  disconnect(m_levelsChanged);
}

// A null page is accepted: the old connection is cut, the options panel loses its page and
// `changed` is still sent, so bindings fall back to what the player and the lists give.
void RadioFullscreenOverlayViewModel::setPage(RadioScreenViewModel* page) {
  if (m_page == page) return;
  disconnect(m_pageChanged);
  m_page = page;
  if (page) {
    m_pageChanged = connect(page, &RadioScreenViewModel::changed, this,
                            &RadioFullscreenOverlayViewModel::changed);
  }
  m_options.attach(m_container, page);
  emit changed();
}

void RadioFullscreenOverlayViewModel::servicesArrived(
    support::state::ProviderContainer& container) {
  m_container = &container;
  m_options.attach(m_container, m_page);
  m_bar = std::make_unique<RadioPlayerBarViewModel>(container);
  m_player = container.read(radioPlaybackProvider);
  if (m_player) {
    m_playerChanged = connect(m_player.get(), &RadioPlaybackNotifier::changed, this,
                              &RadioFullscreenOverlayViewModel::changed);
    // Only the glow listens to the levels, apart from the visualizer.
    if (auto* levels = m_player->levelsNotifier()) {
      m_levelsChanged = connect(levels, &RadioLevelsNotifier::levelsChanged, this, [this, levels] {
        qreal sum = 0;
        const auto values = levels->levels();
        for (const qreal v : values) sum += v;
        // Levels 0.2, 0.4 and 0.6 give 0.4; an empty list gives 0 rather than a division by zero.
        // An unchanged mean sends no signal, so the glow is not redrawn for nothing.
        const qreal mean = values.isEmpty() ? 0 : std::clamp<qreal>(sum / values.size(), 0, 1);
        if (mean == m_level) return;
        m_level = mean;
        emit levelChanged();
      });
    }
  }
  // The listeners hold a guarded pointer instead of `this` and do nothing once the view model is
  // gone.
  const QPointer<RadioFullscreenOverlayViewModel> self(this);
  m_stateSub = container.listen(
      radioBrowserUiProvider,
      [self](const auto&, const RadioBrowserUiState& next) {
        if (!self) return;
        self->m_state = next;
        // The visible list is kept as a copy, since the getters and the zap all walk it. It and
        // the options panel are updated before `changed`, so whoever reads on that signal sees one
        // consistent state.
        self->m_visible = next.visibleStations();
        self->m_options.setState(next);
        emit self->changed();
      },
      true);
  // The chips are filled once from the current language; the listener below then refills them when
  // the strings change.
  m_quickChips.setRows(quickChipRowsFor(container.read(frame::appStringsProvider).language()));
  m_stringsSub = container.listen(
      frame::appStringsProvider,
      [self](const auto&, const ui::AppStrings& next) {
        if (self) self->m_quickChips.setRows(quickChipRowsFor(next.language()));
      },
      false);
  emit attached();
  emit changed();
}

std::vector<RadioQuickChipRow> RadioFullscreenOverlayViewModel::quickChipRowsFor(
    data::AppUiLanguage language) {
  const ui::AppStrings strings(language);
  return {
      {QStringLiteral("Live"), QStringLiteral("/live"), QColor::fromRgb(0x60A5FA)},
      {strings.movies(), QStringLiteral("/movies"), QColor::fromRgb(0xC4B5FD)},
      {strings.series(), QStringLiteral("/series"), QColor::fromRgb(0x93C5FD)},
      {strings.radio(), QString(), QColor::fromRgb(0x6EE7B7)},
      {strings.isRo() ? QStringLiteral("Arhiva TV") : strings.replayTv(), QStringLiteral("/replay"),
       QColor::fromRgb(0xFDBA74)},
  };
}

QString RadioFullscreenOverlayViewModel::playingId() const {
  return m_player ? radioPlayingStationId(m_player->station()) : QString();
}

// Returns a copy, so the caller's station survives a replacement of the lists by the next browse
// state. A playing station found in neither list, or no playing id at all, leads to the page's
// current station.
std::optional<RadioBrowserStation> RadioFullscreenOverlayViewModel::shownStation() const {
  const QString id = playingId();
  if (!id.isEmpty()) {
    for (const auto* list : {&m_visible, &m_state.stations}) {
      for (const auto& s : *list) {
        if (qs(s.stationuuid) == id) return s;
      }
    }
  }
  if (m_page && m_page->currentStation()) return m_page->currentStation();
  return std::nullopt;
}

std::optional<int> RadioFullscreenOverlayViewModel::visibleIndexOf(
    const RadioBrowserStation& station) const {
  // The whole list is searched by id before any address is compared, so an id match at the end
  // beats an address match at the start.
  for (std::size_t i = 0; i < m_visible.size(); ++i) {
    if (m_visible[i].stationuuid == station.stationuuid) return static_cast<int>(i);
  }
  const std::string url = station.playUrl();
  // Without this, a station with no address would match the first listed one that has none either.
  if (url.empty()) return std::nullopt;
  for (std::size_t i = 0; i < m_visible.size(); ++i) {
    if (m_visible[i].playUrl() == url) return static_cast<int>(i);
  }
  return std::nullopt;
}

QString RadioFullscreenOverlayViewModel::stationName() const {
  const auto station = shownStation();
  return station ? qs(station->name) : QString();
}

QString RadioFullscreenOverlayViewModel::logoUrl() const {
  const auto station = shownStation();
  return station ? radioWebPicture(station->favicon) : QString();
}

QString RadioFullscreenOverlayViewModel::flag() const {
  const auto station = shownStation();
  return station ? qs(station->flagEmoji()) : QString();
}

QString RadioFullscreenOverlayViewModel::position() const {
  const auto station = shownStation();
  if (!station) return {};
  const auto index = visibleIndexOf(*station);
  if (!index) return {};
  // The index counts from 0 and the text from 1: index 4 of 120 stations gives "5/120".
  return QString::number(*index + 1) + QLatin1Char('/') + QString::number(m_visible.size());
}

QString RadioFullscreenOverlayViewModel::infoLine() const {
  const auto station = shownStation();
  if (!station) return {};
  // Without a player the labels are empty, which gives the no-value label for the bitrate and the
  // station's own codec.
  return m_player ? infoLineOf(*station, m_player->isConnecting(), m_player->bitrateLabel(),
                               m_player->codecLabel())
                  : infoLineOf(*station, false, {}, {});
}

QString RadioFullscreenOverlayViewModel::infoLineOf(const RadioBrowserStation& station,
                                                    bool connecting, const QString& bitrateLabel,
                                                    const QString& codecLabel) {
  QStringList parts;
  const QString place = qs(station.country.empty() ? station.countrycode : station.country);
  // With neither a country nor a code the whole part is left out, flag included, so the line does
  // not start with a separator.
  if (!place.trimmed().isEmpty()) parts << qs(station.flagEmoji()) + QLatin1Char(' ') + place;
  const QString none = QString::fromUtf8(RadioPlaybackNotifier::kNoLabel);
  if (connecting) {
    parts << QStringLiteral("Se conectează…");
  } else {
    parts << QStringLiteral("Bitrate: ") + (bitrateLabel.isEmpty() ? none : bitrateLabel);
    QString codec = codecLabel;
    // The player's no-value label counts as no codec here, unlike the bitrate above, where that
    // label is what is displayed.
    if (codec.isEmpty() || codec == none) codec = qs(station.codec);
    if (!codec.trimmed().isEmpty()) parts << codec;
  }
  return parts.join(QStringLiteral("  ·  "));
}

QString RadioFullscreenOverlayViewModel::nowLine() const {
  const QString title = m_player ? m_player->icyTitle().trimmed() : QString();
  return title.isEmpty() ? QString() : QStringLiteral("Acum: ") + title;
}

bool RadioFullscreenOverlayViewModel::favorite() const {
  const auto station = shownStation();
  return station && m_page && m_page->browser() &&
         m_page->browser()->favoriteIds().count(station->stationuuid) > 0;
}

QString RadioFullscreenOverlayViewModel::optionsLabel() const {
  return m_optionsOpen ? QStringLiteral("Închide") : QStringLiteral("Opțiuni");
}

bool RadioFullscreenOverlayViewModel::key(int key) {
  const auto tv = ui::tvKeyOf(key, Qt::NoModifier);
  // Back is tested before the panel check because it must work in both states: it closes an open
  // panel, else leaves the overlay.
  if (tv && ui::FireTvKeys::isBack(*tv)) {
    closeOptionsOrExit();
    return true;
  }
  // With the panel open the remaining keys are reported as unhandled, so Up and Down move within
  // it instead of changing the station.
  if (m_optionsOpen) return false;
  if (key == Qt::Key_Up || key == Qt::Key_ChannelDown || key == Qt::Key_MediaPrevious) {
    zap(-1);
    return true;
  }
  if (key == Qt::Key_Down || key == Qt::Key_ChannelUp || key == Qt::Key_MediaNext) {
    zap(+1);
    return true;
  }
  if (tv && ui::FireTvKeys::isMediaPlayPause(*tv)) {
    if (m_player) m_player->toggle();
    return true;
  }
  if (tv && ui::FireTvKeys::isMenu(*tv)) {
    toggleOptions();
    return true;
  }
  return false;
}

int RadioFullscreenOverlayViewModel::zapTarget(std::optional<int> index, int delta, int count) {
  if (count <= 0) return -1;
  const int from = index.value_or(0);
  // In C++ the remainder keeps the sign of the dividend, hence the second addition: from 0 with -1
  // in a list of 5, -1 % 5 is -1, plus 5 is 4, the last station. From 4 with +1 it gives 0.
  return ((from + delta) % count + count) % count;
}

// Starts from the player's station if it is in the visible list, else from the page's current one,
// else from index 0. The empty list is ruled out first, so `zapTarget` cannot return -1 here.
QCoro::Task<void> RadioFullscreenOverlayViewModel::zapNow(int delta) {
  if (m_visible.empty() || !m_page) co_return;
  std::optional<int> index;
  const QString id = playingId();
  if (!id.isEmpty()) {
    for (std::size_t i = 0; i < m_visible.size() && !index; ++i) {
      if (qs(m_visible[i].stationuuid) == id) index = static_cast<int>(i);
    }
  }
  if (!index && m_page->currentStation()) {
    for (std::size_t i = 0; i < m_visible.size() && !index; ++i) {
      if (m_visible[i].stationuuid == m_page->currentStation()->stationuuid) {
        index = static_cast<int>(i);
      }
    }
  }
  const int target = zapTarget(index, delta, static_cast<int>(m_visible.size()));
  // Copied, not referenced: `m_visible` may be replaced by a new browse state while the playback
  // is being started. After the await nothing of this object is touched.
  auto station = m_visible[static_cast<std::size_t>(target)];
  const QPointer<RadioScreenViewModel> page = m_page;
  co_await page->playStationNow(std::move(station));
}

void RadioFullscreenOverlayViewModel::zap(int delta) {
  playback::runDetached(radioQuietly(zapNow(delta)));
}

// The one place that changes `m_optionsOpen`. The panel is switched before the signal, so its rows
// match the new state when the view reacts; a repeated value does nothing.
void RadioFullscreenOverlayViewModel::setOptionsOpen(bool open) {
  if (m_optionsOpen == open) return;
  m_optionsOpen = open;
  m_options.setActive(open);
  emit optionsOpenChanged();
}

void RadioFullscreenOverlayViewModel::toggleOptions() { setOptionsOpen(!m_optionsOpen); }

void RadioFullscreenOverlayViewModel::closeOptions() {
  setOptionsOpen(false);
  emit playFocusRequested();
}

void RadioFullscreenOverlayViewModel::closeOptionsOrExit() {
  if (m_optionsOpen) {
    setOptionsOpen(false);
  } else {
    exit();
  }
}

void RadioFullscreenOverlayViewModel::exit() {
  if (m_page) m_page->closeFullscreen();
}

void RadioFullscreenOverlayViewModel::quickNavigate(int row) {
  if (row < 0 || row >= m_quickChips.count()) return;
  const QString route = m_quickChips.rows()[static_cast<std::size_t>(row)].route.trimmed();
  std::shared_ptr<support::router::Router> router;
  // The router is fetched before `exit()`, and after it only local variables are used, so the rest
  // works even if closing the overlay destroys this object. The timer holds the router and route
  // by value for the same reason.
  if (m_container && !route.isEmpty()) router = m_container->read(frame::appRouterProvider);
  exit();
  if (route.isEmpty() || route == QLatin1String("/radio") || !router) return;
  // The next turn: the overlay is gone before the page changes under it.
  QTimer::singleShot(0, [router, route] { router->go(route.toStdString()); });
}

void RadioFullscreenOverlayViewModel::toggleFavorite() {
  const auto station = shownStation();
  if (!station || !m_page) return;
  playback::runDetached(radioQuietly(m_page->toggleFavoriteNow(*station)));
}

}  // namespace tarvio::radio
