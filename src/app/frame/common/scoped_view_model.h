#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include "frame/common/service_scope.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::frame {

// The base of a view model that reads services: C++ hands it a container in its constructor,
// QML binds a `ServiceScope` (`services: page.services`). A QML-made one attaches once it is
// complete (all its properties set) or when the scope arrives later; the container then stays.
// Completed without a scope it is reported (`ServiceScope::reportMissing`), unless its view was
// given another view model in its place (then it never attaches).
class ScopedViewModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ANONYMOUS
  Q_PROPERTY(
      tarvio::frame::ServiceScope* services READ services WRITE setServices NOTIFY servicesChanged)

 public:
  ServiceScope* services() const { return m_services; }
  void setServices(ServiceScope* services);
  // The container it reads, none before it arrived.
  support::state::ProviderContainer* container() const { return m_container; }

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void servicesChanged();

 protected:
  // QML-made: the container comes with `services`.
  explicit ScopedViewModel(QObject* parent) : QObject(parent) {}
  // C++-made: the caller's container, from the start (the subclass attaches in its constructor).
  ScopedViewModel(support::state::ProviderContainer& container, QObject* parent)
      : QObject(parent), m_container(&container) {}
  // Either of the two: the caller's container, or none until `services` brings one.
  ScopedViewModel(support::state::ProviderContainer* container, QObject* parent)
      : QObject(parent), m_container(container) {}

  // The container arrived through `services`: the subclass attaches to it here.
  virtual void servicesArrived(support::state::ProviderContainer& container) = 0;

 private:
  void arrive();
  void notifyEveryProperty();
  bool replacedInItsView() const;

  QPointer<ServiceScope> m_services;
  support::state::ProviderContainer* m_container = nullptr;
  bool m_completed = false;
  bool m_replaced = false;
};

}  // namespace tarvio::frame
