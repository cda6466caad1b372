// Launching a trailer in YouTube: the dialog's answer and the lifecycle are scripted, the
// system's https handler is a recorder installed through QDesktopServices.
#include "playback/trailers/trailer_launcher.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTimer>
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QUrl>

#include "playback/trailers/desktop_url_launcher.h"
#include "playback/trailers/trailer_address.h"
#include "playback/trailers/trailer_return_coordinator.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::playback {
namespace {

using namespace std::chrono_literals;
using support::blockingWait;

// Stands in for the system's https handler.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  std::vector<QString> opened;

 public slots:
  // The fully encoded form keeps escapes such as %20 and %26, so tests can compare the address
  // literally.
  void open(const QUrl& url) { opened.push_back(url.toString(QUrl::FullyEncoded)); }
};

class ScriptedLifecycle : public AppLifecycle {
 public:
  std::shared_ptr<void> listen(std::function<void(AppLifecycleState)> onChange) override {
    listener = std::move(onChange);
    ++listens;
    // The handle points at nothing; its deleter does the work, as shared_ptr runs it even for a
    // null pointer once the last owner lets go. It captures this, so the lifecycle has to outlive
    // the handle.
    return std::shared_ptr<void>(nullptr, [this](void*) { listener = {}; });
  }
  void send(AppLifecycleState state) {
    if (listener) listener(state);
  }
  std::function<void(AppLifecycleState)> listener;
  int listens = 0;
};

// Sets up a launch whose surroundings are all counted or recorded: dialogs, snack bars, opened
// addresses and refocusing. A test changes answer or context before launching.
class TrailerLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt finds the slot by its name, which is why the recorder needs Q_OBJECT and the moc include
    // at the end.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    // Running the callback at once makes the refocus happen without waiting for a real frame.
    TrailerReturnCoordinator::setNextFrame([](std::function<void()> f) { f(); });
    TrailerReturnCoordinator::arm([this] {
      ++refocused;
      return true;
    });
    context.confirm = [this]() -> QCoro::Task<bool> {
      ++dialogs;
      co_return answer;
    };
    context.showCannotOpen = [this](std::chrono::milliseconds shown) {
      snackBars.push_back(shown);
    };
    context.urls = std::make_shared<DesktopUrlLauncher>();
    context.lifecycle = lifecycle;
  }
  // The handler and the coordinator's callbacks are process-wide and point into this fixture, so
  // they have to go before it is destroyed.
  void TearDown() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    TrailerReturnCoordinator::clear();
    TrailerReturnCoordinator::setNextFrame({});
  }

  // Launches, and once the handler has opened something leaves and comes back.
  TrailerLaunchOutcome launchAndReturn(bool direct, std::string address) {
    // Polls until an address was opened, a snack bar was shown or the launch finished. The last
    // two keep a launch that opens nothing from leaving this loop running forever.
    auto away = [this]() -> QCoro::Task<void> {
      while (recorder.opened.empty() && snackBars.empty() && !finished)
        co_await QCoro::sleepFor(5ms);
      lifecycle->send(AppLifecycleState::inactive);
      lifecycle->send(AppLifecycleState::resumed);
      resumedAt.start();
    };
    TrailerLaunchOutcome outcome{};
    auto run = [&]() -> QCoro::Task<void> {
      // QCoro tasks start at once, so this runs up to its first sleep and then polls beside the
      // launch. Awaiting it here instead would block before anything could be opened.
      auto back = away();
      outcome = co_await launchTrailerWithConfirmation(context, direct, address);
      finished = true;
      // Stays -1 if the launch ended before the app was reported as resumed.
      returnedAfterMs = resumedAt.isValid() ? resumedAt.elapsed() : -1;
      // The coroutine reads this through the closure, so it has to finish before the closure goes
      // out of scope.
      co_await std::move(back);
    };
    blockingWait(run());
    return outcome;
  }

  UrlRecorder recorder;
  std::shared_ptr<ScriptedLifecycle> lifecycle = std::make_shared<ScriptedLifecycle>();
  TrailerLaunchContext context;
  bool answer = true;
  bool finished = false;
  int dialogs = 0;
  int refocused = 0;
  std::vector<std::chrono::milliseconds> snackBars;
  QElapsedTimer resumedAt;
  qint64 returnedAfterMs = -1;
};

}  // namespace

TEST_F(TrailerLauncherTest, OpensOnlyTheWatchAddressOfTheIdAndRefocusesOnReturn) {
  const auto outcome = launchAndReturn(false, "https://www.youtube.com/watch?v=abcdefghijk&list=x");
  EXPECT_EQ(outcome, TrailerLaunchOutcome::opened);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(recorder.opened, std::vector<QString>{"https://www.youtube.com/watch?v=abcdefghijk"});
  // The bound sits 10 ms under the expected 120 to allow for timer rounding.
  EXPECT_GE(returnedAfterMs, 110);  // the resumed state ends the wait 120 ms later
  EXPECT_EQ(refocused, 1);
  EXPECT_FALSE(TrailerReturnCoordinator::isArmed());
  EXPECT_TRUE(snackBars.empty());
  EXPECT_FALSE(lifecycle->listener);  // the listener is gone afterwards
}

TEST_F(TrailerLauncherTest, DirectLaunchSkipsTheDialogAndNoOpensNothing) {
  EXPECT_EQ(launchAndReturn(true, "abcdefghijk"), TrailerLaunchOutcome::opened);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(recorder.opened.size(), 1u);

  answer = false;
  recorder.opened.clear();
  // The launch above used up the arming from SetUp. It is armed anew to show that declining leaves
  // it in place, unlike a launch that opens something.
  TrailerReturnCoordinator::arm([] { return true; });
  EXPECT_EQ(blockingWait(launchTrailerWithConfirmation(context, false, "abcdefghijk")),
            TrailerLaunchOutcome::declined);
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(recorder.opened.empty());
  EXPECT_TRUE(TrailerReturnCoordinator::isArmed());
}

TEST_F(TrailerLauncherTest, AddressesTheProgramDidNotBuildOpenNothingAndShowTheSnackBar) {
  const char* addresses[] = {
      "https://youtube.com.evil.example/watch?v=abcdefghijk",
      "https://cdn.example/trailer.mp4",
      "javascript:alert(1)",
      "https://www.youtube.com/redirect?q=https://evil.example",
  };
  for (const char* address : addresses) {
    for (const bool direct : {false, true}) {
      snackBars.clear();
      // A refused address disarms the coordinator, so it has to be armed again for each pass.
      TrailerReturnCoordinator::arm([] { return true; });
      EXPECT_EQ(blockingWait(launchTrailerWithConfirmation(context, direct, address)),
                TrailerLaunchOutcome::notOpened)
          << address;
      EXPECT_EQ(snackBars, std::vector<std::chrono::milliseconds>{4000ms}) << address;
      EXPECT_FALSE(TrailerReturnCoordinator::isArmed()) << address;
    }
  }
  EXPECT_TRUE(recorder.opened.empty());
  // Still zero although half of the passes were not direct: the address is judged before the user
  // is asked.
  EXPECT_EQ(dialogs, 0);
  // A blank address is an outcome of its own, distinct from an address that was refused.
  EXPECT_EQ(blockingWait(launchTrailerWithConfirmation(context, true, "   ")),
            TrailerLaunchOutcome::nothing);
}

TEST_F(TrailerLauncherTest, SearchAddressIsRebuiltFromItsWords) {
  const auto search = resolveTrailerUrl(std::nullopt, {.movieName = "Tom & Jerry"});
  ASSERT_TRUE(search);
  // A search address has to come through the launcher's check unchanged, with the "&" of the name
  // still as %26; a plain "&" would end the query value after "Tom".
  EXPECT_EQ(launchableTrailerUrl(*search), search);
  EXPECT_EQ(launchAndReturn(true, *search), TrailerLaunchOutcome::opened);
  EXPECT_EQ(recorder.opened,
            std::vector<QString>{
                "https://www.youtube.com/results?search_query=Tom%20%26%20Jerry%20trailer"});
}

TEST_F(TrailerLauncherTest, TheWaitEndsAtItsLimitWithoutAReturn) {
  // No lifecycle event is sent here, so only this limit can end the wait. The launch still counts
  // as opened, and the focus is still given back once.
  context.returnLimit = 50ms;
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(blockingWait(launchTrailerWithConfirmation(context, true, "abcdefghijk")),
            TrailerLaunchOutcome::opened);
  EXPECT_GE(timer.elapsed(), 40);
  EXPECT_EQ(refocused, 1);
  // Read from a fresh context, because the fixture's own limit was just changed.
  EXPECT_EQ(TrailerLaunchContext{}.returnLimit, std::chrono::hours(4));
}

}  // namespace tarvio::playback

#include "trailer_launcher_test.moc"
