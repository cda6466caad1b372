/*
 * Wires the frame's services together as providers: a builder watches the providers it depends on
 * and makes its service over what they return. Services get their dependency as a reference or raw
 * pointer, so the builder also hands the dependency's shared pointer to sharedWith next to the new
 * object. The database helper is the root for the DAOs, and the settings DAO leads on to the user
 * agent service and the two services built over it.
 */
#include "frame/common/service_providers.h"

#include "support/secure_store/keychain_secure_store.h"
#include "support/state/shared_with.h"

namespace tarvio::frame {

using support::state::Ref;
using support::state::sharedWith;

namespace {

// Borrows the process-wide object: it outlives every container.
template <typename T>
std::shared_ptr<T> processWide(T& object) {
  // The deleter does nothing because the default one would delete the borrowed object once the
  // last copy of the pointer is gone.
  return std::shared_ptr<T>(&object, [](T*) {});
}

}  // namespace

const ServiceProvider<data::DatabaseHelper> databaseHelperProvider(
    "databaseHelperProvider", [](Ref&) { return processWide(data::DatabaseHelper::instance()); });

const ServiceProvider<support::secure_store::SecureStore> secureStoreProvider(
    "secureStoreProvider", [](Ref&) -> std::shared_ptr<support::secure_store::SecureStore> {
      // The lambda spells out its return type so that it yields the interface pointer and not one
      // to the keychain class.
      return std::make_shared<support::secure_store::KeychainSecureStore>();
    });

const ServiceProvider<data::SecureCredentialStore> secureCredentialStoreProvider(
    "secureCredentialStoreProvider", [](Ref& ref) {
      // `store` is dereferenced for the constructor and passed on as a shared pointer too; a new
      // service with a dependency should follow the same pattern.
      auto store = ref.watch(secureStoreProvider);
      return sharedWith(std::make_unique<data::SecureCredentialStore>(*store), store);
    });

const ServiceProvider<data::AccountDao> accountDaoProvider("accountDaoProvider", [](Ref& ref) {
  auto db = ref.watch(databaseHelperProvider);
  return sharedWith(std::make_unique<data::AccountDao>(*db), db);
});

const ServiceProvider<panel::IptvRoutesCacheDao> iptvRoutesCacheDaoProvider(
    "iptvRoutesCacheDaoProvider", [](Ref& ref) {
      auto db = ref.watch(databaseHelperProvider);
      return sharedWith(std::make_unique<panel::IptvRoutesCacheDao>(*db), db);
    });

const ServiceProvider<data::AppSettingsDao> appSettingsDaoProvider(
    "appSettingsDaoProvider", [](Ref& ref) {
      auto db = ref.watch(databaseHelperProvider);
      return sharedWith(std::make_unique<data::AppSettingsDao>(*db), db);
    });

const ServiceProvider<panel::UserAgentService> userAgentServiceProvider(
    "userAgentServiceProvider", [](Ref& ref) {
      auto settings = ref.watch(appSettingsDaoProvider);
      return sharedWith(std::make_unique<panel::UserAgentService>(settings.get()), settings);
    });

const ServiceProvider<panel::XtreamApiClient> xtreamApiProvider("xtreamApiProvider", [](Ref& ref) {
  // The chain is four deep here: client, user agent service, settings DAO, database helper.
  auto userAgent = ref.watch(userAgentServiceProvider);
  return sharedWith(std::make_unique<panel::XtreamApiClient>(userAgent.get()), userAgent);
});

const ServiceProvider<panel::PlaybackUrlResolver> playbackUrlResolverProvider(
    "playbackUrlResolverProvider", [](Ref& ref) {
      auto userAgent = ref.watch(userAgentServiceProvider);
      return sharedWith(std::make_unique<panel::PlaybackUrlResolver>(userAgent.get()), userAgent);
    });

const ServiceProvider<panel::XmltvService> xmltvServiceProvider("xmltvServiceProvider", [](Ref&) {
  return std::make_shared<panel::XmltvService>();
});

const ServiceProvider<catalogue::MetadataService> metadataServiceProvider(
    "metadataServiceProvider", [](Ref&) { return std::make_shared<catalogue::MetadataService>(); });

const ServiceProvider<catalogue::IntroCatalogRepository> introCatalogRepositoryProvider(
    "introCatalogRepositoryProvider",
    [](Ref&) { return std::make_shared<catalogue::IntroCatalogRepository>(); });

}  // namespace tarvio::frame
