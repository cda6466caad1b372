/*
 * Drives the static slots and hooks that join the TV shell to its screens and checks who is
 * answered when Back, the left edge or the rail is used. Recording callbacks append a word to a
 * list, so the expected lists prove both which callback ran and in what order. The slots outlive a
 * single test, so each test empties what it filled before its locals go. Handlers are built once
 * and then asked under changed state, as they read layout, selection and focus at the moment of
 * the key press.
 */
#include "ui/focus/tv_shell_back_registration.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/focus/tv_browse_focus_registry.h"
#include "ui/focus/tv_home_focus_registry.h"
#include "ui/focus/tv_shell_controller.h"
#include "ui/focus/tv_shell_hooks.h"

namespace tarvio::ui {
namespace {

// The shell's hooks, recording what the handlers asked for.
class ShellHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TvShellHooks::shellFocusMainNavigation = [this] { calls.push_back("rail"); };
    TvShellHooks::shellGoHome = [this] { calls.push_back("home"); };
    // Reads the member at call time, so a test can flip `wide` after a handler was built and the
    // next press sees the new layout.
    TvShellHooks::shellIsWideLayout = [this] { return wide; };
  }
  // The hooks are static and hold this fixture's address; left in place they would write into a
  // destroyed object when a later test pressed Back.
  void TearDown() override { TvShellHooks::clear(); }

  std::vector<std::string> calls;
  bool wide = true;
};

// Only the back callback is filled. The empty second one is the left edge, which lets the slot
// test show that a missing callback answers false.
std::shared_ptr<const TvShellBackHandler> handlerAnswering(bool answer) {
  return std::make_shared<const TvShellBackHandler>(
      TvShellBackHandler{[answer] { return answer; }, nullptr});
}

TEST(TvShellBackRegistration, TheSlotNamesTheNewestMountedScreen) {
  EXPECT_FALSE(TvShellBackRegistration::dispatchBack()) << "empty at start";
  auto older = std::make_unique<TvShellBackRegistration>(handlerAnswering(false));
  EXPECT_EQ(TvShellBackRegistration::activeHandler(), nullptr) << "written after the first frame";
  older->afterFrame();
  EXPECT_EQ(TvShellBackRegistration::activeOwner(), older->token());

  // Being newer takes effect at this object's own `afterFrame`, which moves the slot over from the
  // older screen although that one is still mounted.
  auto newer = std::make_unique<TvShellBackRegistration>(handlerAnswering(true));
  newer->afterFrame();
  older->afterFrame();  // a frame without a new handler writes nothing
  EXPECT_EQ(TvShellBackRegistration::activeOwner(), newer->token());
  EXPECT_TRUE(TvShellBackRegistration::dispatchBack());
  EXPECT_FALSE(TvShellBackRegistration::dispatchLeftEdge()) << "an empty callback is false";

  older.reset();  // disposed after the newer one registered: the newer one stays
  EXPECT_EQ(TvShellBackRegistration::activeOwner(), newer->token());

  // Keeps the pointer so that the check below compares identity: the slot must hold this very
  // handler, not merely one that answers the same.
  const auto replaced = handlerAnswering(false);
  newer->setHandler(replaced);
  newer->afterFrame();
  EXPECT_EQ(TvShellBackRegistration::activeHandler(), replaced);
  // The owner goes while its handler is in the slot, so here destruction empties it; an owner of 0
  // means that nobody holds the slot.
  newer.reset();
  EXPECT_EQ(TvShellBackRegistration::activeHandler(), nullptr);
  EXPECT_EQ(TvShellBackRegistration::activeOwner(), 0u);
}

TEST_F(ShellHooksTest, BrowseScreenBackHandler) {
  struct Case {
    bool wide, selected, contentFocused;
    std::vector<std::string> back;
    bool leftEdgeHandled;
    std::vector<std::string> leftEdge;
  };
  // On a wide layout Back steps to the category only with a selection and focused content,
  // otherwise to the rail; on a narrow one it clears the selection, or goes home when there is
  // none. The fifth row separates the two keys: without a selection but with focused content, Back
  // gives "rail" while the left edge gives "category".
  const Case cases[] = {
      {true, true, true, {"category"}, true, {"category"}},
      {true, true, false, {"rail"}, true, {"rail"}},
      {false, true, true, {"clear"}, false, {}},
      {true, false, false, {"rail"}, true, {"rail"}},
      {true, false, true, {"rail"}, true, {"category"}},
      {false, false, false, {"home"}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.wide << c.selected << c.contentFocused);
    wide = c.wide;
    const TvShellBackHandler handler = tvBrowseScreenBackHandler(
        [this] { calls.push_back("clear"); }, [this] { calls.push_back("category"); },
        [&c] { return c.selected; }, [&c] { return c.contentFocused; });
    // Cleared before each key, so the lists hold the answer to one press alone.
    calls.clear();
    EXPECT_TRUE(handler.back());
    EXPECT_EQ(calls, c.back);
    calls.clear();
    EXPECT_EQ(handler.leftEdge(), c.leftEdgeHandled);
    EXPECT_EQ(calls, c.leftEdge);
  }
}

// One handler serves all three stages, wide, narrow and cleared hooks, which shows that it looks
// the hooks up at each press instead of keeping them.
TEST_F(ShellHooksTest, SimpleTabBackHandler) {
  const TvShellBackHandler handler = tvSimpleTabBackHandler();
  EXPECT_TRUE(handler.back());
  EXPECT_TRUE(handler.leftEdge());
  EXPECT_EQ(calls, (std::vector<std::string>{"rail", "rail"}));
  wide = false;
  calls.clear();
  EXPECT_TRUE(handler.back());
  EXPECT_FALSE(handler.leftEdge()) << "the shell applies its own rule";
  EXPECT_EQ(calls, std::vector<std::string>{"home"});

  TvShellHooks::clear();
  calls.clear();
  EXPECT_FALSE(TvShellHooks::isWideLayout()) << "an empty layout test is not wide";
  EXPECT_TRUE(handler.back());
  EXPECT_TRUE(calls.empty()) << "empty hooks do nothing";
}

TEST(TvFocusSlots, ControllerBrowseAndHomeSlots) {
  std::vector<std::string> calls;
  TvShellController().requestMainNavigation();  // empty: nothing
  // The callbacks capture `calls` by reference. Those stored in the static registries are removed
  // again before the test returns, since the list dies with it.
  const TvShellController controller([&] { calls.push_back("nav"); },
                                     [&] { calls.push_back("content"); });
  controller.requestMainNavigation();
  controller.requestContentFocus();

  // No screen has written a handle yet, so the callback passed in is the one that runs.
  TvBrowseFocusRegistry::focusFromRail([&] { calls.push_back("shell content"); });
  bool selected = false;
  auto handle = std::make_shared<const TvBrowseFocusHandle>(
      TvBrowseFocusHandle{[&] { calls.push_back("grid"); }, [&] { calls.push_back("category"); },
                          [&] { return selected; }, [&] { calls.push_back("reveal"); }});
  TvBrowseFocusRegistry::write(handle);
  // With a handle in the slot no substitute callback is needed. The two requests, with `selected`
  // flipped between them, together add "reveal", "category" and "grid".
  TvBrowseFocusRegistry::focusFromRail(nullptr);
  selected = true;
  TvBrowseFocusRegistry::focusFromRail(nullptr);
  auto other = std::make_shared<const TvBrowseFocusHandle>();
  TvBrowseFocusRegistry::clearIfOwn(other);
  EXPECT_EQ(TvBrowseFocusRegistry::active(), handle) << "only its writer clears the slot";
  TvBrowseFocusRegistry::clearIfOwn(handle);
  EXPECT_EQ(TvBrowseFocusRegistry::active(), nullptr);

  TvHomeFocusRegistry::notifyEnterSidebar();  // nothing registered
  TvHomeFocusRegistry::setSidebarHooks([&] { calls.push_back("enter"); },
                                       [&] { calls.push_back("leave"); }, 7);
  TvHomeFocusRegistry::setPrimaryHook([&] { calls.push_back("primary"); });
  // 8 is not the token the hooks were set with, so they stay and the next two notifications are
  // still recorded; clearing with 7 removes them.
  TvHomeFocusRegistry::clearSidebarHooks(8);
  TvHomeFocusRegistry::notifyEnterSidebar();
  TvHomeFocusRegistry::notifyLeaveSidebar();
  TvHomeFocusRegistry::requestPrimary();
  TvHomeFocusRegistry::clearSidebarHooks(7);
  TvHomeFocusRegistry::notifyEnterSidebar();
  TvHomeFocusRegistry::setPrimaryHook(nullptr);

  // One list for the whole test also proves the silent steps: a call made with an empty slot or
  // after a clear would show up as an extra word.
  EXPECT_EQ(calls, (std::vector<std::string>{"nav", "content", "shell content", "reveal",
                                             "category", "grid", "enter", "leave", "primary"}));
}

}  // namespace
}  // namespace tarvio::ui
