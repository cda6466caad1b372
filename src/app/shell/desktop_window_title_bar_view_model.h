#pragma once

#include <cstdint>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/window/tarvio_app.h"
#include "shell/desktop_title_chip.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

class QWindow;

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::support::router {
class Router;
}

namespace tarvio::shell {

// The program's own title bar: the title, five quick-navigation chips (the one whose path the
// location begins with is active) and the window buttons over the frame's desktop window. Close
// asks the window to close, so the frame's exit path runs.
class DesktopWindowTitleBarViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::frame::TarvioApp* app READ app WRITE setApp NOTIFY changed)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* chips READ chipsModel CONSTANT)
  Q_PROPERTY(bool maximized READ maximized NOTIFY changed)

 public:
  explicit DesktopWindowTitleBarViewModel(QObject* parent = nullptr);
  DesktopWindowTitleBarViewModel(support::state::ProviderContainer& container,
                                 frame::DesktopWindow* window, QObject* parent = nullptr);
  ~DesktopWindowTitleBarViewModel() override;

  frame::TarvioApp* app() const { return m_app; }
  void setApp(frame::TarvioApp* app);
  QString title() const;
  std::vector<DesktopTitleChip> chips() const;
  ui::RecordListModelBase* chipsModel() { return &m_chips; }
  bool maximized() const;

  // The router goes to the path (the shell's stack is replaced).
  Q_INVOKABLE void go(const QString& path);
  Q_INVOKABLE void toggleMinimized();
  Q_INVOKABLE void toggleMaximized();
  Q_INVOKABLE void close();
  Q_INVOKABLE void startMove();

 signals:
  void changed();

 private:
  void attach(support::state::ProviderContainer* container, frame::DesktopWindow* window);
  void refresh();

  support::state::ProviderContainer* m_container = nullptr;
  frame::DesktopWindow* m_window = nullptr;
  QPointer<frame::TarvioApp> m_app;
  QPointer<QWindow> m_quickWindow;
  std::shared_ptr<support::router::Router> m_router;
  std::uint64_t m_routerListener = 0;
  support::state::Subscription m_preferences;
  ui::RecordListModel<DesktopTitleChip> m_chips;
};

}  // namespace tarvio::shell
