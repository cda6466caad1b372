#include "panel/backend/host_name_resolver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace tarvio::panel;

namespace {

void spinFor(
    int ms, const std::function<bool()>& done = [] { return false; }) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Look-ups cancelled while queued, and others left in flight when the resolver goes, answer
// nobody and leave nothing behind (the leak check of the sanitizer build fails the test), while
// the one still wanted gets its addresses.
TEST(SystemHostNameResolverTest, OnlyTheLookUpsStillWantedAnswerAndNoneLeaksWhenDropped) {
  int unwanted = 0;
  std::optional<HostLookupResult> wanted;
  {
    SystemHostNameResolver resolver;
    for (int i = 0; i < 20; ++i)
      resolver.cancel(resolver.lookup("localhost", [&](auto) { ++unwanted; }));
    resolver.lookup("localhost", [&](HostLookupResult r) { wanted = std::move(r); });
    spinFor(5000, [&] { return wanted.has_value(); });
    ASSERT_TRUE(wanted.has_value()) << "no answer within 5 s";
    EXPECT_TRUE(wanted->error.isEmpty()) << wanted->error.toStdString();
    EXPECT_FALSE(wanted->addresses.empty());
    for (int i = 0; i < 20; ++i) resolver.lookup("localhost", [&](auto) { ++unwanted; });
  }
  spinFor(500);
  EXPECT_EQ(unwanted, 0);
}

}  // namespace
