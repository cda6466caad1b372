#pragma once

#include <cstdint>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "panel/backend/store/iptv_backend_state_row.h"
#include "support/time/clock.h"

namespace tarvio::panel {

// One row of iptv_backend_state per account: the backend selector's saved state. Catches
// nothing: a database error fails the returned task.
class IptvBackendStateDao {
 public:
  explicit IptvBackendStateDao(data::DatabaseHelper& helper = data::DatabaseHelper::instance(),
                               const support::Clock& clock = support::Clock::system());

  // The account's row, read tolerantly: unreadable endpoints, scores or stability give empty
  // values (scores read before an unreadable one stay; scores of endpoints no longer listed are
  // dropped).
  QCoro::Task<std::optional<IptvBackendStateRow>> getForAccount(std::int64_t accountId);
  // Replaces the account's row, with updated_at = now.
  QCoro::Task<void> upsert(IptvBackendStateRow row);
  // No row is no error.
  QCoro::Task<void> deleteForAccount(std::int64_t accountId);

 private:
  data::DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::panel
