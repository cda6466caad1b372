#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantMap>

#include "data/local/storage_problem.h"
#include "frame/common/frame_hooks.h"
#include "frame/desktop_window.h"
#include "frame/window/app_exit.h"
#include "frame/window/storage_problem_view_model.h"
#include "frame/window/tarvio_app.h"
#include "support/state/provider_container.h"
#include "ui/controls/qml_pin_entry_presenter.h"

class QQmlComponent;
class QQmlEngine;

namespace tarvio::frame {

class ScreenWakeService;

// The program's start, in order: the C numeric locale, the database, the window options, the
// download notifications, the cold-start count, then the root application in its container.
// The window is shown once the root is in place. Lives as long as the window.
class AppEntry {
 public:
  static constexpr QSize kWindowSize{1280, 720};
  static constexpr QSize kMinimumSize{1024, 640};
  static constexpr const char* kRootQml = "qrc:/Tarvio/Frame/TarvioAppRoot.qml";
  static constexpr const char* kStorageProblemQml = "qrc:/Tarvio/Frame/StorageProblemPage.qml";

  // quit leaves the event loop at the end of an exit (tests record it instead).
  AppEntry(QQmlEngine& engine, DesktopWindow& window, QStringList arguments, FrameHooks hooks,
           std::vector<support::state::ProviderOverride> overrides = {}, AppExit::Quit quit = {});
  ~AppEntry();

  // Failures before the root application (the cold-start count) end the start. A data folder
  // that cannot keep the database (read-only, full, unusable) shows a window that says so in
  // place of the program, and closing it leaves with 1.
  QCoro::Task<void> start();

  support::state::ProviderContainer& container() { return *m_container; }
  TarvioApp* app() const { return m_app.get(); }
  AppExit* appExit() const { return m_exit.get(); }
  QQuickItem* root() const { return m_root; }
  // The storage window's model while it shows in place of the program.
  StorageProblemViewModel* storageProblem() const { return m_storageProblem.get(); }
  const QStringList& arguments() const { return m_arguments; }

 private:
  bool loadRoot();
  // A step of the start is done (the host's timeline).
  void mark(const char* step) const;
  bool showStorageProblem(const data::StorageProblem& problem);
  QCoro::Task<void> closeStorageProblem();
  // Makes the component with the properties and puts it on the window's content, sized with it.
  bool attachRoot(QQmlComponent& component, const QVariantMap& properties);

  QQmlEngine& m_engine;
  DesktopWindow& m_window;
  QStringList m_arguments;
  FrameHooks m_hooks;
  AppExit::Quit m_quit;
  std::unique_ptr<support::state::ProviderContainer> m_container;
  std::unique_ptr<TarvioApp> m_app;
  std::unique_ptr<AppExit> m_exit;
  QPointer<QQuickItem> m_root;
  bool m_radioSlot = false;
  // The container's, while it is the playback gate's.
  std::shared_ptr<ScreenWakeService> m_screenWake;
  std::unique_ptr<StorageProblemViewModel> m_storageProblem;
  bool m_leaving = false;
  // The PIN dialogs of the gates and screens, on the root's window.
  std::unique_ptr<ui::QmlPinEntryPresenter> m_pinDialogs;
};

}  // namespace tarvio::frame
