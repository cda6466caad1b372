/*
 * Checks how DeviceIdentityService chooses a device id and keeps it, and how DeviceSecureStore
 * stores the token and the last sync time. A platform id gets a prefix and is stored; without one
 * a random UUID is stored, and later calls return what the store holds. The tests read the
 * in-memory store's raw entries through entry(), so they check what was written and not only what
 * was returned.
 */
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "panel/operator/device_identity_service.h"
#include "panel/operator/device_secure_store.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"

using namespace tarvio;
using namespace tarvio::panel;
using support::blockingWait;
using support::secure_store::InMemorySecureStore;
using support::secure_store::SecureStoreError;

namespace {

// Stands in for the Windows device id, which this machine does not have.
class FixedDeviceIdSource : public DeviceIdSource {
 public:
  std::optional<std::string> id;
  bool fail = false;

  QCoro::Task<std::optional<std::string>> windowsDeviceId() override {
    // The function is a coroutine, so this reaches whoever awaits the task, as a failing system
    // call would.
    if (fail) throw std::runtime_error("device information unavailable");
    co_return std::optional<std::string>(id);  // a copy: QCoro 0.8 moves from a returned lvalue
  }
};

// Gives nullopt for a missing key, which keeps it apart from an entry that holds an empty text.
std::optional<QString> entry(const InMemorySecureStore& store, const char* key) {
  const auto it = store.entries().find(QString::fromLatin1(key));
  if (it == store.entries().end()) return std::nullopt;
  return it->second;
}

// The whole text must match, in lower case, with 4 as the version digit and 8, 9, a or b as the
// variant digit. An id with the "hw:windows:" prefix therefore never passes.
bool isUuidV4(const std::string& id) {
  static const std::regex form(
      "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  return std::regex_match(id, form);
}

}  // namespace

TEST(DeviceIdentityService, TheWindowsIdTrimmedBecomesTheStoredId) {
  InMemorySecureStore store;
  FixedDeviceIdSource source;
  // The spaces and the line end must go, while the letters keep their case.
  source.id = "  6F9619FF-8B86-D011-B42D-00C04FC964FF \n";
  DeviceIdentityService service(DeviceSecureStore(store), source);
  const std::string expected = "hw:windows:6F9619FF-8B86-D011-B42D-00C04FC964FF";
  EXPECT_EQ(blockingWait(service.getIdentity()).deviceId, expected);
  EXPECT_EQ(entry(store, "device_uuid_v1"), QString::fromStdString(expected));
  EXPECT_EQ(entry(store, "device_hwid_v1"), QString::fromStdString(expected));

  // The stored id stays when the machine's id changes; the hardware entry follows it.
  source.id = "NEW-ID";
  // A new service on the same store acts like a restart, so the old id can only come from the
  // store.
  DeviceIdentityService later(DeviceSecureStore(store), source);
  EXPECT_EQ(blockingWait(later.getIdentity()).deviceId, expected);
  EXPECT_EQ(entry(store, "device_hwid_v1"), "hw:windows:NEW-ID");
}

TEST(DeviceIdentityService, WithoutAPlatformIdARandomUuidIsKept) {
  InMemorySecureStore store;
  // The braces matter: with round ones this line would declare a function that takes a
  // DeviceSecureStore.
  DeviceIdentityService service{DeviceSecureStore(store)};  // this platform has no Windows id
  const auto first = blockingWait(service.getIdentity()).deviceId;
  EXPECT_TRUE(isUuidV4(first)) << first;
  EXPECT_FALSE(entry(store, "device_hwid_v1"));
  EXPECT_EQ(blockingWait(service.getIdentity()).deviceId, first);

  FixedDeviceIdSource failing;
  // A source that throws is treated like one without an id; the exception does not reach the
  // caller.
  failing.fail = true;
  InMemorySecureStore other;
  // Uses a store of its own, because the first one would hand back the id it already holds.
  DeviceIdentityService unlucky(DeviceSecureStore(other), failing);
  const auto id = blockingWait(unlucky.getIdentity()).deviceId;
  EXPECT_TRUE(isUuidV4(id)) << id;
  EXPECT_NE(id, first);
}

TEST(DeviceIdentityService, AnEmptyStoredIdIsReplacedAndStoreFailuresReachTheCaller) {
  InMemorySecureStore store;
  DeviceSecureStore handle(store);
  blockingWait(handle.write("device_uuid_v1", ""));
  DeviceIdentityService service{handle};
  const auto id = blockingWait(service.getIdentity()).deviceId;
  EXPECT_TRUE(isUuidV4(id));
  EXPECT_EQ(entry(store, "device_uuid_v1"), QString::fromStdString(id));

  store.setMode(InMemorySecureStore::Mode::fail);
  // The service had its id a moment ago and still fails, so it asks the store on each call.
  EXPECT_THROW(blockingWait(service.getIdentity()), SecureStoreError);
}

TEST(DeviceSecureStore, TokenAndLastSyncTime) {
  InMemorySecureStore store;
  DeviceSecureStore handle(store);
  EXPECT_FALSE(blockingWait(handle.deviceToken()));
  EXPECT_FALSE(blockingWait(handle.userSyncLastSyncUtc()));
  blockingWait(handle.write("qor_device_token", "tok-1"));
  EXPECT_EQ(blockingWait(handle.deviceToken()), "tok-1");

  // 7200 seconds is the +02:00 in the stored text, and the 250 ms must survive as well.
  const QDateTime at(QDate(2024, 3, 1), QTime(10, 30, 15, 250), Qt::OffsetFromUTC, 7200);
  blockingWait(handle.saveUserSyncLastSyncUtc(at));
  EXPECT_EQ(entry(store, "qor_user_sync_last_sync_utc"), "2024-03-01T10:30:15.250+02:00");
  // QDateTime compares moments and not offsets, so the offset is covered by the text check above.
  EXPECT_EQ(blockingWait(handle.userSyncLastSyncUtc()), at);

  // Text that is no valid time, such as month 13, reads as no sync yet and not as an error.
  for (const char* text : {"", "yesterday", "2024-13-45T99:00:00"}) {
    SCOPED_TRACE(text);
    blockingWait(handle.write("qor_user_sync_last_sync_utc", text));
    EXPECT_FALSE(blockingWait(handle.userSyncLastSyncUtc()));
  }
}
