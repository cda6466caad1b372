/*
 * Asks the exit question in a QML dialog and, on yes, ends the program through AppExit. The
 * question itself is given an exit that does nothing, so showing it only yields an answer and the
 * caller decides what follows.
 */
#include "frame/window/app_exit_question.h"

#include <memory>

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include "frame/window/app_exit.h"
#include "frame/window/app_exit_adapter.h"
#include "frame/window/exit_preferences_adapter.h"
#include "ui/controls/qml_dialog_maker.h"
#include "ui/controls/qml_exit_dialog.h"

namespace tarvio::frame {
namespace {

constexpr const char* kDialog = "qrc:/Tarvio/Ui/controls/ExitConfirmDialog.qml";

// No exit service (a frame without one): the question only answers.
class NoExit : public ui::ExitConfirmation::Exit {
 public:
  QCoro::Task<void> exitApplication() override { co_return; }
};

}  // namespace

AppExitQuestion::AppExitQuestion(support::state::ProviderContainer& container, AppExit* exit)
    : m_container(container), m_exit(exit) {}

QCoro::Task<bool> AppExitQuestion::showExitConfirmDialog(QQuickItem* context) {
  QPointer<QQuickItem> guard(context);
  const double width = context && context->window() ? context->window()->width() : 0;
  // The popup and the objects below live in the coroutine frame, so they last until the answer is
  // in. The popup is declared before the dialog that uses it and is therefore destroyed after it.
  std::unique_ptr<QObject> popup = ui::makeQmlDialog(context, kDialog);
  ui::QmlExitDialog dialog(popup.get());
  ExitPreferencesAdapter preferences(m_container);
  NoExit none;
  ui::ExitConfirmation confirmation(preferences, dialog, none);
  const bool yes = co_await confirmation.confirm(width);
  co_return yes;
}

QCoro::Task<void> AppExitQuestion::requestAppExit(QQuickItem* context) {
  const bool yes = co_await showExitConfirmDialog(context);
  if (!yes) co_return;
  // The exit given at construction wins over the process-wide one; with neither, a yes has no
  // effect.
  AppExit* exit = m_exit != nullptr ? m_exit : AppExit::instance();
  if (exit == nullptr) co_return;
  AppExitAdapter adapter(*exit);
  co_await adapter.exitApplication();
}

}  // namespace tarvio::frame
