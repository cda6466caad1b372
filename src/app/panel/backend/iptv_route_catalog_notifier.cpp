/*
 * Builds the one notifier on the first call; later calls share it.
 */
#include "panel/backend/iptv_route_catalog_notifier.h"

namespace tarvio::panel {

IptvRouteCatalogNotifier& IptvRouteCatalogNotifier::instance() {
  static IptvRouteCatalogNotifier notifier;
  return notifier;
}

}  // namespace tarvio::panel
