/*
 * Feeds the quick settings sheet and its floating button with rows, texts and visibility. Width,
 * path, preferences and sign-in changes all lead to refresh, which rebuilds the rows in the
 * current language and then emits the one signal that the changing properties share. The object
 * may exist before its services: setUp fills the rows without a container, and attach adds the
 * router and the listeners once there is one.
 */
#include "shell/settings_quick_access_view_model.h"

#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/strings/app_strings.h"

namespace tarvio::shell {

SettingsQuickAccessViewModel::SettingsQuickAccessViewModel(QObject* parent)
    : ScopedViewModel(parent) {
  setUp();
}

// The container is stored before setUp runs, so the first rows are already in the preferred
// language.
SettingsQuickAccessViewModel::SettingsQuickAccessViewModel(
    support::state::ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  setUp();
  attach();
}

void SettingsQuickAccessViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
  // Sent after attach, so that bindings reading the texts again find the container in place.
  emit changed();
}

void SettingsQuickAccessViewModel::setUp() { m_entries.setRows(entriesFor(language(), m_width)); }

void SettingsQuickAccessViewModel::attach() {
  if (!m_container) return;
  m_router = m_container->read(frame::appRouterProvider);
  // The callbacks hold this, so the subscriptions are members and end with the object.
  m_preferences = m_container->listen(frame::appPreferencesProvider,
                                      [this](const auto&, const auto&) { refresh(); });
  m_auth =
      m_container->listen(frame::authProvider, [this](const auto&, const auto&) { refresh(); });
}

SettingsQuickAccessViewModel::~SettingsQuickAccessViewModel() = default;

// The player routes match by prefix, so "/player/12" hides the button as well, while the root must
// match exactly. An empty path, the value before setPath is called, counts as visible.
bool SettingsQuickAccessViewModel::visibleOnPath(const QString& path) {
  return !(path == QLatin1String("/") || path.startsWith(QLatin1String("/player")) ||
           path.startsWith(QLatin1String("/vod-player")));
}

std::vector<SettingsQuickAccessViewModel::Entry> SettingsQuickAccessViewModel::entriesFor(
    data::AppUiLanguage language, double width) {
  const ui::AppStrings s(language);
  std::vector<Entry> entries{
      {s.settings(), "settings", "/settings"},
      {s.updates(), "system_update", "/settings?section=updates"},
  };
  // The mobile entry belongs in third place, which is why the other entries are appended
  // afterwards. A width of 719 gives 13 rows; 720 gives 12.
  if (width < kNarrowBelow)
    entries.push_back({s.mobile(), "smartphone", "/settings?section=mobile"});
  const std::vector<Entry> rest{
      {s.sectionFormatImage(), "aspect_ratio", "/settings?section=aspect"},
      {s.sectionPlayback(), "play_circle", "/settings?section=playback"},
      {s.videoSection(), "high_quality", "/settings?section=video"},
      {s.sectionLanguage(), "language", "/settings?section=language"},
      {s.sectionAppearance(), "palette", "/settings?section=appearance"},
      {s.sectionEpg(), "calendar_view_day", "/settings?section=epg"},
      {s.parentalLock(), "lock", "/settings?section=parental"},
      {s.sectionNetwork(), "wifi", "/settings?section=network"},
      {s.diagnostics(), "memory", "/diagnostics"},
      {s.dropCache(), "delete_sweep", "/settings?section=cache"},
  };
  entries.insert(entries.end(), rest.begin(), rest.end());
  return entries;
}

void SettingsQuickAccessViewModel::setWidth(double width) {
  if (width == m_width) return;
  m_width = width;
  refresh();
}

void SettingsQuickAccessViewModel::setPath(const QString& path) {
  if (path == m_path) return;
  m_path = path;
  // The rows don't depend on the path, but buttonShown and buttonKey do, and they need the signal
  // that refresh sends.
  refresh();
}

data::AppUiLanguage SettingsQuickAccessViewModel::language() const {
  return m_container ? m_container->read(frame::appPreferencesProvider).preferences.uiLanguage
                     : data::AppUiLanguage::romanian;
}

void SettingsQuickAccessViewModel::refresh() {
  // The rows are replaced before the signal, so its receivers see the new list.
  m_entries.setRows(entriesFor(language(), m_width));
  emit changed();
}

QString SettingsQuickAccessViewModel::title() const {
  return ui::AppStrings(language()).quickSettingsTitle();
}

QString SettingsQuickAccessViewModel::subtitle() const {
  return ui::AppStrings(language()).quickSettingsSubtitle();
}

QString SettingsQuickAccessViewModel::routeHeading() const {
  return ui::AppStrings(language()).routeSelector();
}

void SettingsQuickAccessViewModel::go(const QString& location) {
  // Without a router, that is before attach has run, the choice is ignored.
  if (m_router) m_router->go(location.toStdString());
}

}  // namespace tarvio::shell
