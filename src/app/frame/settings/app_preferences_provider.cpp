/*
 * Builds the preferences DAO over the database and the notifier over that DAO, then derives
 * narrower values from the notifier's state. Widgets and services can watch one of these instead
 * of the whole record. Until the first load has published, the derived values come from a default
 * record.
 */
#include "frame/settings/app_preferences_provider.h"

#include "frame/playback/controller_services_providers.h"
#include "support/state/shared_with.h"

namespace tarvio::frame {

using support::state::Ref;

const ServiceProvider<data::AppPreferencesDao> appPreferencesDaoProvider(
    "appPreferencesDaoProvider", [](Ref& ref) {
      auto db = ref.watch(databaseHelperProvider);
      // The DAO is built from the dereferenced database, so the owning pointer is passed along
      // with it.
      return support::state::sharedWith(std::make_unique<data::AppPreferencesDao>(*db), db);
    });

const support::state::StateNotifierProvider<AppPreferencesNotifier> appPreferencesProvider(
    "appPreferencesProvider", [](Ref& ref) {
      return std::make_unique<AppPreferencesNotifier>(ref.watch(appPreferencesDaoProvider),
                                                      ref.watch(liveChannelGroupServiceProvider));
    });

const support::state::Provider<data::OverlayTimeout> overlayTimeoutProvider(
    "overlayTimeoutProvider",
    [](Ref& ref) { return ref.watch(appPreferencesProvider).preferences.overlayTimeout; });

const support::state::Provider<data::FocusHighlight> focusHighlightProvider(
    "focusHighlightProvider",
    [](Ref& ref) { return ref.watch(appPreferencesProvider).preferences.focusHighlight; });

const support::state::Provider<NavigationMemory> navigationMemoryProvider(
    "navigationMemoryProvider", [](Ref& ref) {
      return NavigationMemory::fromPreferences(ref.watch(appPreferencesProvider).preferences);
    });

// Watches nothing, so setMetadataLanguage() changes the stored record but not this value.
const support::state::Provider<data::MetadataLanguage> metadataLanguageProvider(
    "metadataLanguageProvider", [](Ref&) { return data::MetadataLanguage::romanian; });

// Watching the state means a saved language change produces new texts without a restart.
const support::state::Provider<ui::AppStrings> appStringsProvider(
    "appStringsProvider", [](Ref& ref) {
      return ui::AppStrings(ref.watch(appPreferencesProvider).preferences.uiLanguage);
    });

}  // namespace tarvio::frame
