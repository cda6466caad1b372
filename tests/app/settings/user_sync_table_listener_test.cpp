#include "settings/user_sync_table_listener.h"

#include <memory>

#include <gtest/gtest.h>

#include "app/settings/spin_until.h"
#include "app/settings/user_sync_fixture.h"
#include "data/local/favorite_live_dao.h"
#include "settings/user_sync_mark_dirty.h"
#include "settings/user_sync_policy.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::settings::test {
namespace {

using namespace std::chrono_literals;
using support::blockingWait;
using Marks = UserSyncDirtyTracker::Marks;

class UserSyncTableListenerTest : public UserSyncFixture {
 protected:
  void TearDown() override { UserSyncTableListener::installProcessWide({}); }
};

// A store's change reaches the installed service as a mark; once the service is gone, nothing.
TEST_F(UserSyncTableListenerTest, StoreChangesBecomeTheServicesMarks) {
  blockingWait(UserSyncPolicy::setAutoSyncEnabled(store, true));
  auto service = std::make_shared<UserSyncService>(helper, store, options(1h));
  service->bindAccountId(1);
  data::FavoriteLiveDao favourites(helper, clock);

  blockingWait(favourites.addFavorite(1, data::LiveStream{.name = "Before", .streamId = 3}));
  EXPECT_TRUE(blockingWait(service->tracker().peekDirty()).empty());  // nobody listens yet

  UserSyncTableListener::installProcessWide(service);
  blockingWait(favourites.addFavorite(1, data::LiveStream{.name = "One", .streamId = 4}));
  userSyncMarkDirty("radio_favorites");  // not a synced section
  ASSERT_TRUE(spinUntil([&] { return service->pushScheduled(); }));
  EXPECT_EQ(blockingWait(service->tracker().peekDirty()), (Marks{{"favorites", kStart}}));

  service.reset();
  clock.advance(50);  // a mark made now would be later than the one stored
  blockingWait(favourites.addFavorite(1, data::LiveStream{.name = "After", .streamId = 5}));
  userSyncMarkDirty("epg_settings");
  // The marks stored so far are all there is.
  UserSyncDirtyTracker tracker(store, clock);
  EXPECT_EQ(blockingWait(tracker.peekDirty()), (Marks{{"favorites", kStart}}));
}

}  // namespace
}  // namespace tarvio::settings::test
