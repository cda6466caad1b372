#pragma once

#include <memory>

#include <QObject>
#include <QVariant>

#include "support/state/provider_container.h"
#include "support/state/provider_object.h"

namespace tarvio::support::state {

// A ProviderObject over provider p of container c; toVariant turns the value into what QML sees.
template <typename P, typename F>
std::unique_ptr<ProviderObject> bindProviderObject(ProviderContainer& c, const P& p, F toVariant,
                                                   QObject* parent = nullptr) {
  auto subscribe = [&c, &p](std::function<void()> changed) {
    return c.listen(p, [changed](const auto&, const auto&) { changed(); });
  };
  auto read = [&c, &p, toVariant] { return toVariant(c.read(p)); };
  return std::make_unique<ProviderObject>(subscribe, read, parent);
}

}  // namespace tarvio::support::state
