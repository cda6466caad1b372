/*
 * Builds the movie repository from the account's access, the sort switch, the client profiles, the
 * clock and the database. Watching these inputs ties the repository to them.
 */
#include "frame/vod_providers.h"

#include "frame/catalogue_access.h"
#include "frame/service_providers.h"
#include "frame/settings_providers.h"
#include "frame/startup_providers.h"
#include "support/state/shared_with.h"

namespace tarvio::frame {

using catalogue::VodRepository;
using support::state::Ref;

const support::state::Provider<std::shared_ptr<VodRepository>> vodRepositoryProvider(
    "vodRepositoryProvider", [](Ref& ref) -> std::shared_ptr<VodRepository> {
      const auto access = CatalogueAccess::watch(ref);
      const bool sortByName = ref.watch(alphabeticalSortProvider).enabled;
      const auto profiles = ref.watch(catalogueClientProfilesProvider);
      const auto* clock = ref.watch(clockProvider);
      auto database = ref.watch(databaseHelperProvider);
      // Checked only after every input has been watched, so the dependencies are the same with and
      // without a session.
      if (!access) return nullptr;
      // The repository receives the database as a plain reference, so its shared owner is passed
      // along too.
      return support::state::sharedWith(
          std::make_unique<VodRepository>(access->accountId, access->credentials, access->urls(),
                                          sortByName, *database, profiles, *clock),
          database);
    });

}  // namespace tarvio::frame
