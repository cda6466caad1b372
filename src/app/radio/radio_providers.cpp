/*
 * Wires the radio feature into the provider container, where each builder makes its object from
 * what it watches there. The session and the directory options feed the browse repository, the
 * session alone feeds the stream addresses, and the controller services feed the player. The
 * browse notifier and the stop action keep only a pointer to the container and look their target
 * up at each call, so they work on the object in force at that moment.
 */
#include "radio/radio_providers.h"

#include <QCoro/QCoroTask>

#include <QStandardPaths>

#include "frame/common/service_providers.h"
#include "frame/playback/controller_services_providers.h"
#include "frame/playback/shell_stop_slots.h"
#include "frame/session/auth_providers.h"
#include "playback/controllers/controller_steps.h"
#include "support/coro/holding.h"

namespace tarvio::radio {

using support::state::Ref;

const support::state::Provider<RadioBrowserApiClient::Options> radioDirectoryOptionsProvider(
    "radioDirectoryOptionsProvider", [](Ref&) {
      return RadioBrowserApiClient::optionsFromOperatorSettings(
          QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    });

const support::state::Provider<std::shared_ptr<RadioBrowserRepository>>
    radioBrowserRepositoryProvider("radioBrowserRepositoryProvider", [](Ref& ref) {
      const auto auth = ref.watch(frame::authProvider);
      auto database = ref.watch(frame::databaseHelperProvider);
      auto options = ref.watch(radioDirectoryOptionsProvider);
      return std::make_shared<RadioBrowserRepository>(frame::accountIdOf(auth).value_or(0),
                                                      std::move(database), std::move(options));
    });

const support::state::Provider<std::shared_ptr<RadioRepository>> radioRepositoryProvider(
    "radioRepositoryProvider", [](Ref& ref) -> std::shared_ptr<RadioRepository> {
      const auto auth = ref.watch(frame::authProvider);
      // The session is dereferenced just below, so the signed-out case leaves first; a reader gets
      // a null pointer and has to test for it.
      if (!auth.session) return nullptr;
      const auto& session = *auth.session;
      return std::make_shared<RadioRepository>(data::PlaybackUrls(session.account.serverUrl,
                                                                  session.auth.userInfo.username,
                                                                  session.auth.userInfo.password));
    });

const support::state::StateNotifierProvider<RadioBrowserUiNotifier> radioBrowserUiProvider(
    "radioBrowserUiProvider", [](Ref& ref) {
      // The fetch lambda runs after this builder has returned, so it captures the container and
      // not ref. Reading the repository instead of watching it lets the session change without the
      // browse state being rebuilt.
      auto* container = &ref.container();
      return std::make_unique<RadioBrowserUiNotifier>(
          [container] { return container->read(radioBrowserRepositoryProvider); });
    });

const support::state::Provider<std::shared_ptr<RadioPlaybackNotifier>> radioPlaybackProvider(
    "radioPlaybackProvider", [](Ref& ref) {
      ref.keepAlive();
      RadioPlaybackOptions options;
      options.runtime.services = ref.watch(frame::controllerServicesProvider);
      auto notifier = std::make_shared<RadioPlaybackNotifier>(std::move(options));
      // The lambda's shared pointer keeps the notifier until disposal, and holding carries it
      // through a stop that nobody awaits.
      ref.onDispose([notifier] {
        // The player and its levels go once the stop has finished.
        playback::runDetached(support::holding(notifier, notifier->stop()));
      });
      return notifier;
    });

const support::state::Provider<QString> radioVisualizerFolderProvider(
    "radioVisualizerFolderProvider",
    [](Ref&) { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); });

const support::state::Provider<std::shared_ptr<RadioVisualizerController>>
    radioVisualizerControllerProvider("radioVisualizerControllerProvider", [](Ref& ref) {
      ref.keepAlive();
      auto controller = std::make_shared<RadioVisualizerController>(
          RadioVisualizerPrefs(ref.watch(radioVisualizerFolderProvider)));
      // The load is not awaited, so a reader may get the controller before its file has been read;
      // holding keeps it alive until the load ends.
      playback::runDetached(support::holding(controller, controller->load()));
      return controller;
    });

support::state::ProviderOverride radioStopActionOverride() {
  return frame::radioStopActionProvider.overrideWith([](Ref& ref) {
    auto* container = &ref.container();
    return frame::StopAction([container]() -> QCoro::Task<void> {
      // Looked up when the action runs, not when the override is made. The local pointer and
      // holding keep the player through the await.
      const auto radio = container->read(radioPlaybackProvider);
      co_await support::holding(radio, radio->stop());
    });
  });
}

}  // namespace tarvio::radio
