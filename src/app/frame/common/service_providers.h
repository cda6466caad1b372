/*
 * Declares the providers through which the frame's code gets its databases, stores, network
 * clients and catalogue services. Readers name a provider and receive a shared pointer, so a test
 * can replace one low in the chain and the services built over it use the replacement.
 */
#pragma once

#include <memory>

#include "catalogue/intro_catalog_repository.h"
#include "catalogue/metadata_service.h"
#include "data/local/account_dao.h"
#include "data/local/app_settings_dao.h"
#include "data/local/database_helper.h"
#include "data/local/secure_credential_store.h"
#include "panel/backend/store/iptv_routes_cache_dao.h"
#include "panel/guide/xmltv_service.h"
#include "panel/playback_url_resolver.h"
#include "panel/user_agent_service.h"
#include "panel/xtream_api_client.h"
#include "support/secure_store/secure_store.h"
#include "support/state/provider.h"

namespace tarvio::frame {

// The value is a shared pointer, so a reader that must keep the service across a suspension can
// hold its own copy.
template <typename T>
using ServiceProvider = support::state::Provider<std::shared_ptr<T>>;

// The one database owner (DatabaseHelper::instance; tests put one over a temporary folder).
extern const ServiceProvider<data::DatabaseHelper> databaseHelperProvider;
// The platform keyring (tests put an in-memory store).
extern const ServiceProvider<support::secure_store::SecureStore> secureStoreProvider;
// Built over secureStoreProvider, so a store put there serves the credentials too.
extern const ServiceProvider<data::SecureCredentialStore> secureCredentialStoreProvider;
extern const ServiceProvider<data::AccountDao> accountDaoProvider;
extern const ServiceProvider<panel::IptvRoutesCacheDao> iptvRoutesCacheDaoProvider;

extern const ServiceProvider<data::AppSettingsDao> appSettingsDaoProvider;
// Reads through the settings DAO; the API client and the playback URL resolver are both built over
// this service.
extern const ServiceProvider<panel::UserAgentService> userAgentServiceProvider;
extern const ServiceProvider<panel::XtreamApiClient> xtreamApiProvider;
extern const ServiceProvider<panel::PlaybackUrlResolver> playbackUrlResolverProvider;
extern const ServiceProvider<panel::XmltvService> xmltvServiceProvider;
extern const ServiceProvider<catalogue::MetadataService> metadataServiceProvider;
extern const ServiceProvider<catalogue::IntroCatalogRepository> introCatalogRepositoryProvider;

}  // namespace tarvio::frame
