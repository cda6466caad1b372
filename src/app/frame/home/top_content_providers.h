#pragma once

#include "catalogue/top_content_api_client.h"
#include "data/local/top_content_cache_store.h"
#include "frame/common/service_providers.h"
#include "frame/home/top_content_home_notifier.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

// A client over the operator settings of this run (tests put one over the loopback panel).
extern const ServiceProvider<catalogue::TopContentApiClient> topContentApiClientProvider;
// The per-account answer files in the application-support folder (tests: a temporary one).
extern const ServiceProvider<data::TopContentCacheStore> topContentCacheStoreProvider;
// The home's top movies, series and channels; kept alive, empty at first. It follows the
// session by itself: an account change empties it and loads the new account's rows.
extern const support::state::StateNotifierProvider<TopContentHomeNotifier> topContentHomeProvider;

}  // namespace tarvio::frame
