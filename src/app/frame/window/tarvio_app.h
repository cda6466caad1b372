#pragma once

#include <memory>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QTranslator>
#include <QtQml/qqmlregistration.h>

#include "data/options/app_theme_id.h"
#include "data/options/app_ui_language.h"
#include "frame/common/frame_hooks.h"
#include "frame/common/service_scope.h"
#include "frame/desktop_window.h"
#include "support/state/subscription.h"

class QQmlEngine;

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::support::router {
class Router;
}

namespace tarvio::frame {

// The root application: follows the router, shows the theme the preferences and the platform's
// light or dark setting choose, puts the UI language's locale and Qt's own translations in
// place, and pushes pending user data when the window is minimised or hidden.
class TarvioApp : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the app entry")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString themeId READ themeId NOTIFY themeChanged)
  Q_PROPERTY(QString lightThemeId READ lightThemeId NOTIFY themeChanged)
  Q_PROPERTY(QString darkThemeId READ darkThemeId NOTIFY themeChanged)
  Q_PROPERTY(int themeAnimationMs READ themeAnimationMs CONSTANT)
  Q_PROPERTY(QString localeName READ localeName NOTIFY localeChanged)
  Q_PROPERTY(QString routeName READ routeName NOTIFY routeChanged)
  Q_PROPERTY(QString location READ location NOTIFY routeChanged)
  Q_PROPERTY(QString routeError READ routeError NOTIFY routeChanged)
  Q_PROPERTY(bool inShell READ inShell NOTIFY routeChanged)
  // The device counts as a TV once its diagnostics are in: a video layout's deviceKnown.
  Q_PROPERTY(bool tvDevice READ tvDevice NOTIFY deviceChanged)
  // The program's container for the pages' view models (`services: page.services`).
  Q_PROPERTY(tarvio::frame::ServiceScope* services READ services CONSTANT)

 public:
  static constexpr const char* kTitle = "Tarvio Pro";

  TarvioApp(support::state::ProviderContainer& container, DesktopWindow* window, FrameHooks hooks,
            QQmlEngine* engine = nullptr, QObject* parent = nullptr);
  ~TarvioApp() override;

  QString title() const { return QString::fromUtf8(kTitle); }
  QString themeId() const;
  QString lightThemeId() const;
  QString darkThemeId() const;
  int themeAnimationMs() const;
  QString localeName() const { return m_localeName; }
  QString routeName() const;
  QString location() const;
  QString routeError() const;
  // The current page is one of the shell's (a player or the splash stand above it).
  bool inShell() const;
  bool tvDevice() const;
  data::AppThemeId shownTheme() const { return m_shown; }
  std::shared_ptr<support::router::Router> router() const { return m_router; }
  DesktopWindow* window() const { return m_window; }
  ServiceScope* services() { return &m_services; }

  Q_INVOKABLE void goHome();
  // A Back from the shell: a page with a pop guard is told instead of leaving.
  Q_INVOKABLE void pop();
  // The exit actions of the screens: the exit question on the window of `context`, then on yes
  // the frame's exit.
  Q_INVOKABLE void requestAppExit(QQuickItem* context);

  // Whether the platform asks for dark colours now (the application palette's window colour).
  static bool platformIsDark();
  // The locale of a UI language: its language code alone.
  static QString localeOf(data::AppUiLanguage language);

 signals:
  void themeChanged();
  void localeChanged();
  void routeChanged();
  void deviceChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyPreferences();
  void applyLocale(data::AppUiLanguage language);
  void windowStateChanged(DesktopWindow::State state);

  support::state::ProviderContainer& m_container;
  ServiceScope m_services;
  DesktopWindow* m_window;
  FrameHooks m_hooks;
  QQmlEngine* m_engine;
  std::shared_ptr<support::router::Router> m_router;
  std::uint64_t m_routerListener = 0;
  support::state::Subscription m_preload;
  support::state::Subscription m_preferences;
  support::state::Subscription m_device;
  data::AppThemeId m_shown = data::AppThemeId::darkPremium;
  DesktopWindow::State m_windowState = DesktopWindow::State::hidden;
  QString m_localeName;
  std::unique_ptr<QTranslator> m_translator;
};

}  // namespace tarvio::frame
