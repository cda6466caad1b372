#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "frame/common/scoped_view_model.h"
#include "shell/global_search_row.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::support::router {
class Router;
}

namespace tarvio::shell {

// The page of "/search": every text change searches at once; the hint, the no-results text or up
// to three sections; movie and series rows open their detail pages.
class GlobalSearchViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY resultsChanged)
  Q_PROPERTY(View view READ view NOTIFY resultsChanged)
  Q_PROPERTY(QString message READ message NOTIFY resultsChanged)
  // The live, movie and series sections, each a heading row before its results.
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rows CONSTANT)
  Q_PROPERTY(QString title READ title NOTIFY resultsChanged)

 public:
  enum class View { Hint, Empty, Results };
  Q_ENUM(View)

  explicit GlobalSearchViewModel(QObject* parent = nullptr);
  GlobalSearchViewModel(support::state::ProviderContainer& container, QObject* parent = nullptr);
  ~GlobalSearchViewModel() override;

  QString text() const { return m_text; }
  void setText(const QString& text);
  bool loading() const;
  View view() const;
  QString message() const;
  ui::RecordListModelBase* rows() { return &m_rows; }
  const std::vector<GlobalSearchRow>& rowList() const { return m_rows.rows(); }
  QString title() const;

  // A result row chosen: a channel plays among the results, a movie or series opens its page.
  Q_INVOKABLE void open(int row);
  // Escape: pops when there is something to pop.
  Q_INVOKABLE bool back();

 signals:
  void textChanged();
  void resultsChanged();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  void resultsUpdated();
  std::vector<GlobalSearchRow> buildRows() const;

  support::state::ProviderContainer* m_container = nullptr;
  std::shared_ptr<support::router::Router> m_router;
  support::state::Subscription m_results;
  support::state::Subscription m_preferences;
  QString m_text;
  ui::RecordListModel<GlobalSearchRow> m_rows;
};

}  // namespace tarvio::shell
