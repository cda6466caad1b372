#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "data/options/app_ui_language.h"
#include "frame/common/scoped_view_model.h"
#include "shell/settings_quick_access_entry.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::support::router {
class Router;
}

namespace tarvio::shell {

// Narrow windows have no rail: a floating settings button (and the Settings key) opens a sheet of
// shortcuts into the settings sections, the diagnostics and the cache.
class SettingsQuickAccessViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
  Q_PROPERTY(QString path READ path WRITE setPath NOTIFY changed)
  Q_PROPERTY(bool buttonShown READ buttonShown NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* entries READ entriesModel CONSTANT)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QString routeHeading READ routeHeading NOTIFY changed)
  Q_PROPERTY(QString buttonKey READ buttonKey NOTIFY changed)

 public:
  static constexpr double kNarrowBelow = 720;

  using Entry = SettingsQuickAccessEntry;

  explicit SettingsQuickAccessViewModel(QObject* parent = nullptr);
  SettingsQuickAccessViewModel(support::state::ProviderContainer& container,
                               QObject* parent = nullptr);
  ~SettingsQuickAccessViewModel() override;

  // False on "/" and the player routes.
  static bool visibleOnPath(const QString& path);
  static std::vector<Entry> entriesFor(data::AppUiLanguage language, double width);

  double width() const { return m_width; }
  void setWidth(double width);
  QString path() const { return m_path; }
  void setPath(const QString& path);
  bool buttonShown() const { return m_width < kNarrowBelow && visibleOnPath(m_path); }
  ui::RecordListModelBase* entriesModel() { return &m_entries; }
  QString title() const;
  QString subtitle() const;
  QString routeHeading() const;
  // Each path gets a fresh button.
  QString buttonKey() const { return QStringLiteral("settings_fab_") + m_path; }

  // The sheet's entry chosen: the router goes to its location.
  Q_INVOKABLE void go(const QString& location);

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  // What it needs with or without a container.
  void setUp();
  void attach();
  void refresh();
  data::AppUiLanguage language() const;

  support::state::ProviderContainer* m_container = nullptr;
  std::shared_ptr<support::router::Router> m_router;
  support::state::Subscription m_preferences;
  support::state::Subscription m_auth;
  double m_width = 1280;
  QString m_path;
  ui::RecordListModel<SettingsQuickAccessEntry> m_entries;
};

}  // namespace tarvio::shell
