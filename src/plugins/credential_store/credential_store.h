/*
 * Gives the application one secure store through the plug-in service that owns it. The store is
 * passed in, so the service does not depend on a particular backend.
 */
#pragma once

#include <memory>
#include <string_view>

#include "frame/plugin_services.h"
#include "plugins/plugin_names.h"
#include "plugins/plugin_registrar.h"
#include "support/secure_store/secure_store.h"

namespace tarvio::plugins {

// The platform's secure key-value store for credentials and tokens.
class CredentialStore : public frame::PluginService {
 public:
  // The store must not be null: store() dereferences it without a check.
  explicit CredentialStore(std::unique_ptr<support::secure_store::SecureStore> store);

  // A const service still gives a store that can be written to. The reference is valid only while
  // the service lives.
  support::secure_store::SecureStore& store() const { return *m_store; }

 private:
  std::unique_ptr<support::secure_store::SecureStore> m_store;
};

void registerCredentialStorePlugin(PluginRegistrar& registrar);

}  // namespace tarvio::plugins
