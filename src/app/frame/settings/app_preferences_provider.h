#pragma once

#include "data/local/app_preferences_dao.h"
#include "data/options/focus_highlight.h"
#include "data/options/metadata_language.h"
#include "data/options/overlay_timeout.h"
#include "frame/catalogue/navigation_memory.h"
#include "frame/common/service_providers.h"
#include "frame/settings/app_preferences_notifier.h"
#include "support/state/provider.h"
#include "support/state/state_notifier_provider.h"
#include "ui/strings/app_strings.h"

namespace tarvio::frame {

extern const ServiceProvider<data::AppPreferencesDao> appPreferencesDaoProvider;
// The device's preferences, loaded at creation and saved on every change.
extern const support::state::StateNotifierProvider<AppPreferencesNotifier> appPreferencesProvider;

extern const support::state::Provider<data::OverlayTimeout> overlayTimeoutProvider;
extern const support::state::Provider<data::FocusHighlight> focusHighlightProvider;
extern const support::state::Provider<NavigationMemory> navigationMemoryProvider;
// Metadata is looked up in Romanian whatever the stored choice says.
extern const support::state::Provider<data::MetadataLanguage> metadataLanguageProvider;
// The interface texts in the chosen UI language.
extern const support::state::Provider<ui::AppStrings> appStringsProvider;

}  // namespace tarvio::frame
