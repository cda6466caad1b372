#include "frame/common/scoped_view_model.h"

#include <set>

#include <QMetaMethod>
#include <QMetaProperty>

namespace tarvio::frame {

void ScopedViewModel::setServices(ServiceScope* services) {
  if (!services || services == m_services) return;
  // A view model never moves to another container: a scope over another one changes nothing.
  if (m_container && m_container != &services->container()) return;
  m_services = services;
  emit servicesChanged();
  if (m_completed) arrive();
}

void ScopedViewModel::componentComplete() {
  m_completed = true;
  m_replaced = replacedInItsView();
  if (m_replaced) return;
  if (m_services) {
    arrive();
  } else if (!m_container) {
    ServiceScope::reportMissing(*this);
  }
}

void ScopedViewModel::arrive() {
  if (m_container || m_replaced || !m_services) return;
  m_container = &m_services->container();
  servicesArrived(*m_container);
  emit servicesChanged();
  notifyEveryProperty();
}

// QML read the view model's properties before the services came (its bindings run before it is
// complete): each of them may read otherwise now, so each one's change signal goes once.
void ScopedViewModel::notifyEveryProperty() {
  const QMetaObject* meta = metaObject();
  std::set<int> sent;
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (!property.hasNotifySignal()) continue;
    const QMetaMethod signal = property.notifySignal();
    if (signal.parameterCount() != 0 || !sent.insert(signal.methodIndex()).second) continue;
    if (signal == QMetaMethod::fromSignal(&ScopedViewModel::servicesChanged)) continue;
    signal.invoke(this, Qt::DirectConnection);
  }
}

// QML makes a view's default view model even when the view is given another one
// (`model: section.model.card`): that default is never used, so it stays without services.
bool ScopedViewModel::replacedInItsView() const {
  const QObject* view = parent();
  if (!view) return false;
  const QMetaObject* meta = view->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    const QMetaObject* type = property.metaType().metaObject();
    if (!type || !(property.metaType().flags() & QMetaType::PointerToQObject)) continue;
    if (!metaObject()->inherits(type)) continue;
    const QObject* held = property.read(view).value<QObject*>();
    if (held && held != this) return true;
  }
  return false;
}

}  // namespace tarvio::frame
