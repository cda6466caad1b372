#include "support/secure_store/keychain_secure_store.h"

#include <gtest/gtest.h>

#include <QUuid>

#include "support/coro/blocking_wait.h"

using namespace tarvio;
using support::blockingWait;

namespace {

// Runs only inside a session with an unlocked keyring (the keyring ctest entry starts one).
TEST(KeychainSecureStore, WritesReadsAndDeletesThroughThePlatformKeyring) {
  if (qEnvironmentVariable("TARVIO_KEYRING_TEST") != "1") GTEST_SKIP() << "no keyring session";
  support::secure_store::KeychainSecureStore store("Tarvio Pro tests");
  const QString key =
      "pwd_http://panel.tv:8080_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  EXPECT_EQ(blockingWait(store.read(key)), std::nullopt);
  blockingWait(store.write(key, "Pa&s=w+rd/ü"));
  EXPECT_EQ(blockingWait(store.read(key)), "Pa&s=w+rd/ü");
  blockingWait(store.remove(key));
  EXPECT_EQ(blockingWait(store.read(key)), std::nullopt);
  blockingWait(store.remove(key));  // removing nothing is fine
}

}  // namespace
