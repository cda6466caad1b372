#include "support/coro/life_token.h"

#include <memory>
#include <optional>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "support/coro/blocking_wait.h"
#include "support/coro/wakeup.h"

using tarvio::support::LifeToken;

namespace {

// An owner whose step waits, then touches the owner only while its watch says it is there.
struct Owner {
  int touched = 0;
  LifeToken life;
};

QCoro::Task<bool> step(Owner* owner, tarvio::support::Wakeup& wake) {
  const LifeToken::Watch life = owner->life.watch();
  co_await wake;
  if (!life.alive()) co_return false;
  ++owner->touched;
  co_return true;
}

}  // namespace

// A watch taken before a wait says whether the owner is still there after it: alive while the
// token lives, gone once the owner ended it or was destroyed; a default watch watches nothing.
TEST(LifeToken, AWatchOutlivesItsOwnerAndTellsAfterTheWait) {
  EXPECT_FALSE(LifeToken::Watch().alive());

  enum class End { none, ended, destroyed };
  for (const End end : {End::none, End::ended, End::destroyed}) {
    SCOPED_TRACE(static_cast<int>(end));
    auto owner = std::make_unique<Owner>();
    tarvio::support::Wakeup wake;
    QCoro::Task<bool> running = step(owner.get(), wake);
    if (end == End::ended) owner->life.end();
    if (end == End::destroyed) owner.reset();
    wake.notify();
    const bool resumed = tarvio::support::blockingWait(std::move(running));
    EXPECT_EQ(resumed, end == End::none);
    if (owner) {
      EXPECT_EQ(owner->touched, end == End::none ? 1 : 0);
    }
  }
}
