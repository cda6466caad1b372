/*
 * Gives QML a handle on a container it refers to but does not own, and reports view models
 * completed without one.
 */
#include "frame/common/service_scope.h"

#include <QLoggingCategory>

namespace tarvio::frame {

namespace {
Q_LOGGING_CATEGORY(lcServiceScope, "ServiceScope")
}

ServiceScope::ServiceScope(support::state::ProviderContainer& container, QObject* parent)
    : QObject(parent), m_container(container) {}

support::state::ProviderContainer* ServiceScope::containerOf(const ServiceScope* scope) {
  return scope ? &scope->m_container : nullptr;
}

void ServiceScope::reportMissing(const QObject& viewModel) {
  // metaObject() is virtual, so this names the concrete view model. The warning comes before the
  // assertion, which may end the program.
  const char* name = viewModel.metaObject()->className();
  qCWarning(lcServiceScope) << name << "was made without a service scope: bind `services`";
  Q_ASSERT_X(false, name, "made without a service scope");
}

}  // namespace tarvio::frame
