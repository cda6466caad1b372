/*
 * Translates Qt's application states into lifecycle states and ties each subscription to a shared
 * handle.
 */
#include "playback/trailers/gui_app_lifecycle.h"

#include <QGuiApplication>

namespace tarvio::playback {

std::shared_ptr<void> GuiAppLifecycle::listen(std::function<void(AppLifecycleState)> onChange) {
  auto* app = qGuiApp;
  // Without an application object there is nothing to subscribe to, and the callback is dropped.
  if (!app) return nullptr;
  const auto connection =
      QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                       [onChange = std::move(onChange)](Qt::ApplicationState state) {
                         switch (state) {
                           case Qt::ApplicationActive:
                             onChange(AppLifecycleState::resumed);
                             return;
                           case Qt::ApplicationInactive:
                             onChange(AppLifecycleState::inactive);
                             return;
                           case Qt::ApplicationSuspended:
                             onChange(AppLifecycleState::paused);
                             return;
                           case Qt::ApplicationHidden:
                             onChange(AppLifecycleState::hidden);
                             return;
                         }
                       });
  // The handle holds a null pointer with a deleter that disconnects once the last copy is
  // released. Its get() is therefore null even while the subscription is live, so a null test
  // can't tell success from failure.
  return std::shared_ptr<void>(nullptr, [connection](void*) { QObject::disconnect(connection); });
}

}  // namespace tarvio::playback
