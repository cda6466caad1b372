/*
 * Backs the settings page: it mirrors preferences, the parental switch and the guide's loading
 * flag, builds the section chips from the router's location, and passes changes and maintenance
 * jobs on to the services. attach() reads the sources and registers the listeners that keep the
 * copies fresh. Preference changes go to the notifier and come back through its listener, so the
 * setters leave m_preferences alone. Work that has to wait runs in static coroutines holding a
 * QPointer, because the page can be destroyed before they resume.
 */
#include "settings/settings_view_model.h"

#include <memory>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>

#include "catalogue/metadata_service.h"
#include "data/app_version.h"
#include "data/options/app_theme_id.h"
#include "data/options/app_theme_mode.h"
#include "data/options/focus_highlight.h"
#include "data/options/live_list_mode.h"
#include "data/options/metadata_language.h"
#include "data/options/overlay_timeout.h"
#include "data/options/playback_options.h"
#include "data/options/vod_category_browse_layout.h"
#include "frame/catalogue/frame_catalogue_reload_host.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/service_providers.h"
#include "frame/guide/channel_epg_notifier.h"
#include "frame/guide/epg_providers.h"
#include "frame/parental/parental_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/window/app_exit_question.h"
#include "settings/settings_sections.h"
#include "settings/stored_option_texts.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "ui/controls/snack_messages.h"
#include "ui/strings/app_strings.h"

namespace tarvio::settings {

namespace {

constexpr std::chrono::milliseconds kSnackShown{2000};
// The jobs that maintain() can run. It handles kDownloadGuide in its default branch, so a value
// added here needs a case of its own or it would download the guide.
enum Maintenance { kDropCache, kReloadLists, kClearGuideCache, kDownloadGuide };

// The array order is the order in which the row offers the values.
constexpr data::DpadChannelMode kDpadModes[] = {data::DpadChannelMode::vertical,
                                                data::DpadChannelMode::horizontal,
                                                data::DpadChannelMode::both};
constexpr data::PlayerQuickListOkMode kQuickListOkModes[] = {
    data::PlayerQuickListOkMode::previewThenFullscreen,
    data::PlayerQuickListOkMode::directFullscreen};

// The fixed labels of the choice rows, by stored text; the live list's come from the strings.
struct Label {
  const char* field;
  const char* value;
  const char* label;
};
// Searched by field and value together, since "auto" or "light" alone would not say which row is
// meant. A pair missing here is shown as its stored text. The labels hold non-ASCII letters and
// are decoded as UTF-8 in labelOf().
constexpr Label kLabels[] = {
    {"metadataLanguage", "ro", "Română"},
    {"metadataLanguage", "en", "Engleză"},
    {"metadataLanguage", "auto", "Auto"},
    {"overlayTimeout", "3", "3 sec"},
    {"overlayTimeout", "5", "5 sec"},
    {"overlayTimeout", "10", "10 sec"},
    {"overlayTimeout", "never", "Never"},
    {"themeMode", "light", "Light"},
    {"themeMode", "dark", "Dark"},
    {"themeMode", "system", "System"},
    {"appTheme", "dark_premium", "Dark Premium"},
    {"appTheme", "dark_blue", "Dark Blue"},
    {"appTheme", "dark_purple", "Dark Purple"},
    {"appTheme", "light_premium", "Light Premium"},
    {"appTheme", "light_blue", "Light Blue"},
    {"appTheme", "amoled", "AMOLED Black"},
    {"focusHighlight", "normal", "Normal"},
    {"focusHighlight", "strong", "Strong"},
    {"focusHighlight", "extra_strong", "Extra Strong"},
    {"dpadChannelMode", "vertical", "Vertical"},
    {"dpadChannelMode", "horizontal", "Horizontal"},
    {"dpadChannelMode", "both", "Both"},
    {"playerQuickListOkMode", "preview_then_fullscreen", "Preview, apoi fullscreen (OK×2)"},
    {"playerQuickListOkMode", "direct_fullscreen", "Fullscreen direct (OK)"},
    {"mobileVodBrowseLayout", "grid", "Grilă"},
    {"mobileVodBrowseLayout", "list", "Listă"},
};

// Empty for a text that names no value of E, which is how change() ignores bad input.
template <class E>
std::optional<E> parsed(const QString& value) {
  return data::parseStored<E>(value.toStdString());
}

}  // namespace

SettingsViewModel::SettingsViewModel(QObject* parent) : ScopedViewModel(parent) {}

SettingsViewModel::SettingsViewModel(support::state::ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

SettingsViewModel::~SettingsViewModel() {
  // The router's listener captures this and is known only by its id, so it has to be removed by
  // hand; otherwise a later navigation would call into a destroyed object. An id of 0 counts as
  // none registered.
  if (m_router && m_routerListener != 0) m_router->removeListener(m_routerListener);
}

void SettingsViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

void SettingsViewModel::attach() {
  m_router = m_container->read(frame::appRouterProvider);
  // Called on navigation. readSection() itself decides whether the change concerns this page.
  m_routerListener = m_router->addListener([this] { readSection(); });
  m_preferences = m_container->read(frame::appPreferencesProvider);
  m_preferencesWatch = m_container->listen(
      frame::appPreferencesProvider, [this](const auto&, const frame::AppPreferencesState& next) {
        m_preferences = next;
        emit changed();
      });
  m_parentalActive = m_container->read(frame::parentalConfigProvider).config.enabled;
  m_parentalWatch =
      m_container->listen(frame::parentalConfigProvider, [this](const auto&, const auto& next) {
        m_parentalActive = next.config.enabled;
        emit changed();
      });
  // The chips hold finished label texts, so new strings require building them again. changed()
  // makes QML read the other texts once more.
  m_stringsWatch = m_container->listen(frame::appStringsProvider, [this](const auto&, const auto&) {
    buildChips();
    emit changed();
  });
  m_guideLoading = m_container->read(frame::channelEpgProvider).isLoading;
  m_guideWatch =
      m_container->listen(frame::channelEpgProvider, [this](const auto&, const auto& next) {
        // Only a flip of the loading flag is passed on. Other changes of the guide state would
        // make QML evaluate its bindings again for nothing this page shows.
        if (next.isLoading == m_guideLoading) return;
        m_guideLoading = next.isLoading;
        emit changed();
      });
  // Read before the chips are built, because the chip of m_section is the marked one.
  // readSection() builds chips only when the section differs, so a location without a section
  // still needs the call below.
  readSection();
  buildChips();
  emit changed();
}

void SettingsViewModel::setNarrow(bool narrow) {
  if (m_narrow == narrow) return;
  m_narrow = narrow;
  // Both the set of chips and their labels depend on the width, so the rows are made anew before
  // QML is told.
  buildChips();
  emit narrowChanged();
}

void SettingsViewModel::readSection() {
  // Emptiness is tested before top() is asked for. While another page lies on top, the last
  // section is kept, so the settings page behind it does not jump.
  if (!m_router || m_router->pages().empty() || m_router->top().name != "settings") return;
  const auto section = frame::AppRoutes::settingsSection(m_router->top());
  // A location without a section gives the empty string, which m_section treats as a value like
  // the others.
  const QString next = QString::fromStdString(section.value_or(std::string()));
  if (next == m_section) return;
  m_section = next;
  // m_section has to be set already, as buildChips() compares each id with it.
  buildChips();
  emit sectionChanged();
}

void SettingsViewModel::buildChips() {
  // The width can be set before the services arrive; default strings stand in until attach()
  // builds the chips again.
  const ui::AppStrings strings =
      m_container ? m_container->read(frame::appStringsProvider) : ui::AppStrings();
  std::vector<SettingsChip> chips;
  for (const QString& id : SettingsSections::chipIds(m_narrow)) {
    // When no id equals m_section, no chip is marked.
    chips.push_back({id, SettingsSections::chipLabel(id, m_narrow, strings), id == m_section});
  }
  m_chips.setRows(std::move(chips));
}

QString SettingsViewModel::liveListMode() const {
  return storedOptionText(m_preferences.preferences.liveListMode);
}
QString SettingsViewModel::metadataLanguage() const {
  return storedOptionText(m_preferences.preferences.metadataLanguage);
}
QString SettingsViewModel::overlayTimeout() const {
  return storedOptionText(m_preferences.preferences.overlayTimeout);
}
QString SettingsViewModel::themeMode() const {
  return storedOptionText(m_preferences.preferences.themeMode);
}
QString SettingsViewModel::appTheme() const {
  return storedOptionText(m_preferences.preferences.appTheme);
}
QString SettingsViewModel::focusHighlight() const {
  return storedOptionText(m_preferences.preferences.focusHighlight);
}
QString SettingsViewModel::dpadChannelMode() const {
  return storedOptionText(m_preferences.preferences.dpadChannelMode);
}
QString SettingsViewModel::playerQuickListOkMode() const {
  return storedOptionText(m_preferences.preferences.playerQuickListOkMode);
}
QString SettingsViewModel::mobileVodBrowseLayout() const {
  return storedOptionText(m_preferences.preferences.mobileVodBrowseLayout);
}

// Joins two labels: the stored texts "dark" and "amoled" give "Dark · AMOLED Black".
QString SettingsViewModel::themeSubtitle() const {
  return labelOf(QStringLiteral("themeMode"), themeMode()) + QStringLiteral(" · ") +
         labelOf(QStringLiteral("appTheme"), appTheme());
}

QString SettingsViewModel::aboutSubtitle() {
  // Built from pointer and length, so the version text does not have to end in a null character.
  return QStringLiteral("Tarvio Pro ") +
         QString::fromUtf8(data::kAppVersion.data(),
                           static_cast<qsizetype>(data::kAppVersion.size())) +
         QStringLiteral(" — HOTFIX Live TV stabilitate");
}

// The field names are repeated in labelOf() with its table and in change(). A new choice row needs
// its name in all of these places, or it offers values that are shown raw or not stored.
QStringList SettingsViewModel::valuesOf(const QString& field) {
  if (field == QLatin1String("liveListMode")) return storedOptionTexts(data::kLiveListModes);
  if (field == QLatin1String("metadataLanguage")) {
    return storedOptionTexts(data::kMetadataLanguages);
  }
  if (field == QLatin1String("overlayTimeout")) return storedOptionTexts(data::kOverlayTimeouts);
  if (field == QLatin1String("themeMode")) return storedOptionTexts(data::kAppThemeModes);
  if (field == QLatin1String("appTheme")) return storedOptionTexts(data::kAppThemeIds);
  if (field == QLatin1String("focusHighlight")) return storedOptionTexts(data::kFocusHighlights);
  if (field == QLatin1String("dpadChannelMode")) return storedOptionTexts(kDpadModes);
  if (field == QLatin1String("playerQuickListOkMode")) return storedOptionTexts(kQuickListOkModes);
  if (field == QLatin1String("mobileVodBrowseLayout")) {
    return storedOptionTexts(data::kVodCategoryBrowseLayouts);
  }
  return {};
}

QString SettingsViewModel::labelOf(const QString& field, const QString& value) const {
  // These labels come from the app strings and so follow the app's language, unlike the fixed
  // table. Any value other than "normal" gets the compact label.
  if (field == QLatin1String("liveListMode")) {
    const ui::AppStrings strings =
        m_container ? m_container->read(frame::appStringsProvider) : ui::AppStrings();
    return value == QLatin1String("normal") ? strings.liveListModeNormal()
                                            : strings.liveListModeCompact();
  }
  for (const Label& l : kLabels) {
    if (field == QLatin1String(l.field) && value == QLatin1String(l.value)) {
      return QString::fromUtf8(l.label);
    }
  }
  // Reached by an unknown field or value; the text itself is then the label.
  return value;
}

void SettingsViewModel::change(const QString& field, const QString& value) {
  // Nothing is stored while the preferences are loading or before the services have arrived.
  if (!m_container || loading()) return;
  auto& notifier = m_container->notifier(frame::appPreferencesProvider);
  if (field == QLatin1String("liveListMode")) {
    // Parsed first, so an unknown text changes nothing. The other branches keep the same rule.
    if (const auto v = parsed<data::LiveListMode>(value)) notifier.setLiveListMode(*v);
  } else if (field == QLatin1String("metadataLanguage")) {
    // Goes through a step of its own, as the metadata cache and the open pages have to follow the
    // stored language.
    changeMetadataLanguage(Self(this), value);
  } else if (field == QLatin1String("overlayTimeout")) {
    if (const auto v = parsed<data::OverlayTimeout>(value)) notifier.setOverlayTimeout(*v);
  } else if (field == QLatin1String("themeMode")) {
    if (const auto v = parsed<data::AppThemeMode>(value)) notifier.setAppThemeMode(*v);
  } else if (field == QLatin1String("appTheme")) {
    if (const auto v = parsed<data::AppThemeId>(value)) notifier.setAppTheme(*v);
  } else if (field == QLatin1String("focusHighlight")) {
    if (const auto v = parsed<data::FocusHighlight>(value)) notifier.setFocusHighlight(*v);
  } else if (field == QLatin1String("dpadChannelMode")) {
    if (const auto v = parsed<data::DpadChannelMode>(value)) notifier.setDpadChannelMode(*v);
  } else if (field == QLatin1String("playerQuickListOkMode")) {
    if (const auto v = parsed<data::PlayerQuickListOkMode>(value)) {
      notifier.setPlayerQuickListOkMode(*v);
    }
  } else if (field == QLatin1String("mobileVodBrowseLayout")) {
    if (const auto v = parsed<data::VodCategoryBrowseLayout>(value)) {
      notifier.setMobileVodBrowseLayout(*v);
    }
  }
}

void SettingsViewModel::setSwitch(const QString& field, bool on) {
  // The same guard as in change(). A field matching none of the names below is ignored.
  if (!m_container || loading()) return;
  auto& notifier = m_container->notifier(frame::appPreferencesProvider);
  if (field == QLatin1String("confirmExit")) {
    notifier.setConfirmExit(on);
  } else if (field == QLatin1String("touchGestures")) {
    notifier.setTouchGestures(on);
  } else if (field == QLatin1String("fastScroll")) {
    notifier.setFastScroll(on);
  }
}

void SettingsViewModel::resetSkipExitConfirm() {
  if (!m_container || loading()) return;
  m_container->notifier(frame::appPreferencesProvider).setSkipExitConfirm(false);
}

// The language is stored first; then the signed-in account's metadata cache goes, and open
// detail pages fetch their metadata again.
QCoro::Task<void> SettingsViewModel::changeMetadataLanguage(Self self, QString value) {
  // Parsed before the first await: an unknown text ends the step with nothing stored and no cache
  // dropped.
  const auto language = parsed<data::MetadataLanguage>(value);
  if (!language) co_return;
  // Kept outside self, which may be null after an await, and captured by the two lambdas at the
  // end.
  support::state::ProviderContainer* c = self->m_container;
  co_await c->notifier(frame::appPreferencesProvider).setMetadataLanguage(*language);
  if (!self) co_return;
  const auto& auth = c->read(frame::authProvider);
  // Without a session there is no account cache to drop, but the loaded metadata below is still
  // invalidated.
  if (auth.session) {
    auto service = c->read(frame::metadataServiceProvider);
    // Copied, because auth refers to the provider's state, which may change while the step waits.
    const std::int64_t accountId = auth.session->account.id;
    co_await service->invalidateAccountCache(accountId);
    if (!self) co_return;
  }
  // Done after the cache has gone: a page fetching again any earlier could still be served entries
  // in the previous language.
  frame::vodMetadataProvider.forEachMember([c](const auto& member) { c->invalidate(member); });
  frame::seriesMetadataProvider.forEachMember([c](const auto& member) { c->invalidate(member); });
}

bool SettingsViewModel::locationHasSection(const QString& section) const {
  if (!m_router) return false;
  const QString location = QString::fromStdString(m_router->location());
  const QString part = QStringLiteral("section=") + section;
  return location.endsWith(QStringLiteral("?") + part) || location.contains(part);
}

void SettingsViewModel::requestSection(const QString& section) {
  // Only the location is changed here. The router's listener brings the new section back through
  // readSection(), which then moves the mark on the chips.
  if (m_router) m_router->go("/settings?section=" + section.toStdString());
}

void SettingsViewModel::open(const QString& location) {
  if (m_router) m_router->push(location.toStdString());
}

void SettingsViewModel::openParental() {
  if (m_container) parentalEntry(Self(this));
}

QCoro::Task<void> SettingsViewModel::parentalEntry(Self self) {
  // The wait lasts as long as the PIN question, so the page may be gone by the end; self is tested
  // before the signal is emitted. The page behind the PIN is not opened here but left to the
  // receiver of the signal.
  const bool allowed =
      co_await frame::requestSettingsPin(*self->m_container, frame::GateCaller(self.data()));
  if (!self || !allowed) co_return;
  emit self->parentalPageRequested();
}

// Changed adult filters reach the lists: each category list loads again (from its cache when
// it has one), on its own.
void SettingsViewModel::parentalClosed() {
  if (!m_container) return;
  m_container->notifier(frame::liveCategoriesProvider).load();
  m_container->notifier(frame::vodCategoriesProvider).load();
  m_container->notifier(frame::seriesCategoriesProvider).load();
}

void SettingsViewModel::dropCache() {
  if (m_container) maintain(Self(this), kDropCache);
}
void SettingsViewModel::reloadLists() {
  if (m_container) maintain(Self(this), kReloadLists);
}
void SettingsViewModel::clearGuideCache() {
  if (m_container) maintain(Self(this), kClearGuideCache);
}
void SettingsViewModel::downloadGuide() {
  if (m_container) maintain(Self(this), kDownloadGuide);
}

// Runs one job to its end and then shows its message. Leaving the page does not stop the job,
// since after the start only the container is used; it merely keeps the message from being shown.
QCoro::Task<void> SettingsViewModel::maintain(Self self, int action) {
  support::state::ProviderContainer* c = self->m_container;
  // Copied before the job, so the message is in the language that was set when the job began.
  const ui::AppStrings strings = c->read(frame::appStringsProvider);
  QString message;
  switch (action) {
    case kDropCache:
      co_await frame::dropAppCache(*c);
      message = strings.cacheClearedReloading();
      break;
    case kReloadLists:
      co_await frame::reloadAllCatalogLists(*c);
      message = strings.reloadLists();
      break;
    case kClearGuideCache: {
      // Held in a local so the callable stays alive while its task is awaited. It may be empty,
      // and calling an empty std::function would throw.
      const frame::ClearEpgCache clear = c->read(frame::clearEpgCacheProvider);
      if (clear) co_await clear();
      message = strings.epgCacheCleared();
      break;
    }
    // Stands for kDownloadGuide. The message is the text the notifier returns, not one of the app
    // strings.
    default: {
      const std::string text =
          co_await c->notifier(frame::channelEpgProvider).forceDownloadAllDeviceEpg();
      message = QString::fromStdString(text);
      break;
    }
  }
  // The snack call needs nothing from the page; self only tells whether the page is still there.
  if (self) ui::SnackMessages::show(message, kSnackShown);
}

void SettingsViewModel::exitApp(QQuickItem* context) {
  if (!m_container) return;
  // The question outlives this call; it holds only the window's item.
  auto question = std::make_shared<frame::AppExitQuestion>(*m_container, nullptr);
  // The lambda captures nothing on purpose: captures live in the closure, which is destroyed at
  // the end of this statement, while parameters are copied into the coroutine's frame. The shared
  // pointer in that frame keeps the question alive until it has been answered.
  [](std::shared_ptr<frame::AppExitQuestion> kept, QQuickItem* item) -> QCoro::Task<void> {
    co_await kept->requestAppExit(item);
  }(question, context);
}

}  // namespace tarvio::settings
