#include "frame/startup_content_warmup.h"

#include <gtest/gtest.h>

#include "frame/app_preferences_provider.h"
#include "frame/live_providers.h"
#include "frame/startup_providers.h"
#include "frame_test_fixture.h"

using namespace std::chrono_literals;
using namespace tarvio;
using namespace tarvio::frame;
using frame::test::FrameFixture;
using support::blockingWait;

namespace {

// A start over what an earlier run left: `cachedCategory` (when given) has its channels stored,
// `remembered` is the stored browse position. The session is restored and settled.
std::unique_ptr<support::state::ProviderContainer> restoredStart(
    FrameFixture& f, std::optional<std::string> cachedCategory,
    std::optional<std::string> remembered) {
  {
    auto earlier = f.makeContainer();
    EXPECT_TRUE(blockingWait(
        earlier->notifier(authProvider).loginFromResolvedCredentials(f.credentials())));
    auto repository = earlier->read(liveRepositoryProvider);
    if (cachedCategory) blockingWait(repository->getStreamsForCategory(*cachedCategory));
    blockingWait(earlier->notifier(appPreferencesProvider).loaded());
    if (remembered) {
      blockingWait(earlier->notifier(appPreferencesProvider).setLastLiveBrowse(remembered, {}));
    }
    FrameFixture::spin(200);  // the session's background refresh ends with its container
  }
  auto c = f.makeContainer();
  blockingWait(c->notifier(authProvider).bootstrap());
  blockingWait(c->notifier(appPreferencesProvider).loaded());
  FrameFixture::spin(200);  // the restored session's refresh has landed
  return c;
}

TEST(StartupContentWarmupTest, TheRestoredCategoryIsTheRememberedOneElseTheFirstCachedOne) {
  struct Row {
    const char* name;
    std::optional<std::size_t> cached;
    std::optional<std::string> remembered;  // a category index, or an unknown id
    std::optional<std::size_t> selected;
  };
  const Row rows[] = {
      {"remembered and listed", std::nullopt, "2", 2},
      {"no memory: the first with cached channels", 1, std::nullopt, 1},
      {"remembered but gone: the cached one", 1, "no-such", 1},
      {"nothing cached, nothing remembered", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FrameFixture f;
    const auto category = [&](std::size_t i) {
      return f.panel.catalogue().liveCategories().at(i).id;
    };
    std::optional<std::string> cached, remembered = row.remembered;
    if (row.cached) cached = category(*row.cached);
    if (remembered == "2") remembered = category(2);
    auto c = restoredStart(f, cached, remembered);
    f.panel.clearRequests();

    blockingWait(StartupContentWarmup::warm(*c));

    EXPECT_TRUE(c->read(contentCacheReadyProvider));
    EXPECT_FALSE(c->read(liveCategoriesProvider).categories.empty());
    const auto streams = c->read(liveStreamsProvider);
    if (row.selected) {
      EXPECT_EQ(streams.selectedCategoryId, category(*row.selected));
      EXPECT_FALSE(streams.streams.empty());
    } else {
      EXPECT_EQ(streams.selectedCategoryId, std::nullopt);
    }
    // A cached category opens without waiting for the panel's channel list.
    if (row.cached && row.selected == row.cached) {
      EXPECT_FALSE(streams.isLoading);
    }
    FrameFixture::spin(300);  // background refreshes end with their container
  }
}

}  // namespace
