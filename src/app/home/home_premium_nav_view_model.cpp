/*
 * Builds the home's six destination cards, a grid of two rows of three, and says where a key
 * pressed on one of them leads. The providers for preferences, device and sport all feed refresh,
 * which copies their present values into members and emits changed(); a slot on that signal
 * rebuilds the rows of m_cards. The setters for width and backdrop use the same signal. A card's
 * index is its place in the destination table, and both the key moves and the opening of a route
 * rely on it.
 */
#include "home/home_premium_nav_view_model.h"

#include <array>

#include <QColor>

#include "data/config/cinema_shell_config.h"
#include "frame/device/device_info_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/sports/sport_home_providers.h"
#include "shell/home_nav_card_theme_data.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::home {
namespace {

using shell::HomeNavCardKind;

// The title is a pointer to a member function, not a text, so it is looked up in the current
// language each time the cards are built.
struct Destination {
  HomeNavCardKind kind;
  QString (ui::AppStrings::*title)() const;
  const char* path;
};

// The order is the grid: indices 0 to 2 are the top row and 3 to 5 the bottom one, as move()
// assumes. The size has to match kCardCount, since a shorter list would still compile and leave
// entries with a null title function.
const std::array<Destination, HomePremiumNavViewModel::kCardCount> kDestinations = {{
    {HomeNavCardKind::liveTv, &ui::AppStrings::liveTv, "/live"},
    {HomeNavCardKind::movies, &ui::AppStrings::movies, "/movies"},
    {HomeNavCardKind::series, &ui::AppStrings::series, "/series"},
    {HomeNavCardKind::radio, &ui::AppStrings::radio, "/radio"},
    {HomeNavCardKind::replayTv, &ui::AppStrings::replayTv, "/replay"},
    {HomeNavCardKind::sport, &ui::AppStrings::sport, "/sport"},
}};

}  // namespace

HomePremiumNavViewModel::HomePremiumNavViewModel(QObject* parent)
    : ScopedViewModel(parent), m_cinemaBackdrop(data::cinemaBackdropEnabled()) {
  setUp();
}

HomePremiumNavViewModel::HomePremiumNavViewModel(support::state::ProviderContainer& container,
                                                 QObject* parent)
    : ScopedViewModel(container, parent), m_cinemaBackdrop(data::cinemaBackdropEnabled()) {
  // setUp comes before attach, because attach ends in a refresh whose changed() needs the slot
  // that rebuilds the cards.
  setUp();
  attach(&container);
}

void HomePremiumNavViewModel::servicesArrived(support::state::ProviderContainer& container) {
  attach(&container);
  emit changed();
}

HomePremiumNavViewModel::~HomePremiumNavViewModel() = default;

void HomePremiumNavViewModel::setUp() {
  // Before any QML binding hears a change, the cards are up to date.
  connect(this, &HomePremiumNavViewModel::changed, this, [this] { m_cards.setRows(cards()); });
  // Fills the rows once by hand, so the cards exist before a container arrives.
  m_cards.setRows(cards());
}

void HomePremiumNavViewModel::attach(support::state::ProviderContainer* container) {
  m_container = container;
  if (!m_container) return;
  m_router = m_container->read(frame::appRouterProvider);
  // The listener ignores the values it is given; refresh reads all the providers again, so each
  // change takes the same path.
  const auto again = [this](const auto&, const auto&) { refresh(); };
  m_subscriptions.push_back(m_container->listen(frame::appPreferencesProvider, again));
  m_subscriptions.push_back(m_container->listen(frame::isFireTvDeviceProvider, again));
  m_subscriptions.push_back(m_container->listen(frame::sportHomeLivePreviewProvider, again));
  m_subscriptions.push_back(m_container->listen(frame::sportHomeWorldCupLiveProvider, again));
  // Loads the present values now rather than at the first change.
  refresh();
}

void HomePremiumNavViewModel::refresh() {
  if (!m_container) return;
  m_strings =
      ui::AppStrings(m_container->read(frame::appPreferencesProvider).preferences.uiLanguage);
  const auto fireTv = m_container->read(frame::isFireTvDeviceProvider);
  // While the device is still unknown, it counts as not being a Fire TV.
  m_fireTv = fireTv.hasValue() && *fireTv.value();
  // A count or a preview still loading counts as none.
  const auto preview = m_container->read(frame::sportHomeLivePreviewProvider);
  // The loaded value is itself an optional, so "not loaded" and "loaded, but no preview" both end
  // as nullopt.
  m_preview = preview.hasValue() ? *preview.value() : std::nullopt;
  const auto worldCup = m_container->read(frame::sportHomeWorldCupLiveProvider);
  m_worldCupLive = worldCup.hasValue() ? *worldCup.value() : 0;
  emit changed();
}

void HomePremiumNavViewModel::setWidth(double width) {
  // An exact comparison is enough here, as it only stops the same width from being announced
  // twice.
  if (width == m_width) return;
  m_width = width;
  emit changed();
}

void HomePremiumNavViewModel::setCinemaBackdrop(bool on) {
  if (on == m_cinemaBackdrop) return;
  m_cinemaBackdrop = on;
  emit changed();
}

QString HomePremiumNavViewModel::headerTitle() const { return m_strings.home().toUpper(); }

QString HomePremiumNavViewModel::sportSubtitle() const {
  return sportSubtitleFor(m_strings, m_preview, m_worldCupLive);
}

QString HomePremiumNavViewModel::sportSubtitleFor(
    const ui::AppStrings& strings, const std::optional<frame::SportHomeLivePreview>& preview,
    int worldCupLive) {
  // A preview wins over the count: with a preview and three live matches, the preview's line is
  // shown.
  if (preview) {
    return strings.sportHomeLiveOnTv(preview->awayTeam, preview->channelName, preview->homeTeam,
                                     preview->minuteLabel);
  }
  // One match has its own wording, a higher count is put into the text, and zero leaves the
  // subtitle empty.
  if (worldCupLive == 1) return strings.sportHomeWorldCupLive();
  if (worldCupLive > 1) return strings.sportHomeWorldCupLiveCount(worldCupLive);
  return {};
}

std::vector<HomePremiumNavCardEntry> HomePremiumNavViewModel::cards() const {
  std::vector<HomePremiumNavCardEntry> out;
  for (std::size_t i = 0; i < kDestinations.size(); ++i) {
    const Destination& d = kDestinations[i];
    const auto& theme = shell::HomeNavCardThemeData::forKind(d.kind);
    out.push_back({.kind = static_cast<int>(d.kind),
                   .title = (m_strings.*d.title)(),
                   .path = QString::fromLatin1(d.path),
                   .icon = QString::fromLatin1(theme.icon),
                   .accent = theme.accent,
                   .gradientStart = theme.gradient[0],
                   .gradientMiddle = theme.gradient[1],
                   .gradientEnd = theme.gradient[2],
                   .subtitle = d.kind == HomeNavCardKind::sport ? sportSubtitle() : QString()});
  }
  return out;
}

int HomePremiumNavViewModel::move(int index, ui::TvKey key) {
  if (index < 0 || index >= kCardCount) return kIgnored;
  const bool top = index < 3;
  // Index 4 is the middle of the bottom row: right gives 5, left 3, up 1, and down leaves the grid
  // with kFirstLane.
  const int column = index % 3;
  switch (key) {
    case ui::TvKey::arrowRight:
      // The edges differ: right of the last column stays put, while left of the first one gives
      // kRail.
      return column < 2 ? index + 1 : kStay;
    case ui::TvKey::arrowLeft:
      return column > 0 ? index - 1 : kRail;
    case ui::TvKey::arrowDown:
      return top ? index + 3 : kFirstLane;
    case ui::TvKey::arrowUp:
      return top ? kStay : index - 3;
    default:
      return kIgnored;
  }
}

int HomePremiumNavViewModel::keyTarget(int index, int qtKey, int modifiers, bool autoRepeat) const {
  // Repeats of a held key are ignored, so each press moves by one card at most.
  if (!tvNav() || autoRepeat) return kIgnored;
  const auto key = ui::tvKeyOf(qtKey, Qt::KeyboardModifiers(modifiers));
  return key ? move(index, *key) : kIgnored;
}

void HomePremiumNavViewModel::open(int index) {
  // The range is checked before the cast below, which would turn -1 into a huge index. Until
  // attach has read the router, opening does nothing.
  if (index < 0 || index >= kCardCount || !m_router) return;
  m_router->go(kDestinations[static_cast<std::size_t>(index)].path);
}

}  // namespace tarvio::home
