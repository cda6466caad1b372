/*
 * Declares the shared handles for reaching the settings: two DAO providers for stored rows and
 * four notifier providers that publish settings state to whoever watches. They are extern, so each
 * needs exactly one definition in a source file and its includers share that object instead of
 * getting their own.
 */
#pragma once

#include "data/local/epg_settings_dao.h"
#include "data/local/tv_settings_dao.h"
#include "frame/common/service_providers.h"
#include "frame/settings/alphabetical_sort_notifier.h"
#include "frame/settings/epg_settings_notifier.h"
#include "frame/settings/tv_settings_notifier.h"
#include "frame/settings/user_agent_settings_notifier.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

extern const ServiceProvider<data::TvSettingsDao> tvSettingsDaoProvider;
extern const ServiceProvider<data::EpgSettingsDao> epgSettingsDaoProvider;

// The signed-in account's TV settings, reloaded on every account change.
extern const support::state::StateNotifierProvider<TvSettingsNotifier> tvSettingsProvider;
extern const support::state::StateNotifierProvider<EpgSettingsNotifier> epgSettingsProvider;
extern const support::state::StateNotifierProvider<UserAgentSettingsNotifier>
    userAgentSettingsProvider;
extern const support::state::StateNotifierProvider<AlphabeticalSortNotifier>
    alphabeticalSortProvider;

}  // namespace tarvio::frame
