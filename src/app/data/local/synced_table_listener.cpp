/*
 * Keeps the listener pointer in a function-local static that starts as null; install overwrites it
 * and notify reads it afresh on each call.
 */
#include "data/local/synced_table_listener.h"

namespace tarvio::data {

namespace {

SyncedTableListener*& installed() {
  static SyncedTableListener* listener = nullptr;
  return listener;
}

}  // namespace

void SyncedTableListener::install(SyncedTableListener* listener) { installed() = listener; }

void SyncedTableListener::notify(std::string_view table) {
  if (SyncedTableListener* listener = installed()) listener->syncedTableChanged(table);
}

}  // namespace tarvio::data
