#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "settings/diagnostics_row.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::settings {

// The app-information screen: the account block once the account summary loaded, the update
// panel's rows, and the running version once the screen's device record loaded. It keeps no
// state of its own beyond what it watches. UI thread only.
class DiagnosticsViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY changed)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* accountRows READ accountRows CONSTANT)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* updateRows READ updateRows CONSTANT)
  Q_PROPERTY(bool hasDeviceRecord READ hasDeviceRecord NOTIFY changed)
  Q_PROPERTY(QString version READ version NOTIFY changed)

 public:
  explicit DiagnosticsViewModel(QObject* parent = nullptr);
  explicit DiagnosticsViewModel(support::state::ProviderContainer& container,
                                QObject* parent = nullptr);

  bool hasAccount() const { return m_hasAccount; }
  ui::RecordListModelBase* accountRows() { return &m_accountRows; }
  ui::RecordListModelBase* updateRows() { return &m_updateRows; }
  const std::vector<DiagnosticsRow>& accountRowList() const { return m_accountRows.rows(); }
  const std::vector<DiagnosticsRow>& updateRowList() const { return m_updateRows.rows(); }
  bool hasDeviceRecord() const { return m_hasDeviceRecord; }
  // The update state's running version, "—" before it is known.
  QString version() const { return m_version; }

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach(support::state::ProviderContainer& container);

  support::state::Subscription m_account;
  support::state::Subscription m_updates;
  support::state::Subscription m_device;
  ui::RecordListModel<DiagnosticsRow> m_accountRows;
  ui::RecordListModel<DiagnosticsRow> m_updateRows;
  bool m_hasAccount = false;
  bool m_hasDeviceRecord = false;
  QString m_version = QStringLiteral("—");
};

}  // namespace tarvio::settings
