/*
 * Wraps a secure store in a plug-in service; registration is where the keychain is chosen as the
 * store behind it.
 */
#include "plugins/credential_store/credential_store.h"

#include "support/secure_store/keychain_secure_store.h"

namespace tarvio::plugins {

// Takes over the store, which then lives exactly as long as the service.
CredentialStore::CredentialStore(std::unique_ptr<support::secure_store::SecureStore> store)
    : m_store(std::move(store)) {}

void registerCredentialStorePlugin(PluginRegistrar& registrar) {
  registrar.publish(std::make_unique<CredentialStore>(
      std::make_unique<support::secure_store::KeychainSecureStore>()));
}

}  // namespace tarvio::plugins
