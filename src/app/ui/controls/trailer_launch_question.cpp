/*
 * Creates the trailer question's popup, awaits the reply and disposes of the popup afterwards; the
 * wrapper object lives in the coroutine frame, so it lasts across the wait.
 */
#include "ui/controls/trailer_launch_question.h"

#include <memory>

#include <QQuickItem>

#include "ui/controls/qml_dialog_maker.h"
#include "ui/controls/qml_trailer_launch_dialog.h"

namespace tarvio::ui {

QCoro::Task<bool> askTrailerLaunch(QPointer<QQuickItem> near) {
  if (!near) co_return false;
  auto dialog = makeQmlDialog(near, "qrc:/Tarvio/Ui/TrailerLaunchDialog.qml");
  if (!dialog) co_return false;
  QmlTrailerLaunchDialog question(dialog.get());
  const bool yes = co_await question.ask();
  // The popup finishes its own closing first.
  dialog.release()->deleteLater();
  co_return yes;
}

}  // namespace tarvio::ui
