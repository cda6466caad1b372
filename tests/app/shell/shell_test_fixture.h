#pragma once

#include <memory>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include "app/frame/frame_test_fixture.h"
#include "frame/common/scoped_view_model.h"
#include "frame/routes/router_providers.h"
#include "frame/startup/startup_providers.h"
#include "playback/mpv_options.h"
#include "settings/ota_recovery_host_view_model.h"
#include "support/quick/qml_test_util.h"

namespace tarvio::shell::test {

// The frame fixture, a way into the shell's pages (signed in, every start-up gate open) and a
// shown page of the shell's module.
class ShellFixture : public frame::test::FrameFixture {
 public:
  // The splash's boot sounds play on cores with no sound device.
  ShellFixture() { playback::setMpvOptionOverrides({{"ao", "null"}}); }
  // The page goes first; then the window lets its scene graph go (the textures of pictures)
  // while the window is still there to release them.
  // The update hosts' decisions the shell started end before the process does.
  ~ShellFixture() {
    closePage();
    waitFor([] { return settings::OtaRecoveryHostViewModel::decisionsInFlight() == 0; });
  }

  // The page goes and the window lets its pictures go, so another page can be shown.
  void closePage() {
    page.reset();
    // A frame of the emptied scene drops the nodes of the items that went.
    if (window.isExposed()) window.grabWindow();
    window.releaseResources();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  // Signs in to the loopback panel and opens both start-up gates.
  bool enterShell(support::state::ProviderContainer& c) {
    if (!support::blockingWait(
            c.notifier(frame::authProvider).loginFromResolvedCredentials(credentials()))) {
      return false;
    }
    frame::markContentCacheReady(c);
    frame::markSplashExitReady(c);
    return true;
  }

  // Makes the page with its initial properties, fills the window with it and shows it with the
  // focus in it. The engine's warnings are collected from before the page is made.
  // A page given its view model gets that model's container as its `services` too, for the view
  // models it makes itself.
  QQuickItem* showPage(const char* resource, QVariantMap properties, int width, int height) {
    engine = tarvio::test::makeQmlEngine();
    warnings.watch(*engine);
    window.resize(width, height);
    const auto* model = qobject_cast<frame::ScopedViewModel*>(
        properties.value(QStringLiteral("model")).value<QObject*>());
    if (model && model->container()) {
      scope = std::make_unique<frame::ServiceScope>(*model->container());
      properties.insert(frame::test::servicesOf(*scope));
    }
    QQmlComponent component(engine.get(), QUrl(QString::fromUtf8(resource)));
    page.reset(component.createWithInitialProperties(properties));
    auto* item = qobject_cast<QQuickItem*>(page.get());
    if (!item) {
      loadError = component.errorString();
      return nullptr;
    }
    item->setParentItem(window.contentItem());
    item->setSize(window.size());
    item->setFocus(true);
    window.show();
    window.requestActivate();
    waitFor([this] { return window.activeFocusItem() != nullptr; });
    return item;
  }

  tarvio::test::WarningCollector warnings;
  std::unique_ptr<QQmlEngine> engine;
  QQuickWindow window;
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<QObject> page;
  QString loadError;
};

}  // namespace tarvio::shell::test
