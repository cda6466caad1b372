/*
 * Turns changes reported through a subscription into a Qt signal, on which QML bindings read the
 * value again.
 */
#include "support/state/provider_object.h"

namespace tarvio::support::state {

ProviderObject::ProviderObject(const Subscribe& subscribe, std::function<QVariant()> read,
                               QObject* parent)
    : QObject(parent),
      m_read(std::move(read)),
      m_subscription(subscribe([this] { emit stateChanged(); })) {}

}  // namespace tarvio::support::state
