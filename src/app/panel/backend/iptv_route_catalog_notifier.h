#pragma once

#include <QObject>

namespace tarvio::panel {

// Tells the application that a new route catalogue was stored. One per process; UI thread.
class IptvRouteCatalogNotifier : public QObject {
  Q_OBJECT

 public:
  static IptvRouteCatalogNotifier& instance();

  void notifyCatalogUpdated() { emit updated(); }

 signals:
  void updated();
};

}  // namespace tarvio::panel
