#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::support::router {
class Router;
}

namespace tarvio::shell {

// The page of "/search": every text change searches at once; the hint, the no-results text or up
// to three sections; movie and series rows open their detail pages.
class GlobalSearchViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY resultsChanged)
  // "hint", "empty" or "results".
  Q_PROPERTY(QString view READ view NOTIFY resultsChanged)
  Q_PROPERTY(QString message READ message NOTIFY resultsChanged)
  Q_PROPERTY(QVariantList sections READ sections NOTIFY resultsChanged)
  Q_PROPERTY(QString title READ title NOTIFY resultsChanged)

 public:
  explicit GlobalSearchViewModel(QObject* parent = nullptr);
  GlobalSearchViewModel(support::state::ProviderContainer& container, QObject* parent = nullptr);
  ~GlobalSearchViewModel() override;

  QString text() const { return m_text; }
  void setText(const QString& text);
  bool loading() const;
  QString view() const;
  QString message() const;
  // Each: kind ("live", "movies", "series"), title and rows (title, subtitle, number, id).
  QVariantList sections() const;
  QString title() const;

  Q_INVOKABLE void open(const QString& kind, int index);
  // Escape: pops when there is something to pop.
  Q_INVOKABLE bool back();

 signals:
  void textChanged();
  void resultsChanged();

 private:
  void attach();

  support::state::ProviderContainer* m_container;
  std::shared_ptr<support::router::Router> m_router;
  support::state::Subscription m_results;
  support::state::Subscription m_preferences;
  QString m_text;
};

}  // namespace tarvio::shell
