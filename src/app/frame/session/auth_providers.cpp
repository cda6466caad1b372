/*
 * Builds the session repository from shared services and the session notifier on top of it. Both
 * use watch for their dependencies, and the notifier reaches the panel only through the
 * repository.
 */
#include "frame/session/auth_providers.h"

#include "frame/playback/controller_services_providers.h"
#include "frame/startup/performance_tracker_marks.h"
#include "support/state/shared_with.h"

namespace tarvio::frame {

using support::state::Ref;

const ServiceProvider<panel::AuthRepository> authRepositoryProvider(
    "authRepositoryProvider", [](Ref& ref) {
      auto api = ref.watch(xtreamApiProvider);
      auto accounts = ref.watch(accountDaoProvider);
      auto credentials = ref.watch(secureCredentialStoreProvider);
      auto tracker = ref.watch(performanceTrackerProvider);
      auto marks = std::make_shared<PerformanceTrackerMarks>(*tracker);
      // The repository is built from references and a raw marks pointer, so it owns none of them.
      // The shared pointers go along in sharedWith for that reason; marks is created here and has
      // no other owner, so without this it would be destroyed when the function returns.
      auto repository = std::make_unique<panel::AuthRepository>(
          *api, *accounts, *credentials, support::Clock::system(), marks.get());
      return support::state::sharedWith(std::move(repository), api, accounts, credentials, marks,
                                        tracker);
    });

const support::state::StateNotifierProvider<AuthNotifier> authProvider(
    "authProvider", [](Ref& ref) {
      return std::make_unique<AuthNotifier>(ref.watch(authRepositoryProvider),
                                            ref.watch(iptvRoutesCacheDaoProvider));
    });

}  // namespace tarvio::frame
