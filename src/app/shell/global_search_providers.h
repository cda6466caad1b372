#pragma once

#include "shell/global_search_notifier.h"
#include "support/state/provider.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::shell {

// What global search looks in: the signed-in account's live, movie and series repositories (each
// none without a session), read at the time of each search.
extern const support::state::Provider<GlobalSearchNotifier::Sources> globalSearchSourcesProvider;
// The last results live as long as the container; cleared when the session changes.
extern const support::state::StateNotifierProvider<GlobalSearchNotifier> globalSearchProvider;

}  // namespace tarvio::shell
