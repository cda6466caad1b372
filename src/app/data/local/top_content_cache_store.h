#pragma once

#include <cstdint>
#include <optional>

#include <QCoro/QCoroTask>

#include <QString>

#include "data/records/top_content_response.h"

namespace tarvio::data {

// The last non-empty top-content answer of each account, as "top_content_<account id>.json"
// in the application-support folder. Never reports a failure: a write that fails keeps the old
// file (or none) and a read that fails gives none. UI thread only.
class TopContentCacheStore {
 public:
  // The per-user application-support folder, where the program keeps its store.
  static QString userFolder();
  // A store over the folder (made when missing).
  explicit TopContentCacheStore(QString folder);

  // Replaces the account's file, flushed to disk before it takes the old one's place.
  QCoro::Task<void> write(std::int64_t accountId, TopContentResponse response);
  // None without a file, or for a file that is not a JSON object of the answer's shape.
  QCoro::Task<std::optional<TopContentResponse>> read(std::int64_t accountId);

  QString fileFor(std::int64_t accountId) const;

 private:
  QString m_folder;
};

}  // namespace tarvio::data
