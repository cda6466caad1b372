/*
 * Tests routing at three levels: the redirect decision as a table, the reading of page parameters
 * from matched routes, and a real router that reacts to the sign-in state. The redirect takes the
 * session state, a path and a flag it may change, and returns a new location or nothing to stay
 * put. The router test then shows the same decisions applied to navigation and to a change in
 * authProvider.
 */
#include "frame/routes/app_redirect.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/router/route_matcher.h"
#include "support/secure_store/in_memory_secure_store.h"

using namespace tarvio;
using namespace tarvio::frame;

namespace {

TEST(AppRedirect, TheRedirectTable) {
  using S = AuthStatus;
  struct Case {
    S status;
    // The first three go into the redirect's state in this order; flag is the starting value of
    // the variable it may clear, and flagAfter is what must remain.
    bool session, content, splash, flag;
    const char* location;
    std::optional<std::string> expected;
    bool flagAfter;
  };
  // The flag forces one visit to /home. With it set, /live is sent to /home and the flag stays
  // true; only the pass that finds /home as the location clears it, after which /live is left
  // alone. Until content is ready, a signed-in user is held on "/".
  const std::vector<Case> cases = {
      {S::unknown, false, false, false, true, "/live", "/", true},
      {S::unknown, false, false, false, true, "/", std::nullopt, true},
      {S::loading, false, false, false, true, "/home", "/", true},
      {S::loading, false, false, false, true, "/login", std::nullopt, true},
      {S::loading, true, true, true, false, "/live", std::nullopt, false},  // a known session
      {S::unauthenticated, false, true, true, false, "/home", "/login", false},
      {S::unauthenticated, false, true, true, false, "/player", "/login", false},
      {S::unauthenticated, false, true, true, false, "/settings?section=cache", "/login", false},
      {S::unauthenticated, false, true, true, false, "/login", std::nullopt, false},
      {S::authenticated, true, false, false, true, "/home", "/", true},
      {S::authenticated, true, false, false, true, "/", std::nullopt, true},
      {S::authenticated, true, true, false, true, "/", std::nullopt, true},  // splash still leaving
      {S::authenticated, true, true, true, true, "/live", "/home", true},
      {S::authenticated, true, true, false, true, "/live", "/home", true},
      {S::authenticated, true, true, true, true, "/home", std::nullopt, false},  // flag cleared
      {S::authenticated, true, true, false, false, "/", std::nullopt, false},
      {S::authenticated, true, true, false, false, "/live", std::nullopt, false},
      {S::authenticated, true, true, true, false, "/", "/home", false},
      {S::authenticated, true, true, true, false, "/login", "/home", false},
      {S::authenticated, true, true, true, false, "/movies/12", std::nullopt, false},
  };
  for (const auto& c : cases) {
    // A mutable copy is needed because the redirect writes to its flag argument and the table rows
    // are const.
    bool flag = c.flag;
    const auto got = AppRedirect::redirect({c.status, c.session, c.content, c.splash},
                                           support::router::RouteMatcher::pathOf(c.location), flag);
    EXPECT_EQ(got, c.expected) << static_cast<int>(c.status) << " " << c.location;
    EXPECT_EQ(flag, c.flagAfter) << static_cast<int>(c.status) << " " << c.location;
  }
}

TEST(AppRoutes, DetailParametersFollowTheirRules) {
  support::router::RouteMatcher matcher(AppRoutes::table());
  // Returns the deepest matched page by value, so it outlives the temporary match result. The
  // match is dereferenced unchecked, so pass only locations the table knows.
  auto leaf = [&](const std::string& location) { return matcher.match(location)->back(); };

  EXPECT_EQ(AppRoutes::movieDetail(leaf("/movies/abc")).id, 0);
  EXPECT_EQ(AppRoutes::movieDetail(leaf("/movies/42")).id, 42);
  // 99999999999 does not fit in 32 bits; it must give 0, like text that is no number, and not a
  // truncated id.
  EXPECT_EQ(AppRoutes::movieDetail(leaf("/movies/99999999999")).id, 0);
  const auto series = AppRoutes::seriesDetail(leaf("/series/7?season=x&section=episodes"));
  EXPECT_EQ(series.id, 7);
  // An unreadable season is reported as absent, unlike an unreadable id, which becomes 0.
  EXPECT_FALSE(series.season);
  EXPECT_TRUE(series.episodes);
  const auto season = AppRoutes::seriesDetail(leaf("/series/7?season=2"));
  EXPECT_EQ(season.season, 2);
  EXPECT_FALSE(season.episodes);
  EXPECT_EQ(AppRoutes::settingsSection(leaf("/settings?section=cache")), "cache");
  EXPECT_FALSE(AppRoutes::settingsSection(leaf("/settings")));
  EXPECT_EQ(AppRoutes::legalDocument(leaf("/settings/legal/terms")), "terms");
  EXPECT_EQ(matcher.match("/settings/legal/terms")->size(), 3u);  // stacked on its list pages

  auto page = leaf("/movies/5");
  data::VodStream movie;
  movie.name = "Film";
  page.extra = movie;
  EXPECT_EQ(AppRoutes::movieDetail(page).movie->name, "Film");
  // The extra can hold a value of another type, in which case the movie is left empty and the page
  // has to manage with the id from the path.
  page.extra = std::string("not a movie");
  EXPECT_FALSE(AppRoutes::movieDetail(page).movie);
  EXPECT_EQ(matcher.match("/player")->back().navigator, support::router::Navigator::root);
  EXPECT_EQ(matcher.match("/live")->back().navigator, support::router::Navigator::shell);
}

TEST(AppRouter, StartsOnTheSplashAndFollowsTheSession) {
  // Declared before the container, which holds its address, so that the flag is destroyed after
  // it.
  bool flag = true;
  QTemporaryDir dir;
  support::state::ProviderContainer c(
      {homeOnceFlagProvider.overrideWithValue(&flag),
       databaseHelperProvider.overrideWithValue(std::make_shared<data::DatabaseHelper>(dir.path())),
       secureStoreProvider.overrideWithValue(
           std::make_shared<support::secure_store::InMemorySecureStore>())});
  auto router = c.read(appRouterProvider);
  EXPECT_EQ(router->location(), "/");
  // The session is still undecided, so the redirect sends this request straight back to the
  // splash.
  router->go("/live");
  EXPECT_EQ(router->location(), "/");
  // No go call follows: the router has to notice the change in authProvider and redirect from "/"
  // by itself.
  c.notifier(authProvider).abortBootstrap("Pornirea a durat prea mult.");
  EXPECT_EQ(router->location(), "/login");
  EXPECT_EQ(router->top().name, "login");
  EXPECT_EQ(c.read(appRouterProvider), router);  // built once
}

}  // namespace
