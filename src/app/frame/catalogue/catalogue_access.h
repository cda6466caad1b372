#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/playback_urls.h"
#include "frame/session/auth_state.h"
#include "panel/http_client_factory.h"
#include "panel/xtream_credentials.h"
#include "support/state/provider.h"
#include "support/state/ref.h"

namespace tarvio::frame {

// What a per-account repository is built from: the session's account and the panel credentials
// over the base address the backends chose. Shared by the live, movie, series and guide
// repository providers.
struct CatalogueAccess {
  std::int64_t accountId = 0;
  panel::XtreamCredentials credentials;

  data::PlaybackUrls urls() const;
  // The texts a log line or a shown error must never hold.
  std::vector<std::string> secrets() const;

  // None without a session; the account's own server without a base address.
  static std::optional<CatalogueAccess> of(const AuthState& auth,
                                           std::optional<std::string> baseUrl);
  // Watches the session and the base address.
  static std::optional<CatalogueAccess> watch(support::state::Ref& ref);
};

// The time-outs of the repositories' own panel clients (tests shorten them).
extern const support::state::Provider<panel::HttpClientProfiles> catalogueClientProfilesProvider;

}  // namespace tarvio::frame
