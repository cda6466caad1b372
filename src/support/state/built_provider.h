#pragma once

#include <memory>
#include <string>
#include <utility>

#include "support/state/provider_base.h"
#include "support/state/provider_override.h"

namespace tarvio::support::state {

// What every provider kind shares: its builder and the override that replaces it.
template <typename B>
class BuiltProvider : public ProviderBase {
 public:
  using Builder = B;

  BuiltProvider(std::string name, Builder builder, bool autoDispose)
      : ProviderBase(std::move(name), autoDispose), m_builder(std::move(builder)) {}

  const Builder& builder() const { return m_builder; }
  ProviderOverride overrideWith(Builder builder) const {
    return {this, std::make_shared<const Builder>(std::move(builder))};
  }

 private:
  Builder m_builder;
};

}  // namespace tarvio::support::state
