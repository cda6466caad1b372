#pragma once

#include <memory>

namespace tarvio::support::state {

class ProviderBase;

// Replaces a provider's build inside one container (tests give services their own stand-ins).
struct ProviderOverride {
  const ProviderBase* provider = nullptr;
  std::shared_ptr<const void> builder;  // a P::Builder
};

}  // namespace tarvio::support::state
