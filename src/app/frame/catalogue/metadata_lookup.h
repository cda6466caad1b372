#pragma once

#include <utility>

#include <QCoro/QCoroTask>

#include "catalogue/metadata_service.h"
#include "catalogue/resolved_metadata.h"
#include "frame/common/service_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/session/auth_state.h"
#include "frame/settings/app_preferences_provider.h"
#include "support/state/ref.h"

namespace tarvio::frame {

// The translated plot and genre of a movie or series from its details: `resolve(service,
// accountId, language, details)` asks the metadata service. The empty result without a session
// account or on any failure (the details' own included).
template <typename DetailsProvider, typename Resolve>
QCoro::Task<catalogue::ResolvedMetadata> lookUpMetadata(support::state::Ref& ref,
                                                        const DetailsProvider& details,
                                                        Resolve resolve) {
  const auto language = ref.watch(metadataLanguageProvider);
  const auto account = accountIdOf(ref.watch(authProvider));
  ref.watch(details);
  auto service = ref.read(metadataServiceProvider);
  auto& container = ref.container();
  try {
    const auto info = co_await container.future(details);
    if (!account || !service) co_return catalogue::ResolvedMetadata::empty(language);
    co_return co_await resolve(*service, *account, language, info);
  } catch (...) {
    co_return catalogue::ResolvedMetadata::empty(language);
  }
}

}  // namespace tarvio::frame
