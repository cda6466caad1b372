/*
 * Checks how a Router turns a location into a stack of pages and how go, push, pop, redirects and
 * pop guards change that stack. The tests build their routers from the route list in table() and
 * compare page names, which names() pulls out of the page list. Redirects are lambdas over local
 * flags, so a test changes a flag and then navigates, or fires Refresh, to make the router ask
 * again.
 */
#include "support/router/router.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tarvio::support;
using namespace tarvio::support::router;

namespace {

class Refresh : public state::ChangeNotifier {
 public:
  void fire() { notifyListeners(); }
};

// A child path without a leading slash extends its parent's, so "/movies/12" gives two pages,
// movies and movie. The shell entry has no path and adds no page of its own. "/full" is nested in
// the shell, but onRoot puts it on the root navigator.
std::vector<RouteDefinition> table() {
  return {
      {.path = "/", .name = "splash"},
      {.path = "/login", .name = "login"},
      {.path = "/player", .name = "player"},
      {.name = "shell",
       .children = {{.path = "/home", .name = "home"},
                    {.path = "/movies",
                     .name = "movies",
                     .children = {{.path = ":id", .name = "movie"}}},
                    {.path = "/settings",
                     .name = "settings",
                     .children = {{.path = "legal",
                                   .name = "legal",
                                   .children = {{.path = ":docId", .name = "doc"}}}}},
                    {.path = "/full", .name = "full", .onRoot = true}},
       .shell = true},
  };
}

std::vector<std::string> names(const std::vector<RoutePage>& pages) {
  std::vector<std::string> out;
  for (const auto& p : pages) out.push_back(p.name);
  return out;
}

TEST(Router, MatchesPathQueryAndChildRoutesInsideTheShell) {
  struct Case {
    std::string location;
    std::vector<std::string> pages;
    std::map<std::string, std::string> path;
    std::map<std::string, std::string> query;
  };
  // A trailing slash is ignored and "%20" in a segment decodes to a space. "%26" is decoded after
  // the query is split, so it becomes the value "&" and does not start another parameter.
  // "/movies/1/2" has a segment too many and must not fall back to the movie page.
  const std::vector<Case> cases = {
      {"/", {"splash"}, {}, {}},
      {"/movies/12", {"movies", "movie"}, {{"id", "12"}}, {}},
      {"/movies/a%20b/", {"movies", "movie"}, {{"id", "a b"}}, {}},
      {"/settings?section=cache&x=%26", {"settings"}, {}, {{"section", "cache"}, {"x", "&"}}},
      {"/settings/legal/terms", {"settings", "legal", "doc"}, {{"docId", "terms"}}, {}},
      {"/nowhere", {"error"}, {}, {}},
      {"/movies/1/2", {"error"}, {}, {}},
  };
  for (const auto& c : cases) {
    Router router(table(), c.location);
    EXPECT_EQ(names(router.pages()), c.pages) << c.location;
    EXPECT_EQ(router.top().pathParameters, c.path) << c.location;
    EXPECT_EQ(router.top().queryParameters, c.query) << c.location;
  }
  Router router(table(), "/settings/legal/terms");
  EXPECT_EQ(router.top().navigator, Navigator::shell);
  router.go("/full");
  EXPECT_EQ(router.top().navigator, Navigator::root);
}

TEST(Router, GoReplacesPushStacksPopReturns) {
  Router router(table(), "/home");
  int changes = 0;
  router.addListener([&] { ++changes; });
  // A push adds just the matched page: movie lands on home without its parent movies, unlike a
  // start at the same location. The extra is wrapped in std::string because any_cast needs the
  // exact stored type.
  router.push("/movies/3", std::string("extra"));
  router.push("/player");
  EXPECT_EQ(names(router.pages()), (std::vector<std::string>{"home", "movie", "player"}));
  EXPECT_EQ(std::any_cast<std::string>(router.pages()[1].extra), "extra");
  EXPECT_EQ(names(router.shellPages()), (std::vector<std::string>{"home", "movie"}));
  EXPECT_EQ(names(router.rootPagesOverShell()), (std::vector<std::string>{"player"}));
  ASSERT_TRUE(router.canPop());
  router.pop();
  EXPECT_EQ(router.location(), "/movies/3");
  router.go("/login");
  EXPECT_EQ(names(router.pages()), (std::vector<std::string>{"login"}));
  EXPECT_FALSE(router.canPop());
  // With one page left pop does nothing, so the count stays at four: two pushes, one pop and one
  // go.
  router.pop();
  EXPECT_EQ(changes, 4);
}

TEST(Router, TheRedirectRunsOnEveryNavigationAndOnRefresh) {
  bool signedIn = false;
  std::vector<std::string> asked;
  // Declared before the router, which is given its address, so it is destroyed after it.
  Refresh refresh;
  Router router(
      table(), "/home",
      [&](const RedirectRequest& r) -> std::optional<std::string> {
        asked.push_back(r.path);
        if (!signedIn && r.path != "/login") return "/login";
        if (signedIn && r.path == "/login") return "/home";
        return std::nullopt;
      },
      &refresh);
  EXPECT_EQ(router.location(), "/login");
  router.push("/movies/1?x=1");
  EXPECT_EQ(router.location(), "/login");
  EXPECT_FALSE(router.canPop());  // a redirected push replaces the stack
  signedIn = true;
  refresh.fire();
  EXPECT_EQ(router.location(), "/home");
  EXPECT_EQ(asked.front(), "/home");
  EXPECT_NE(std::find(asked.begin(), asked.end(), "/movies/1"), asked.end());
}

TEST(Router, AnUnsettledRedirectShowsTheErrorPageWithAWayHome) {
  bool looping = true;
  Router router(table(), "/home", [&](const RedirectRequest& r) -> std::optional<std::string> {
    if (!looping) return std::nullopt;
    return r.path == "/home" ? "/movies" : "/home";
  });
  EXPECT_EQ(router.top().name, Router::kErrorPage);
  EXPECT_FALSE(router.top().error.empty());
  // The loop has to end before goHome, because going home asks the redirect too.
  looping = false;
  router.goHome();
  EXPECT_EQ(names(router.pages()), (std::vector<std::string>{"splash"}));
}

}  // namespace

TEST(Router, AGuardedPageRefusesRequestedPopsButNotTheProgramsOwn) {
  Router router(table(), "/home");
  router.push("/player");
  int refused = 0;
  auto guard = router.setPopGuard([&] { ++refused; });
  EXPECT_FALSE(router.requestPop());
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(router.location(), "/player");
  // A page pushed over the guarded one pops on request.
  router.push("/login");
  EXPECT_TRUE(router.requestPop());
  EXPECT_EQ(refused, 1);
  // pop() does not consult the guard, while requestPop() above was refused by it.
  router.pop();  // the page's own exit
  EXPECT_EQ(router.location(), "/home");
  router.push("/player");
  guard.reset();
  EXPECT_TRUE(router.requestPop()) << "the guard went with its token";
  EXPECT_EQ(refused, 1);
}
