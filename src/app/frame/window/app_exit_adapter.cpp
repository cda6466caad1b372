/*
 * Forwards the exit question's way out to an AppExit that it refers to but does not own.
 */
#include "frame/window/app_exit_adapter.h"

#include <QCoro/QCoroTask>

#include "frame/window/app_exit.h"

namespace tarvio::frame {

AppExitAdapter::AppExitAdapter(AppExit& exit) : m_exit(exit) {}

QCoro::Task<void> AppExitAdapter::exitApplication() { return m_exit.exitApplication(); }

}  // namespace tarvio::frame
