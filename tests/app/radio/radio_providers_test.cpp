/*
 * Checks which account the radio providers serve, before and after a sign-in, on a container built
 * from the radio and frame fixtures. Each test makes its own container and reads the providers;
 * the second also signs in and compares the repositories on either side.
 */
#include "radio/radio_providers.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "radio_test_fixture.h"

namespace tarvio::radio {
namespace {

using frame::test::FrameFixture;

class RadioProvidersTest : public ::testing::Test {
 protected:
  std::unique_ptr<support::state::ProviderContainer> container() {
    auto options = radio.options({0}, -1);
    return std::make_unique<support::state::ProviderContainer>(
        frame.overrides({radioDirectoryOptionsProvider.overrideWithValue(std::move(options))}));
  }

  test::RadioFixture radio;
  FrameFixture frame;
};

TEST_F(RadioProvidersTest, SignedOutTheRepositoryIsAccountZerosAndNoPlaybackAddresses) {
  auto c = container();
  const auto repository = c->read(radioBrowserRepositoryProvider);
  ASSERT_TRUE(repository);
  EXPECT_EQ(repository->accountId(), 0);
  EXPECT_FALSE(c->read(radioRepositoryProvider));
}

TEST_F(RadioProvidersTest, ASignInBringsANewRepositoryAndTheAccountsAddresses) {
  auto c = container();
  const auto before = c->read(radioBrowserRepositoryProvider);
  // Reading the browse state here creates it before the sign-in; a first read later would not show
  // that it survives the change of session.
  c->read(radioBrowserUiProvider);
  ASSERT_TRUE(support::blockingWait(
      c->notifier(frame::authProvider).loginFromResolvedCredentials(frame.credentials())));
  const auto after = c->read(radioBrowserRepositoryProvider);
  EXPECT_NE(after, before);
  EXPECT_GT(after->accountId(), 0);
  const auto addresses = c->read(radioRepositoryProvider);
  ASSERT_TRUE(addresses);
  // The browse state outlives the session change and reads the new repository.
  auto& ui = c->notifier(radioBrowserUiProvider);
  EXPECT_TRUE(support::blockingWait(
      ui.toggleFavorite({.stationuuid = "a", .name = "A", .url = "http://a"})));
  EXPECT_EQ(support::blockingWait(after->getFavorites()).size(), 1u);
  // The old repository is still held here, and its empty list shows that the favorite went to the
  // new account alone.
  EXPECT_TRUE(support::blockingWait(before->getFavorites()).empty());
}

}  // namespace
}  // namespace tarvio::radio
