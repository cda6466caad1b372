#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "frame/settings/app_preferences_state.h"
#include "settings/settings_chip.h"
#include "support/state/subscription.h"
#include "ui/focus/tv_shell_back_handler.h"
#include "ui/models/record_list_model.h"

namespace tarvio::support::router {
class Router;
}

namespace tarvio::settings {

// The settings page: the section the location asks for and the chips, the application
// preferences its rows change, the rows that open other pages, the parental entry and the
// exit. Steps that follow a wait act only while the page is there. UI thread only.
class SettingsViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  // Set by the page from its width: below 720 px the bar has the "mobile" chip.
  Q_PROPERTY(bool narrow READ narrow WRITE setNarrow NOTIFY narrowChanged)
  // The location's "section" (empty without one).
  Q_PROPERTY(QString section READ section NOTIFY sectionChanged)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* chips READ chips CONSTANT)
  // Once the services arrived: the section and the rows read the program from then on.
  Q_PROPERTY(bool attached READ attached NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString liveListMode READ liveListMode NOTIFY changed)
  Q_PROPERTY(bool confirmExit READ confirmExit NOTIFY changed)
  Q_PROPERTY(bool skipExitConfirm READ skipExitConfirm NOTIFY changed)
  Q_PROPERTY(QString metadataLanguage READ metadataLanguage NOTIFY changed)
  Q_PROPERTY(QString overlayTimeout READ overlayTimeout NOTIFY changed)
  Q_PROPERTY(QString themeMode READ themeMode NOTIFY changed)
  Q_PROPERTY(QString appTheme READ appTheme NOTIFY changed)
  Q_PROPERTY(QString focusHighlight READ focusHighlight NOTIFY changed)
  Q_PROPERTY(QString dpadChannelMode READ dpadChannelMode NOTIFY changed)
  Q_PROPERTY(bool touchGestures READ touchGestures NOTIFY changed)
  Q_PROPERTY(bool fastScroll READ fastScroll NOTIFY changed)
  Q_PROPERTY(QString playerQuickListOkMode READ playerQuickListOkMode NOTIFY changed)
  Q_PROPERTY(QString mobileVodBrowseLayout READ mobileVodBrowseLayout NOTIFY changed)
  Q_PROPERTY(QString themeSubtitle READ themeSubtitle NOTIFY changed)
  Q_PROPERTY(bool parentalActive READ parentalActive NOTIFY changed)
  Q_PROPERTY(QString aboutSubtitle READ aboutSubtitle CONSTANT)
  // While the channel guide loads (a device download among others).
  Q_PROPERTY(bool guideLoading READ guideLoading NOTIFY changed)

 public:
  explicit SettingsViewModel(QObject* parent = nullptr);
  explicit SettingsViewModel(support::state::ProviderContainer& container,
                             QObject* parent = nullptr);
  ~SettingsViewModel() override;

  bool narrow() const { return m_narrow; }
  void setNarrow(bool narrow);
  QString section() const { return m_section; }
  ui::RecordListModelBase* chips() { return &m_chips; }
  bool attached() const { return m_container != nullptr; }
  bool loading() const { return m_preferences.isLoading; }
  QString liveListMode() const;
  bool confirmExit() const { return m_preferences.preferences.confirmExitEnabled; }
  bool skipExitConfirm() const { return m_preferences.preferences.skipExitConfirm; }
  QString metadataLanguage() const;
  QString overlayTimeout() const;
  QString themeMode() const;
  QString appTheme() const;
  QString focusHighlight() const;
  QString dpadChannelMode() const;
  bool touchGestures() const { return m_preferences.preferences.touchGesturesEnabled; }
  bool fastScroll() const { return m_preferences.preferences.fastScrollEnabled; }
  QString playerQuickListOkMode() const;
  QString mobileVodBrowseLayout() const;
  // "<mode> · <theme>".
  QString themeSubtitle() const;
  bool parentalActive() const { return m_parentalActive; }
  bool guideLoading() const { return m_guideLoading; }
  static QString aboutSubtitle();

  // The choice rows: each field's stored texts in the rows' order, and a stored text's label.
  Q_INVOKABLE static QStringList valuesOf(const QString& field);
  Q_INVOKABLE QString labelOf(const QString& field, const QString& value) const;
  // Stores a choice row's value (a stored text) or a switch row's; nothing while loading.
  Q_INVOKABLE void change(const QString& field, const QString& value);
  Q_INVOKABLE void setSwitch(const QString& field, bool on);
  Q_INVOKABLE void resetSkipExitConfirm();

  // Whether the location already names the section, and the location's change to it.
  Q_INVOKABLE bool locationHasSection(const QString& section) const;
  Q_INVOKABLE void requestSection(const QString& section);
  // A row's page on top of this one ("/profile", "/backup", …).
  Q_INVOKABLE void open(const QString& location);
  // The settings PIN, then parentalPageRequested(); the page tells parentalClosed().
  Q_INVOKABLE void openParental();
  Q_INVOKABLE void parentalClosed();
  // The exit question on the window of `context`; the program ends on yes.
  Q_INVOKABLE void exitApp(QQuickItem* context);

  // The maintenance rows, each after its question where it has one; the message follows while
  // the page is there.
  Q_INVOKABLE void dropCache();
  Q_INVOKABLE void reloadLists();
  Q_INVOKABLE void clearGuideCache();
  Q_INVOKABLE void downloadGuide();

  Q_INVOKABLE bool shellBack() const { return m_back.back(); }
  Q_INVOKABLE bool shellLeftEdge() const { return m_back.leftEdge(); }

 signals:
  void narrowChanged();
  void sectionChanged();
  void changed();
  void parentalPageRequested();

 private:
  using Self = QPointer<SettingsViewModel>;

  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  void readSection();
  void buildChips();
  static QCoro::Task<void> changeMetadataLanguage(Self self, QString value);
  static QCoro::Task<void> parentalEntry(Self self);
  static QCoro::Task<void> maintain(Self self, int action);

  support::state::ProviderContainer* m_container = nullptr;
  std::shared_ptr<support::router::Router> m_router;
  std::uint64_t m_routerListener = 0;
  support::state::Subscription m_preferencesWatch;
  support::state::Subscription m_parentalWatch;
  support::state::Subscription m_stringsWatch;
  support::state::Subscription m_guideWatch;
  bool m_guideLoading = false;
  frame::AppPreferencesState m_preferences;
  bool m_parentalActive = false;
  bool m_narrow = false;
  QString m_section;
  ui::RecordListModel<SettingsChip> m_chips;
  ui::TvShellBackHandler m_back = ui::tvSimpleTabBackHandler();
};

}  // namespace tarvio::settings
