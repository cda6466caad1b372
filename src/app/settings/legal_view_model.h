#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "settings/legal_row.h"
#include "ui/models/record_list_model.h"

namespace tarvio::support::router {
class Router;
}

namespace tarvio::settings {

// The legal list and the document page: the list's rows, and the document of the route's
// ":docId" (read when the services arrive, "" without one). Rows push their document's route;
// the app bar's back arrow pops. UI thread only.
class LegalViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rows CONSTANT)
  Q_PROPERTY(QString docId READ docId NOTIFY documentChanged)
  Q_PROPERTY(QString title READ title NOTIFY documentChanged)
  Q_PROPERTY(QString text READ text NOTIFY documentChanged)
  Q_PROPERTY(QString richText READ richText NOTIFY documentChanged)

 public:
  explicit LegalViewModel(QObject* parent = nullptr);
  explicit LegalViewModel(support::state::ProviderContainer& container, QObject* parent = nullptr);

  ui::RecordListModelBase* rows() { return &m_rows; }
  const std::vector<LegalRow>& rowList() const { return m_rows.rows(); }
  QString docId() const { return m_docId; }
  QString title() const;
  QString text() const;
  // The text as rich text with a line height of 1.5 (a selectable text has no line height).
  QString richText() const;

  // Pushes the document's page ("/settings/legal/<id>").
  Q_INVOKABLE void open(const QString& docId);
  Q_INVOKABLE void back();

 signals:
  void documentChanged();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;

  ui::RecordListModel<LegalRow> m_rows;
  std::shared_ptr<support::router::Router> m_router;
  QString m_docId;
};

}  // namespace tarvio::settings
