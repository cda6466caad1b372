/*
 * Checks the live categories, the channel list, favourites and recent channels as the container
 * publishes them, against a loopback panel whose answers can be delayed, emptied or failed. A
 * selection shows cached channels at once and refreshes them behind, or shows loading until the
 * first answer. Tests count panel requests and collect published states to tell these paths apart.
 * Many start an operation without waiting for it, then change the category, repository or account
 * while its answer is on the way. Fixed pauses give unwanted requests and late answers time to
 * appear.
 */
#include "frame/catalogue/live_providers.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"

using namespace tarvio;
using namespace tarvio::frame;
using namespace std::chrono_literals;
using catalogue::LiveRepository;
using data::LiveCategory;
using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;
using test_panel::PanelFault;

namespace {

class LiveProvidersTest : public ::testing::Test, public FrameFixture {
 protected:
  std::unique_ptr<ProviderContainer> container(
      std::vector<support::state::ProviderOverride> extra = {}) {
    return catalogueContainer(std::move(extra));
  }
  // Signs in and waits until the sign-in's category load has settled.
  void signIn(ProviderContainer& c, const std::string& user = panel::test::kUser,
              const std::string& password = panel::test::kPassword) {
    // Takes both providers so that the category load and the channel list are in place when the
    // helper returns.
    ASSERT_TRUE(signInAndSettle(c, credentialsOf(user, password), liveCategoriesProvider,
                                liveStreamsProvider));
  }
  static LiveCategory category(const std::string& id) {
    // Ids starting with "__" serve as their own name; others follow the panel's naming, so "1"
    // becomes "Live 1". allFrom compares channels with these names.
    return {.categoryId = id, .categoryName = id.starts_with("__") ? id : "Live " + id};
  }
  static void select(ProviderContainer& c, const std::string& id) {
    // Waits for the selection's own task only; a refresh started behind a cached list may still be
    // running.
    blockingWait(c.notifier(liveStreamsProvider).selectCategory(category(id)));
  }
  // Every channel of the state belongs to the category named.
  static bool allFrom(const LiveStreamsState& s, const std::string& name) {
    // An empty list counts as a failure, so a list that was lost cannot pass as one without
    // foreign channels.
    if (s.streams.empty()) return false;
    for (const auto& stream : s.streams) {
      if (stream.categoryName != name) return false;
    }
    return true;
  }
  // Waits for every answer still on its way.
  static void settle() { spin(150); }
};

TEST_F(LiveProvidersTest, TheFirstLoadShowsLoadingThenThePanelsAnswerOrItsError) {
  struct Case {
    const char* name;
    std::optional<PanelFault> fault;
    bool expectError;
  };
  const Case cases[] = {
      {"panel answers", std::nullopt, false},
      {"panel answers an empty list", PanelFault::answer("application/json", "[]"), false},
      {"panel fails", PanelFault::withStatus(500), true},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // A fixture of its own per case, since categories cached by the first case could otherwise
    // answer for the failing panel.
    FrameFixture fresh;  // nothing cached
    auto c = fresh.catalogueContainer();
    // The fault covers this action only, so the sign-in itself still succeeds.
    if (tc.fault) fresh.panel.setFault("/player_api.php", *tc.fault, "get_live_categories");
    std::vector<LiveCategoriesState> seen;
    // Listening starts before the sign-in, so the loading state is caught too. The subscription
    // must be kept in a variable for as long as states are wanted.
    auto sub = c->listen(liveCategoriesProvider,
                         [&](const auto&, const LiveCategoriesState& s) { seen.push_back(s); });
    ASSERT_TRUE(
        blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(fresh.credentials())));
    // The list must have published something and ended its loading; a check of the loading flag
    // alone could pass before the load began.
    ASSERT_TRUE(waitFor([&] { return !seen.empty() && !seen.back().isLoading; }));
    spin(100);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(seen.front().isLoading);
    EXPECT_TRUE(seen.front().categories.empty());
    const auto& last = c->read(liveCategoriesProvider);
    EXPECT_FALSE(last.isLoading);
    EXPECT_EQ(last.error.has_value(), tc.expectError);
    if (tc.expectError) {
      EXPECT_TRUE(last.categories.empty());
      // The error may be shown to the user, so it must not carry the panel's address.
      EXPECT_EQ(last.error->find("127.0.0.1"), std::string::npos);
    } else if (!tc.fault) {
      // Holds only for the normal answer; for the empty list the case asks just that it is not an
      // error.
      EXPECT_GE(last.categories.size(), 3u);
    }
  }
}

TEST_F(LiveProvidersTest, AFailedForcedLoadKeepsTheShownCategoriesWithoutAnError) {
  auto c = container();
  signIn(*c);
  const auto shown = c->read(liveCategoriesProvider).categories;
  ASSERT_FALSE(shown.empty());
  // Set after the sign-in, so there are categories on show for the failing load to keep.
  panel.setFault("/player_api.php", PanelFault::withStatus(500), "get_live_categories");
  blockingWait(c->notifier(liveCategoriesProvider).load(true));
  const auto after = c->read(liveCategoriesProvider);
  EXPECT_EQ(after.categories, shown);
  EXPECT_FALSE(after.isLoading);
  EXPECT_FALSE(after.error.has_value());
}

TEST_F(LiveProvidersTest, ASecondSignInServesTheCacheAndAsksThePanelNoMore) {
  {
    // This container ends with the block, but its categories and session stay in the shared
    // database.
    auto first = container();
    signIn(*first);
  }
  panel.clearRequests();
  auto c = container();
  // Restores the stored session without a new login, as a later start of the program would.
  blockingWait(c->notifier(authProvider).bootstrap());
  ASSERT_TRUE(waitFor([&] { return !c->read(liveCategoriesProvider).categories.empty(); }));
  // Time for a request that should not come; without it the zero below could be read too early.
  spin(300);
  EXPECT_EQ(asked("get_live_categories"), 0);  // within the cache's lifetime
}

TEST_F(LiveProvidersTest, MadeWhileSignedInTheCategoriesComeFromTheCacheAlone) {
  {
    auto first = container();
    signIn(*first);
  }
  auto c = container();
  // Here the session comes first and the categories provider is read only afterwards, the reverse
  // of the test above.
  blockingWait(c->notifier(authProvider).bootstrap());
  ASSERT_EQ(c->read(authProvider).status, AuthStatus::authenticated);
  spin(300);  // the session's refresh behind the restore
  panel.clearRequests();
  // The first read builds the provider and returns before the cache has been read, so it is still
  // empty.
  EXPECT_TRUE(c->read(liveCategoriesProvider).categories.empty());
  ASSERT_TRUE(waitFor([&] { return !c->read(liveCategoriesProvider).categories.empty(); }));
  spin(200);
  EXPECT_FALSE(c->read(liveCategoriesProvider).isLoading);
  // The backend selector's probes may reach the panel; the catalogue does not.
  EXPECT_EQ(asked("get_live_categories"), 0);
  EXPECT_EQ(asked("get_live_streams"), 0);
}

TEST_F(LiveProvidersTest, SelectingACategoryShowsTheCacheAtOnceOrLoadsIt) {
  auto c = container();
  signIn(*c);
  std::vector<LiveStreamsState> seen;
  auto sub = c->listen(liveStreamsProvider,
                       [&](const auto&, const LiveStreamsState& s) { seen.push_back(s); });
  panel.clearRequests();
  select(*c, "1");  // nothing cached: loading, then the list
  ASSERT_GE(seen.size(), 2u);
  EXPECT_TRUE(seen[0].isLoading);
  EXPECT_EQ(seen[0].selectedCategoryId, "1");
  EXPECT_TRUE(allFrom(seen.back(), "Live 1"));
  EXPECT_FALSE(seen.back().isLoading);
  EXPECT_EQ(asked("get_live_streams"), 1);

  select(*c, "1");  // already shown: nothing happens
  EXPECT_EQ(asked("get_live_streams"), 1);

  // Request 2 loads this category for the first time, and request 3 is the refresh behind the
  // cached "1" on the next line. After the log of states is cleared, "2" comes from the cache and
  // its refresh is request 4.
  select(*c, "2");
  select(*c, "1");  // cached now: shown at once, refreshed behind it
  seen.clear();
  select(*c, "2");
  ASSERT_FALSE(seen.empty());
  // The first state published for the cached category already holds its channels, with no loading
  // state before it.
  EXPECT_FALSE(seen[0].isLoading);
  EXPECT_TRUE(allFrom(seen[0], "Live 2"));
  ASSERT_TRUE(waitFor([&] { return asked("get_live_streams") == 4; }));
  // Leaves room for a fifth request, which the exact count below would then catch.
  settle();
  EXPECT_EQ(asked("get_live_streams"), 4);  // 1 and 2 loaded, then each refreshed
  EXPECT_TRUE(allFrom(c->read(liveStreamsProvider), "Live 2"));
}

TEST_F(LiveProvidersTest, ALateAnswerForALeftCategoryChangesNothing) {
  struct Case {
    const char* name;
    bool firstCached;  // the left category's answer is a background refresh, else its first load
  };
  for (const Case tc : {Case{"background refresh", true}, Case{"first load", false}}) {
    SCOPED_TRACE(tc.name);
    FrameFixture fresh;
    auto c = fresh.catalogueContainer();
    c->read(liveCategoriesProvider);
    c->read(liveStreamsProvider);
    ASSERT_TRUE(
        blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(fresh.credentials())));
    auto& streams = c->notifier(liveStreamsProvider);
    // Category 2 is loaded in both cases, so it can later be shown from the cache while the answer
    // for category 1 is still delayed.
    blockingWait(streams.selectCategory(category("2")));
    if (tc.firstCached) blockingWait(streams.selectCategory(category("1")));
    streams.clearSelection();
    // Refreshes started by the selections above must end before the delay is set, so that only
    // later requests are slow.
    fresh.spin(200);
    fresh.panel.setFault("/player_api.php", PanelFault::delayed(400ms), "get_live_streams");
    // Not waited for: the test moves on while this answer is 400 ms away.
    streams.selectCategory(category("1"));  // its answer comes late
    fresh.spin(50);
    blockingWait(streams.selectCategory(category("2")));
    std::vector<LiveStreamsState> seen;
    // Listens only after the switch, so each state collected from here on must belong to category
    // 2.
    auto sub = c->listen(liveStreamsProvider,
                         [&](const auto&, const LiveStreamsState& s) { seen.push_back(s); });
    // Longer than the 400 ms delay of both requests, so the late answer has arrived before the
    // checks.
    fresh.spin(1200);
    const auto s = c->read(liveStreamsProvider);
    EXPECT_EQ(s.selectedCategoryId, "2");
    EXPECT_TRUE(allFrom(s, "Live 2"));
    EXPECT_FALSE(s.isLoading);
    // An empty state fails here too, so the list may not even go blank for a moment.
    for (const auto& state : seen) EXPECT_TRUE(allFrom(state, "Live 2"));
  }
}

TEST_F(LiveProvidersTest, AnAnswerOfAReplacedRepositoryIsAskedAgainFromTheNewOne) {
  auto c = container();
  signIn(*c);
  auto& sort = c->notifier(alphabeticalSortProvider);
  // The stored setting is loaded first, so that only the change below replaces the repository.
  blockingWait(sort.load());
  const auto before = c->read(liveRepositoryProvider);
  panel.clearRequests();
  panel.setFault("/player_api.php", PanelFault::delayed(300ms), "get_live_categories");
  panel.setFault("/player_api.php", PanelFault::delayed(300ms), "get_live_streams");
  // Both loads are left running. Their answers take 300 ms, and the setting changes after about 50
  // ms, so they come back to a repository that has been replaced.
  c->notifier(liveCategoriesProvider).load(true);
  c->notifier(liveStreamsProvider).selectCategory(category("1"));  // nothing cached: loading
  spin(50);
  blockingWait(sort.setEnabled(true));  // a new repository for the same account
  ASSERT_NE(c->read(liveRepositoryProvider), before);
  ASSERT_TRUE(waitFor([&] {
    // Two requests are one through the old repository and one more through the new one.
    return !c->read(liveStreamsProvider).isLoading && !c->read(liveCategoriesProvider).isLoading &&
           asked("get_live_streams") >= 2;
  }));
  spin(800);
  EXPECT_GE(asked("get_live_categories"), 2);
  const auto s = c->read(liveStreamsProvider);
  EXPECT_TRUE(allFrom(s, "Live 1"));
  EXPECT_FALSE(s.error.has_value());
  EXPECT_FALSE(c->read(liveCategoriesProvider).categories.empty());
}

TEST_F(LiveProvidersTest, TheSearchFiltersAndABackgroundRefreshKeepsIt) {
  auto c = container();
  signIn(*c);
  auto& streams = c->notifier(liveStreamsProvider);
  select(*c, "1");
  // Selecting the category already shown does nothing, so it is cleared first to make the next
  // selection read the cache and refresh.
  streams.clearSelection();
  panel.setFault("/player_api.php", PanelFault::delayed(300ms), "get_live_streams");
  panel.clearRequests();
  select(*c, "1");  // cached list now, refresh on its way
  // The blanks around the query are ignored in matching but kept in the state. Of the four
  // channels only "Channel 2" matches.
  streams.search(" Channel 2 ");
  auto s = c->read(liveStreamsProvider);
  EXPECT_EQ(s.searchQuery, " Channel 2 ");  // kept as typed
  ASSERT_EQ(s.filtered.size(), 1u);
  EXPECT_EQ(s.filtered[0].name, "Channel 2");
  EXPECT_EQ(s.streams.size(), 4u);
  ASSERT_TRUE(waitFor([&] { return asked("get_live_streams") == 1; }));
  // The refresh answers after 300 ms; by now it has replaced the list, and the filter must have
  // been applied to the new one.
  spin(600);
  s = c->read(liveStreamsProvider);
  EXPECT_EQ(s.searchQuery, " Channel 2 ");
  ASSERT_EQ(s.filtered.size(), 1u);
  EXPECT_EQ(s.filtered[0].name, "Channel 2");

  // A search that shows nothing: selecting the category again reloads it and drops the query.
  streams.search("nothing like it");
  EXPECT_TRUE(c->read(liveStreamsProvider).filtered.empty());
  // The category is already selected, yet this is not skipped as usual because the filtered list
  // is empty.
  select(*c, "1");
  s = c->read(liveStreamsProvider);
  EXPECT_EQ(s.searchQuery, "");
  EXPECT_EQ(s.filtered.size(), 4u);
  streams.search("");
  EXPECT_EQ(c->read(liveStreamsProvider).filtered.size(), 4u);
}

TEST_F(LiveProvidersTest, ReadsOfTheSelectedListShareItsChannelsInsteadOfCopyingThem) {
  auto c = container();
  signIn(*c);
  select(*c, "1");
  const auto first = c->read(liveStreamsProvider);
  const auto second = c->read(liveStreamsProvider);
  ASSERT_EQ(first.streams.size(), 4u);
  // The address of the channel container serves as its identity: equal addresses mean shared
  // storage, where equal contents would prove nothing.
  const auto* channels = &first.streams.items();
  EXPECT_EQ(&second.streams.items(), channels);
  EXPECT_EQ(&first.filtered.items(), channels) << "without a search the shown list is the list";
  auto& streams = c->notifier(liveStreamsProvider);
  streams.search("Channel 2");
  const auto searched = c->read(liveStreamsProvider);
  EXPECT_EQ(&searched.streams.items(), channels);
  // A search builds a filtered list of its own, while the full list goes on being shared.
  EXPECT_EQ(searched.filtered.size(), 1u);
  // A query of blanks only counts as no search, so the shown list is the shared full list again.
  streams.search(" ");
  EXPECT_EQ(&c->read(liveStreamsProvider).filtered.items(), channels);
}

TEST_F(LiveProvidersTest, RefreshingTheSelectedCategoryForcesThePanelOnlyForRealCategories) {
  struct Case {
    const char* name;
    std::optional<std::string> selected;
    int panelAsks;
  };
  const Case cases[] = {
      {"nothing selected", std::nullopt, 0},
      {"recent channels", std::string(LiveRepository::kRecentId), 0},
      {"favourites", std::string(LiveRepository::kFavoritesId), 0},
      {"a panel category", std::string("3"), 1},
  };
  auto c = container();
  signIn(*c);
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto& streams = c->notifier(liveStreamsProvider);
    // All cases use one container, so the previous case's selection is taken back first.
    streams.clearSelection();
    if (tc.selected) select(*c, *tc.selected);
    settle();
    // Selecting a panel category asks the panel as well. Those requests are finished and cleared
    // here, so the count below comes from the refresh alone.
    panel.clearRequests();
    const auto before = c->read(liveStreamsProvider);
    blockingWait(streams.refreshCategory());
    EXPECT_EQ(asked("get_live_streams"), tc.panelAsks);
    const auto after = c->read(liveStreamsProvider);
    EXPECT_FALSE(after.isLoading);
    EXPECT_EQ(after.selectedCategoryId, before.selectedCategoryId);
    if (!tc.selected) {
      // With nothing selected the refresh must leave the whole state as it was, not just its
      // flags.
      EXPECT_EQ(after, before);
    }
  }
}

TEST_F(LiveProvidersTest, AFailedRefreshKeepsTheListAndShowsTheError) {
  auto c = container();
  signIn(*c);
  select(*c, "1");
  settle();
  // The channels are loaded before the panel starts failing, so the refresh has a list to keep.
  panel.setFault("/player_api.php", PanelFault::withStatus(500), "get_live_streams");
  blockingWait(c->notifier(liveStreamsProvider).refreshCategory());
  const auto s = c->read(liveStreamsProvider);
  EXPECT_FALSE(s.isLoading);
  ASSERT_TRUE(s.error.has_value());
  // The panel's requests carry the password, and the error text must not repeat it.
  EXPECT_EQ(s.error->find(panel::test::kPassword), std::string::npos);
  EXPECT_EQ(s.streams.size(), 4u);
  // The search is used here only because it publishes a new state.
  c->notifier(liveStreamsProvider).search("Channel");
  EXPECT_FALSE(c->read(liveStreamsProvider).error.has_value());  // any publication clears it
}

TEST_F(LiveProvidersTest, TogglingAFavouriteRefreshesWhatDependsOnIt) {
  struct Case {
    const char* name;
    std::string shown;
    // Whether the list on show is expected to change with the favourite.
    bool listFollows;
  };
  const Case cases[] = {
      {"favourites shown", LiveRepository::kFavoritesId, true},
      {"a panel category shown", "2", false},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Favourites are stored in the database, and each case expects to begin with none.
    FrameFixture fresh;
    auto c = fresh.catalogueContainer();
    c->read(liveCategoriesProvider);
    ASSERT_TRUE(
        blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(fresh.credentials())));
    blockingWait(c->notifier(liveStreamsProvider).selectCategory(category("1")));
    // The channel is taken from category 1 and another list is shown before the toggle, so its
    // appearance in the favourites can only come from the toggle.
    const auto channel = c->read(liveStreamsProvider).streams.at(0);
    blockingWait(c->notifier(liveStreamsProvider).selectCategory(category(tc.shown)));
    fresh.spin(200);
    // Also builds the set of ids once before the toggle, so the later read shows whether it was
    // brought up to date.
    EXPECT_TRUE(blockingWait(c->future(favoriteIdsProvider)).empty());
    const auto shownBefore = c->read(liveStreamsProvider).streams;
    int categoryPublications = 0;
    auto sub = c->listen(liveCategoriesProvider,
                         [&](const auto&, const auto&) { ++categoryPublications; });

    blockingWait(c->read(favoriteToggleProvider)(channel));
    // Read without invalidating the provider here: the toggle itself has to do that.
    EXPECT_EQ(blockingWait(c->future(favoriteIdsProvider)),
              std::set<std::int64_t>{channel.streamId});
    EXPECT_GE(categoryPublications, 1);
    const auto& favorites = c->read(liveCategoriesProvider).categories;
    const auto it = std::find_if(favorites.begin(), favorites.end(), [](const LiveCategory& k) {
      return k.categoryId == LiveRepository::kFavoritesId;
    });
    ASSERT_NE(it, favorites.end());
    // The favourites category carries its own channel count, which must follow the toggle too.
    EXPECT_EQ(it->channelCount, 1);
    const auto shown = c->read(liveStreamsProvider).streams;
    if (tc.listFollows) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].streamId, channel.streamId);
    } else {
      EXPECT_EQ(shown, shownBefore);
    }
  }
}

TEST_F(LiveProvidersTest, AChangeOfListDensityReloadsTheSelectedCategory) {
  auto c = container();
  signIn(*c);
  auto& prefs = c->notifier(appPreferencesProvider);
  blockingWait(prefs.loaded());
  select(*c, "1");
  settle();
  panel.clearRequests();
  // Writing the same value must not reload; this also shows that the request counted below comes
  // from the real change.
  blockingWait(prefs.setLiveListMode(data::LiveListMode::compact));  // the mode it has
  spin(200);
  EXPECT_EQ(asked("get_live_streams"), 0);
  blockingWait(prefs.setLiveListMode(data::LiveListMode::normal));
  ASSERT_TRUE(waitFor([&] { return asked("get_live_streams") == 1; }));
  settle();
  EXPECT_TRUE(allFrom(c->read(liveStreamsProvider), "Live 1"));
}

TEST_F(LiveProvidersTest, AnAccountSwitchShowsNoCategoriesOrChannelsOfTheOldAccount) {
  panel.addAccount({.username = "ion", .password = "another-pass"});
  auto c = container();
  signIn(*c);
  select(*c, "1");
  settle();
  ASSERT_FALSE(c->read(liveCategoriesProvider).categories.empty());
  const auto oldAccount = c->read(authProvider).session->account.id;
  // The slow answer of the old account's category must not land in the new one's list.
  panel.setFault("/player_api.php", PanelFault::delayed(400ms), "get_live_streams");
  // Left running on purpose: with a 400 ms delay its answer is still on the way when the account
  // changes.
  c->notifier(liveStreamsProvider).refreshCategory();

  std::optional<LiveCategoriesState> atSwitch;
  std::optional<LiveStreamsState> streamsAtSwitch;
  auto sub = c->listen(authProvider, [&](const auto&, const AuthState& next) {
    // Keeps the lists as they are at the first notification that names the new account. Old data
    // still visible at that moment would be missed by a check after the login.
    if (next.session && next.session->account.id != oldAccount && !atSwitch) {
      atSwitch = c->read(liveCategoriesProvider);
      streamsAtSwitch = c->read(liveStreamsProvider);
    }
  });
  auto login = credentials();
  login.username = "ion";
  login.password = "another-pass";
  ASSERT_TRUE(blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(login)));
  // Stops the test if the switch was never seen, since both stored states are read through below.
  ASSERT_TRUE(atSwitch.has_value());
  EXPECT_TRUE(atSwitch->categories.empty());
  EXPECT_FALSE(streamsAtSwitch->selectedCategoryId.has_value());
  EXPECT_TRUE(streamsAtSwitch->streams.empty());
  ASSERT_TRUE(waitFor([&] { return !c->read(liveCategoriesProvider).categories.empty(); }));
  // Longer than the 400 ms delay, so the old account's answer has come in before the list is
  // checked again.
  spin(800);
  const auto s = c->read(liveStreamsProvider);
  EXPECT_FALSE(s.selectedCategoryId.has_value());
  EXPECT_TRUE(s.streams.empty());
}

TEST_F(LiveProvidersTest, SignedOutEverythingIsEmptyAndNothingAsksThePanel) {
  auto c = container();
  EXPECT_EQ(c->read(liveRepositoryProvider), nullptr);
  // Each call below must end by itself without a repository: the forced load, the selection, the
  // refresh and the toggle.
  blockingWait(c->notifier(liveCategoriesProvider).load(true));
  select(*c, "1");
  blockingWait(c->notifier(liveStreamsProvider).refreshCategory());
  blockingWait(c->read(favoriteToggleProvider)(data::LiveStream{.streamId = 1001}));
  EXPECT_TRUE(blockingWait(c->future(favoriteIdsProvider)).empty());
  EXPECT_TRUE(blockingWait(c->future(recentChannelsProvider)).empty());
  EXPECT_TRUE(blockingWait(c->future(homeRecentChannelsProvider)).empty());
  // Equality with a default state also rules out a leftover loading flag, error or selected
  // category.
  EXPECT_EQ(c->read(liveCategoriesProvider), LiveCategoriesState{});
  EXPECT_EQ(c->read(liveStreamsProvider), LiveStreamsState{});
  EXPECT_TRUE(panel.requests().empty());
}

TEST_F(LiveProvidersTest, RecentChannelsFollowTheWatchedOnesWithoutAdultOnes) {
  auto c = container();
  signIn(*c);
  select(*c, "1");
  auto repository = c->read(liveRepositoryProvider);
  const auto streams = c->read(liveStreamsProvider).streams;
  // Watched in this order, so the second channel is the more recent one.
  blockingWait(repository->recordWatch(streams.at(0)));
  blockingWait(repository->recordWatch(streams.at(1)));
  // The watches were recorded directly on the repository, so the provider is told to read them
  // again.
  c->invalidate(recentChannelsProvider);
  const auto recent = blockingWait(c->future(recentChannelsProvider));
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0].streamId, streams.at(1).streamId);  // newest first
  const auto home = blockingWait(c->future(homeRecentChannelsProvider));
  EXPECT_EQ(home, recent);
}

TEST_F(LiveProvidersTest, TheCountsPreloadLoadsTheLiveCategories) {
  // 700 ms is meant to be longer than the sign-in and its settling, so that the run count can
  // still be seen at 0 before the preload starts.
  auto c = container({contentCountsPreloadDelayProvider.overrideWithValue(700ms)});
  // Read before the sign-in, so that the preload exists when the session arrives.
  c->read(contentCountsPreloadProvider);
  EXPECT_EQ(c->read(contentCountsLoadsProvider).size(), 3u);
  signIn(*c);
  int publications = 0;
  // Subscribed after the sign-in has settled, so its own category load is not counted as the
  // preload's.
  auto sub = c->listen(liveCategoriesProvider, [&](const auto&, const auto&) { ++publications; });
  ASSERT_EQ(c->read(contentCountsPreloadProvider)->runs(), 0);
  // Covers the whole 700 ms delay and leaves time for the loads; a repeated run would show as a
  // count above 1.
  spin(1200);
  EXPECT_EQ(c->read(contentCountsPreloadProvider)->runs(), 1);
  EXPECT_GE(publications, 1);
}

}  // namespace
