#pragma once

#include <optional>
#include <string>

#include <QDateTime>

namespace tarvio::settings {

// What the sync state notifier shows. copyWith keeps every field it is not given.
struct UserSyncState {
  std::optional<QDateTime> lastSyncUtc;
  bool isSyncing = false;            // a manual or start-up sync is running
  bool autoSyncEnabled = false;      // off until the stored switch says otherwise
  std::optional<std::string> error;  // the last manual or start-up sync's failure, until the next

  struct Changes {
    std::optional<QDateTime> lastSyncUtc{};
    std::optional<bool> isSyncing{};
    std::optional<bool> autoSyncEnabled{};
  };
  UserSyncState copyWith(const Changes& changes) const {
    UserSyncState next = *this;
    if (changes.lastSyncUtc) next.lastSyncUtc = changes.lastSyncUtc;
    if (changes.isSyncing) next.isSyncing = *changes.isSyncing;
    if (changes.autoSyncEnabled) next.autoSyncEnabled = *changes.autoSyncEnabled;
    return next;
  }

  bool operator==(const UserSyncState&) const = default;
};

}  // namespace tarvio::settings
