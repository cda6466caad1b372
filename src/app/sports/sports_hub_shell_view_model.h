#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "frame/sports/sport_hub_return_providers.h"
#include "sports/sport_hub_match_center_session.h"
#include "support/coro/life_token.h"
#include "support/state/provider_container.h"
#include "support/state/subscription.h"

namespace tarvio::sports {

// The sports hub's page on "/sport": opens the hub's session on its first frame and closes it on
// disposal, chooses tabs, routes Back (an open match center first, then the simple tab rules),
// and puts the hub back where it was after a playback it launched.
class SportsHubShellViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
  Q_PROPERTY(QString title READ title NOTIFY stringsChanged)
  Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY stringsChanged)
  Q_PROPERTY(QString refreshText READ refreshText NOTIFY stringsChanged)
  Q_PROPERTY(QString loadingText READ loadingText NOTIFY stringsChanged)
  Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
  Q_PROPERTY(bool matchCenterOpen READ matchCenterOpen NOTIFY matchCenterOpenChanged)

 public:
  // What tabKey and refreshKey answer besides a button to focus (0 to 3, 4 the refresh button).
  static constexpr int kPass = -1;
  static constexpr int kHandled = -2;

  explicit SportsHubShellViewModel(QObject* parent = nullptr);
  explicit SportsHubShellViewModel(support::state::ProviderContainer& container,
                                   QObject* parent = nullptr);
  ~SportsHubShellViewModel() override;

  QQuickWindow* window() const { return m_window; }
  void setWindow(QQuickWindow* window);
  QString title() const;
  QStringList tabLabels() const;
  QString refreshText() const;
  QString loadingText() const;
  int selectedIndex() const;
  bool matchCenterOpen() const;

  // A key-down on tab button `index` or on the refresh button: the button to focus, kHandled or
  // kPass.
  Q_INVOKABLE int tabKey(int index, int qtKey, int modifiers);
  Q_INVOKABLE int refreshKey(int qtKey, int modifiers);
  Q_INVOKABLE void selectTab(int index);
  Q_INVOKABLE void refresh();
  // The main shell's Back and left edge while the hub is shown.
  Q_INVOKABLE bool back();
  Q_INVOKABLE bool leftEdge();
  // The first frame was drawn: the session opens (tests call it without a window).
  void firstFrameShown();

  // Closes the match center and asks the tab under it to focus the item that opened it.
  static void closeMatchCenter(support::state::ProviderContainer& c,
                               const SportHubMatchCenterSession& session);

 signals:
  void windowChanged();
  void stringsChanged();
  void selectedIndexChanged();
  void matchCenterOpenChanged();
  // The tab bar's Down, and a tab switch one frame later: the content's registered focus action.
  void focusContentRequested();

 protected:
  void servicesArrived(support::state::ProviderContainer& container) override;

 private:
  void attach(support::state::ProviderContainer& c);
  void scheduleFirstFrame();
  void afterNextFrame(std::function<void()> step);
  void onReturnFocus();
  int applyAction(int focus, bool handled);

  support::state::ProviderContainer* m_c = nullptr;
  QPointer<QQuickWindow> m_window;
  bool m_firstFrameScheduled = false;
  bool m_activated = false;
  std::vector<support::state::Subscription> m_subscriptions;
  support::LifeToken m_life;
};

}  // namespace tarvio::sports
