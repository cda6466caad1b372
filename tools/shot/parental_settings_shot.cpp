/*
 * Stores the wanted parental settings, then creates the settings page over the same container and
 * lays it on top of the window's content. The settings come first so that the page opens on them.
 * The caller owns the returned page, which in turn owns its service scope, so the page must be
 * destroyed before the container and the engine.
 */
#include "parental_settings_shot.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "frame/common/service_scope.h"
#include "frame/parental/parental_providers.h"
#include "spin_until.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"

namespace tarvio::shot {

std::unique_ptr<QObject> showParentalSettings(QQmlEngine& engine, QQuickWindow& window,
                                              support::state::ProviderContainer& container,
                                              const std::optional<std::string>& pin,
                                              QString* error) {
  auto& parental = container.notifier(frame::parentalConfigProvider);
  try {
    support::blockingWait(parental.load());
    // Without a PIN the loaded settings stay as they are; with one, the PIN is stored before the
    // lock is turned on.
    if (pin) {
      support::blockingWait(parental.setPin(*pin));
      support::blockingWait(parental.setEnabled(true));
    }
  } catch (const std::exception& e) {
    *error = QStringLiteral("parental settings not stored: %1").arg(e.what());
    return nullptr;
  }
  QQmlComponent component(&engine,
                          QUrl(QStringLiteral("qrc:/Tarvio/Settings/ParentalSettingsScreen.qml")));
  // The scope lives as long as the page (its child).
  auto* scope = new frame::ServiceScope(container);
  std::unique_ptr<QObject> page(
      component.isReady() ? component.createWithInitialProperties(
                                {{QStringLiteral("services"), QVariant::fromValue(scope)}})
                          : nullptr);
  // Until a page exists to be its parent, the scope has no owner, so a failed creation has to
  // delete it here.
  if (page) {
    scope->setParent(page.get());
  } else {
    delete scope;
  }
  // Also null when the root is not a QQuickItem; returning then destroys the page and the scope
  // with it.
  auto* item = qobject_cast<QQuickItem*>(page.get());
  if (!item) {
    *error = "the parental page did not load: " + component.errorString().trimmed();
    return nullptr;
  }
  // Sets only the visual parent; ownership stays with `page`.
  item->setParentItem(window.contentItem());
  item->setZ(1000);
  // The size is copied once, not bound, so a later resize of the window does not reach the page.
  item->setSize(window.contentItem()->size());
  spinUntil([&] { return !container.read(frame::parentalConfigProvider).isLoading; }, 5000);
  // The program's page below may take the focus as it settles: the pushed page wins it back.
  spinUntil([] { return false; }, 300);
  // A page without an item of this name is still returned, with the focus left where it was.
  if (auto* body = item->findChild<QQuickItem*>(QStringLiteral("parentalBody"))) {
    body->forceActiveFocus();
  }
  return page;
}

}  // namespace tarvio::shot
