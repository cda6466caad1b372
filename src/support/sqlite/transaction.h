#pragma once

#include "support/sqlite/database.h"

namespace tarvio::support::sqlite {

enum class TransactionKind { deferred, immediate, exclusive };

// Begins on construction; rolls back on destruction unless commit() ran.
class Transaction {
 public:
  explicit Transaction(Database& db, TransactionKind kind = TransactionKind::deferred);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();
  void rollback();

 private:
  Database& m_db;
  bool m_open = true;
};

}  // namespace tarvio::support::sqlite
