#pragma once

#include "shell/global_search_notifier.h"
#include "support/state/provider.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::shell {

// What global search looks in. Until the catalogue providers publish the account's repositories
// it has no sources, so every section is empty.
extern const support::state::Provider<GlobalSearchNotifier::Sources> globalSearchSourcesProvider;
// The last results live as long as the container; cleared when the session changes.
extern const support::state::StateNotifierProvider<GlobalSearchNotifier> globalSearchProvider;

}  // namespace tarvio::shell
