#pragma once

#include <QCoro/QCoroTask>

namespace tarvio::catalogue {

// The skip-intro windows of movies and episodes. A least form: syncing and reading come with the
// operator content clients; the frame already shares one instance.
class IntroCatalogRepository {
 public:
  IntroCatalogRepository() = default;
  IntroCatalogRepository(const IntroCatalogRepository&) = delete;
  IntroCatalogRepository& operator=(const IntroCatalogRepository&) = delete;

  // Fetches the windows when the stored ones are due (nothing to fetch yet in this form).
  QCoro::Task<void> syncIfNeeded() { co_return; }
};

}  // namespace tarvio::catalogue
