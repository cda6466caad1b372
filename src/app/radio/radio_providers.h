#pragma once

#include <memory>

#include "radio/directory/radio_browser_api_client.h"
#include "radio/playback/radio_playback_notifier.h"
#include "radio/radio_browser_repository.h"
#include "radio/radio_browser_ui_notifier.h"
#include "radio/radio_repository.h"
#include "radio/visualizer/radio_visualizer_controller.h"
#include "support/state/provider.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::radio {

// The directory client's mirrors and the folder of its preferred-mirror file (the operator's
// settings and the per-user application data folder; tests put loopback mirrors there).
extern const support::state::Provider<RadioBrowserApiClient::Options> radioDirectoryOptionsProvider;
// The repository of the signed-in account (account 0 without one), made anew on every change of
// the session, so its mirror memory starts empty.
extern const support::state::Provider<std::shared_ptr<RadioBrowserRepository>>
    radioBrowserRepositoryProvider;
// The signed-in account's stream addresses; none while signed out.
extern const support::state::Provider<std::shared_ptr<RadioRepository>> radioRepositoryProvider;
// The radio browse state, for the life of the container.
extern const support::state::StateNotifierProvider<RadioBrowserUiNotifier> radioBrowserUiProvider;
// The one radio player, for the life of the container; its disposal stops the station first.
extern const support::state::Provider<std::shared_ptr<RadioPlaybackNotifier>> radioPlaybackProvider;
// The folder of the visualizer preference files (the per-user application data folder).
extern const support::state::Provider<QString> radioVisualizerFolderProvider;
// The visualizer choice, for the life of the container; its file is read when first needed.
extern const support::state::Provider<std::shared_ptr<RadioVisualizerController>>
    radioVisualizerControllerProvider;
// Fills the shell's radio stop slot with the radio player's stop (the program's container gets
// it from the application library).
support::state::ProviderOverride radioStopActionOverride();

}  // namespace tarvio::radio
