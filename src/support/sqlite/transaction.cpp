/*
 * Ties an SQLite transaction to a scope, with m_open telling the destructor whether to roll back.
 */
#include "support/sqlite/transaction.h"

namespace tarvio::support::sqlite {

Transaction::Transaction(Database& db, TransactionKind kind) : m_db(db) {
  switch (kind) {
    case TransactionKind::deferred:
      m_db.exec("BEGIN DEFERRED");
      break;
    case TransactionKind::immediate:
      m_db.exec("BEGIN IMMEDIATE");
      break;
    case TransactionKind::exclusive:
      m_db.exec("BEGIN EXCLUSIVE");
      break;
  }
}

Transaction::~Transaction() {
  if (m_open) {
    try {
      rollback();
    } catch (...) {
      // A failed rollback leaves SQLite to roll back when the connection closes.
    }
  }
}

void Transaction::commit() {
  m_db.exec("COMMIT");
  // Reached only if COMMIT did not throw; otherwise the destructor still rolls back.
  m_open = false;
}

void Transaction::rollback() {
  m_open = false;
  // SQLite ends the transaction itself after some errors, and a ROLLBACK would then fail.
  if (m_db.isOpen() && m_db.inTransaction()) m_db.exec("ROLLBACK");
}

}  // namespace tarvio::support::sqlite
