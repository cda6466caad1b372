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

// Runs only inside a session whose keyring was stopped after it started (the hung-keyring ctest
// entry): the bus takes the call, the keyring never answers, the bus gives up after its own wait.
TEST(KeychainSecureStore, AKeyringThatNeverAnswersIsReportedAsNoAnswer) {
  if (qEnvironmentVariable("TARVIO_KEYRING_HUNG") != "1") GTEST_SKIP() << "no stopped keyring";
  support::secure_store::KeychainSecureStore store("Tarvio Pro tests");
  const QString key = "pwd_http://panel.tv_" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  try {
    blockingWait(store.write(key, "secret"));
    ADD_FAILURE() << "a stopped keyring stored the password";
  } catch (const support::secure_store::SecureStoreError& e) {
    EXPECT_TRUE(e.noAnswer()) << e.what();
    EXPECT_FALSE(e.noKeyring()) << e.what();
  }
}

}  // namespace
