#pragma once

#include <functional>

#include <QObject>
#include <QVariant>

#include "support/state/subscription.h"

namespace tarvio::support::state {

// The QML face of one provider: a `state` property that follows the provider's value. Made by
// bindProviderObject(); the container must outlive it.
class ProviderObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariant state READ state NOTIFY stateChanged)

 public:
  using Subscribe = std::function<Subscription(std::function<void()>)>;

  ProviderObject(const Subscribe& subscribe, std::function<QVariant()> read,
                 QObject* parent = nullptr);

  QVariant state() const { return m_read(); }

 signals:
  void stateChanged();

 private:
  std::function<QVariant()> m_read;
  Subscription m_subscription;
};

}  // namespace tarvio::support::state
