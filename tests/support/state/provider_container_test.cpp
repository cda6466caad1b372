/*
 * Checks when a ProviderContainer builds, caches, rebuilds and disposes of the values its
 * providers describe. The tests declare providers as locals whose build functions count or log
 * their runs, then drive them through a container: listen keeps a value observed, a notifier
 * changes a source, and read or future gives the result. Values belong to the container and not to
 * the provider, so two containers can hold different ones for the same provider. Asynchronous
 * builds may need turns of the event loop, which settle() and blockingWait() give them.
 */
#include "support/state/provider_container.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/coro/blocking_wait.h"
#include "support/coro/wakeup.h"
#include "support/state/async_notifier.h"
#include "support/state/async_notifier_provider.h"
#include "support/state/change_notifier_provider.h"
#include "support/state/family.h"
#include "support/state/future_provider.h"
#include "support/state/provider.h"
#include "support/state/provider_object_binding.h"
#include "support/state/state_notifier_provider.h"

using namespace tarvio::support;
using namespace tarvio::support::state;

namespace {

// Handling one event can post another, such as when a resumed coroutine wakes the next, so one
// pass may not be enough. The passes do not wait: work whose gate is still closed stays pending
// afterwards.
void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

TEST(ProviderContainer, AWatchDiamondRebuildsEachNodeOncePerChange) {
  // a -> b -> d, a -> c -> d, and a -> d directly: one change of a rebuilds b, c and d once.
  std::map<std::string, int> builds;
  StateProvider<int> a("a", 1);
  Provider<int> b("b", [&](Ref& ref) {
    ++builds["b"];
    return ref.watch(a) + 1;
  });
  Provider<int> c("c", [&](Ref& ref) {
    ++builds["c"];
    return ref.watch(a) * 10;
  });
  Provider<int> d("d", [&](Ref& ref) {
    ++builds["d"];
    return ref.watch(b) + ref.watch(c) + ref.watch(a);
  });
  ProviderContainer container;
  std::vector<int> seen;
  auto sub = container.listen(d, [&](const auto&, int next) { seen.push_back(next); });
  EXPECT_EQ(container.read(d), 2 + 10 + 1);
  // Forgets the first builds, so the map below counts just those caused by the change.
  builds.clear();

  container.notifier(a).set(2);
  EXPECT_EQ(container.read(d), 3 + 20 + 2);
  EXPECT_EQ(builds, (std::map<std::string, int>{{"b", 1}, {"c", 1}, {"d", 1}}));
  // With a at 2, b is 3, c is 20 and d is 25. A rebuild of d before c was up to date would have
  // published 3 + 10 + 2 = 15 first. The starting value 13 is missing because this listen does not
  // ask for the current value.
  EXPECT_EQ(seen, std::vector<int>{25});
}

TEST(ProviderContainer, ARebuildDropsTheSubscriptionsOfTheLastBuild) {
  StateProvider<bool> useFirst("useFirst", true);
  StateProvider<int> first("first", 1);
  StateProvider<int> second("second", 100);
  int builds = 0;
  Provider<int> picked("picked", [&](Ref& ref) {
    ++builds;
    // A build watches just the branch it takes. Once useFirst is false the dependencies are
    // useFirst and second, and the subscription to first from the earlier build has to be gone.
    return ref.watch(useFirst) ? ref.watch(first) : ref.watch(second);
  });
  ProviderContainer container;
  auto sub = container.listen(picked, [](const auto&, int) {});
  container.notifier(useFirst).set(false);
  EXPECT_EQ(container.read(picked), 100);
  const int before = builds;
  container.notifier(first).set(2);  // no longer watched
  EXPECT_EQ(builds, before);
  container.notifier(second).set(200);
  // The count is checked before any read: the listener is enough to make the change rebuild the
  // provider.
  EXPECT_EQ(builds, before + 1);
  EXPECT_EQ(container.read(picked), 200);
}

TEST(ProviderContainer, ALateResultOfAnOlderBuildIsDropped) {
  StateProvider<int> query("query", 1);
  // Holds one gate per query value, so the test can let the builds finish in the opposite order to
  // their start.
  std::map<int, std::shared_ptr<Wakeup>> gates;
  FutureProvider<std::string> answer("answer", [&](Ref& ref) -> QCoro::Task<std::string> {
    // Read before the wait, so the older build still answers for query 1 after the query has moved
    // to 2.
    const int q = ref.watch(query);
    auto gate = std::make_shared<Wakeup>();
    gates[q] = gate;
    co_await *gate;
    co_return "answer " + std::to_string(q);
  });
  ProviderContainer container;
  std::vector<std::string> published;
  auto sub = container.listen(answer, [&](const auto&, const AsyncValue<std::string>& v) {
    if (v.isData()) published.push_back(*v.value());
  });
  // The second build has to start during this call, because the next line uses its gate. Were it
  // not yet stored, gates[2] would insert a null pointer and notify would be called through it.
  container.notifier(query).set(2);
  gates[2]->notify();
  settle();
  gates[1]->notify();  // the first build answers last
  settle();
  EXPECT_EQ(published, std::vector<std::string>{"answer 2"});
  EXPECT_EQ(*container.read(answer).value(), "answer 2");
}

// A wait for a value whose container goes first ends with an error, reading nothing of it.
TEST(ProviderContainer, AFutureAwaitedWhenItsContainerGoesEndsWithAnError) {
  auto gate = std::make_shared<Wakeup>();
  FutureProvider<int> slow("slow", [gate](Ref&) -> QCoro::Task<int> {
    co_await *gate;
    co_return 1;
  });
  auto container = std::make_unique<ProviderContainer>();
  bool failed = false;
  // The lambda captures nothing on purpose: the closure is a temporary that dies at the end of
  // this statement, while the coroutine lives on. Arguments are kept in the coroutine frame, and
  // the references point to objects that outlive the statement. The container does go while the
  // coroutine waits, so c must not be used after the co_await.
  auto waiting = [](ProviderContainer& c, const FutureProvider<int>& p,
                    bool& failed) -> QCoro::Task<void> {
    try {
      auto value = c.future(p);
      co_await std::move(value);
    } catch (const std::runtime_error&) {
      failed = true;
    }
  }(*container, slow, failed);
  settle();
  container.reset();
  // Opens the gate after the container has gone, so a build still waiting on it would be woken
  // now; the waiter must end with the error and not with the value 1.
  gate->notify();
  settle();
  EXPECT_TRUE(failed);
  EXPECT_TRUE(waiting.isReady());
}

// A wait that a node's end wakes (a life token's) is over once the container has gone: no
// frame is left waiting for a turn of the loop that may never come.
TEST(ProviderContainer, AWaitItsEndWokeIsOverOnceItHasGone) {
  // The Wakeup is shared, so a waiter can hold it without holding Life itself; holding Life would
  // keep the destructor from running and the wait from ending.
  struct Life {
    std::shared_ptr<Wakeup> ended = std::make_shared<Wakeup>();
    ~Life() { ended->notify(); }
  };
  Provider<std::shared_ptr<Life>> life("life", [](Ref&) { return std::make_shared<Life>(); });
  auto container = std::make_unique<ProviderContainer>();
  auto waiting = [](std::shared_ptr<Wakeup> ended) -> QCoro::Task<void> {
    co_await *ended;
  }(container->read(life)->ended);
  settle();
  ASSERT_FALSE(waiting.isReady());
  // No settle() follows: the reset itself has to run the woken coroutine to its end before it
  // returns.
  container.reset();
  EXPECT_TRUE(waiting.isReady());
}

TEST(ProviderContainer, InvalidateRecoversAFailedFuture) {
  int calls = 0;
  FutureProvider<int> flaky("flaky", [&](Ref&) -> QCoro::Task<int> {
    if (++calls == 1) throw std::runtime_error("panel down");
    co_return 42;
  });
  ProviderContainer container;
  auto sub = container.listen(flaky, [](const auto&, const auto&) {});
  settle();
  EXPECT_TRUE(container.read(flaky).hasError());
  EXPECT_EQ(container.read(flaky).errorText(), "panel down");
  // The failure is kept and handed out again. A new build here would be the second call and would
  // return 42 instead of throwing.
  EXPECT_THROW(blockingWait(container.future(flaky)), std::runtime_error);

  container.invalidate(flaky);
  EXPECT_EQ(blockingWait(container.future(flaky)), 42);
  EXPECT_FALSE(container.read(flaky).hasError());
}

TEST(ProviderContainer, AutoDisposeRunsOnDisposeWhenTheLastListenerGoes) {
  // Declared before the container, so a dispose callback that runs while the container is torn
  // down still finds the vector alive.
  std::vector<std::string> disposed;
  Provider<int> leaf(
      "leaf",
      [&](Ref& ref) {
        ref.onDispose([&] { disposed.push_back("leaf"); });
        return 1;
      },
      true);
  Provider<int> top(
      "top",
      [&](Ref& ref) {
        ref.onDispose([&] { disposed.push_back("top"); });
        return ref.watch(leaf) + 1;
      },
      true);
  Provider<int> kept("kept", [&](Ref& ref) {
    ref.onDispose([&] { disposed.push_back("kept"); });
    return 0;
  });
  ProviderContainer container;
  {
    auto sub = container.listen(top, [](const auto&, int) {});
    container.read(kept);
    EXPECT_TRUE(container.contains(leaf));
    EXPECT_TRUE(disposed.empty());
  }
  // Nobody listens to leaf directly; top's watch holds it. When the subscription ends top goes
  // first, which drops that watch, and leaf follows.
  EXPECT_EQ(disposed, (std::vector<std::string>{"top", "leaf"}));
  EXPECT_FALSE(container.contains(top));
  EXPECT_FALSE(container.contains(leaf));
  EXPECT_TRUE(container.contains(kept));  // not auto-dispose: lives with the container
}

TEST(ProviderContainer, KeepAliveHoldsAnUnobservedAutoDisposeProvider) {
  int builds = 0;
  Provider<int> cached(
      "cached",
      [&](Ref& ref) {
        ref.keepAlive();
        return ++builds;
      },
      true);
  // Shares the counter with cached: cached takes 1 and plain takes 2, so a second build of cached
  // would read as 3 below.
  Provider<int> plain(
      "plain", [&](Ref&) { return ++builds; }, true);
  ProviderContainer container;
  {
    auto sub = container.listen(cached, [](const auto&, int) {});
  }
  {
    auto sub = container.listen(plain, [](const auto&, int) {});
  }
  EXPECT_TRUE(container.contains(cached));
  EXPECT_FALSE(container.contains(plain));
  EXPECT_EQ(container.read(cached), 1);  // not built again
}

TEST(ProviderContainer, SelectRebuildsOnlyWhenThePartChanges) {
  StateProvider<std::map<int, std::string>> names("names", std::map<int, std::string>{{1, "a"}});
  int builds = 0;
  Provider<std::string> one("one", [&](Ref& ref) {
    ++builds;
    // The rebuild depends on the selected text and not on the map. Adding key 2 leaves the
    // selection at "a", so the build count stays at 1; changing key 1 to "c" raises it to 2.
    return ref.select(names, [](const auto& m) {
      auto it = m.find(1);
      return it == m.end() ? std::string() : it->second;
    });
  });
  ProviderContainer container;
  auto sub = container.listen(one, [](const auto&, const auto&) {});
  container.notifier(names).update([](auto m) {
    m[2] = "b";
    return m;
  });
  EXPECT_EQ(builds, 1);
  container.notifier(names).update([](auto m) {
    m[1] = "c";
    return m;
  });
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(container.read(one), "c");
}

// Has no operator==, so two states cannot be compared with == to skip a notification.
struct Counter {
  int value = 0;
};

class CounterNotifier : public StateNotifier<Counter> {
 public:
  CounterNotifier() : StateNotifier<Counter>(Counter{}) {}
  void touch() { setState(state()); }  // an equal state still notifies
};

class Volume : public ChangeNotifier {
 public:
  void set(int v) {
    level = v;
    notifyListeners();
  }
  int level = 0;
};

TEST(ProviderContainer, NotifiersNotifyOnEveryAssignmentAndListenSeesPreviousAndNext) {
  StateNotifierProvider<CounterNotifier> counter(
      "counter", [](Ref&) { return std::make_unique<CounterNotifier>(); });
  ChangeNotifierProvider<Volume> volume("volume", [](Ref&) { return std::make_unique<Volume>(); });
  int volumeWatchers = 0;
  Provider<int> level("level", [&](Ref& ref) {
    ++volumeWatchers;
    return ref.watch(volume)->level;
  });
  StateProvider<int> plain("plain", 1);
  ProviderContainer container;

  int counterChanges = 0;
  auto s1 = container.listen(counter, [&](const auto&, const Counter&) { ++counterChanges; });
  container.notifier(counter).touch();
  container.notifier(counter).touch();
  EXPECT_EQ(counterChanges, 2);

  auto s2 = container.listen(level, [](const auto&, int) {});
  container.notifier(volume).set(3);
  container.notifier(volume).set(3);
  // One build for the listen and one for each set. The second set assigns the same 3 and still
  // rebuilds the watcher, since a ChangeNotifier has no value to compare.
  EXPECT_EQ(volumeWatchers, 3);
  EXPECT_EQ(container.read(level), 3);

  std::vector<std::pair<std::optional<int>, int>> changes;
  // The last argument asks for the current value at once. That first call has no previous value,
  // which gives the pair {nullopt, 1}; the change to 5 then gives {1, 5}.
  auto s3 = container.listen(
      plain,
      [&](const std::optional<int>& previous, int next) { changes.emplace_back(previous, next); },
      true);
  container.notifier(plain).set(5);
  EXPECT_EQ(changes, (std::vector<std::pair<std::optional<int>, int>>{{std::nullopt, 1}, {1, 5}}));
}

// Keeps a pointer to the name provider without owning it, so that provider must outlive the
// notifier. Because build watches the name, a new name runs build again and replaces whatever
// shout() had set.
class Greeting : public AsyncNotifier<std::string> {
 public:
  QCoro::Task<std::string> build(Ref& ref) override {
    const std::string name = ref.watch(*m_name);
    co_return "hello " + name;
  }
  void shout() { setData(current().value_or("") + "!"); }
  explicit Greeting(const StateProvider<std::string>& name) : m_name(&name) {}

 private:
  const StateProvider<std::string>* m_name;
};

TEST(ProviderContainer, AsyncNotifierFamiliesAndOverrides) {
  StateProvider<std::string> name("name", std::string("ana"));
  AsyncNotifierProvider<Greeting> greeting("greeting",
                                           [&] { return std::make_unique<Greeting>(name); });
  auto doubled = makeFamily<Provider<int>, int>("doubled", [](Ref&, int arg) { return arg * 2; });
  Provider<std::string> service("service", [](Ref&) { return std::string("real"); });

  // The override belongs to this container alone: the provider itself is unchanged, and the second
  // container below still builds "real".
  ProviderContainer container({service.overrideWithValue("stand-in")});
  EXPECT_EQ(blockingWait(container.future(greeting)), "hello ana");
  container.notifier(greeting).shout();
  EXPECT_EQ(*container.read(greeting).value(), "hello ana!");
  container.notifier(name).set("ion");
  // The "!" is gone, because the changed name led to a fresh build and not to an edit of the old
  // value.
  EXPECT_EQ(blockingWait(container.future(greeting)), "hello ion");

  // A family keeps the provider it made for an argument and returns a reference to it, so equal
  // arguments give the same address.
  EXPECT_EQ(&doubled(3), &doubled(3));
  EXPECT_NE(&doubled(3), &doubled(4));
  EXPECT_EQ(container.read(doubled(21)), 42);
  EXPECT_EQ(container.read(service), "stand-in");
  ProviderContainer other;
  EXPECT_EQ(other.read(service), "real");
}

TEST(ProviderContainer, AFamilyOfAsyncNotifiersBuildsOnePerArgumentAndInvalidatesThemAll) {
  StateProvider<std::string> name("name", std::string("ana"));
  int builds = 0;
  auto greetings = makeFamily<AsyncNotifierProvider<Greeting>, std::string>(
      "greetings", [&](const std::string&) {
        ++builds;
        return std::make_unique<Greeting>(name);
      });
  // The builds counter is a plain int, not a provider, so nothing is notified when it changes.
  // With builds at 2 the members give 1 + 2 = 3 and 2 + 2 = 4, and they keep those values until
  // they are invalidated.
  auto counted = makeFamily<FutureProvider<int>, int>(
      "counted", [&](Ref&, int arg) -> QCoro::Task<int> { co_return arg + builds; });
  ProviderContainer container;
  EXPECT_EQ(&greetings("a"), &greetings("a"));
  EXPECT_EQ(blockingWait(container.future(greetings("a"))), "hello ana");
  EXPECT_EQ(blockingWait(container.future(greetings("b"))), "hello ana");
  // Asking the family for "a" several times made one notifier. The factory ignores its argument,
  // so both members greet the same name.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(blockingWait(container.future(counted(1))), 3);
  EXPECT_EQ(blockingWait(container.future(counted(2))), 4);
  ++builds;
  int members = 0;
  // Visits the members made so far, here those for 1 and 2. After invalidation they read builds at
  // 3 and give 4 and 5.
  counted.forEachMember([&](const auto& member) {
    ++members;
    container.invalidate(member);
  });
  EXPECT_EQ(members, 2);
  EXPECT_EQ(blockingWait(container.future(counted(1))), 4);  // built again
  EXPECT_EQ(blockingWait(container.future(counted(2))), 5);
}

TEST(ProviderContainer, TheQmlFaceFollowsTheProvider) {
  StateProvider<int> count("count", 1);
  ProviderContainer container;
  auto face = bindProviderObject(container, count, [](int v) { return QVariant(v); });
  int emitted = 0;
  // Connected after the binding, so the count leaves out anything emitted while the face was set
  // up. The change must arrive within the set call below, as no event loop turn follows it.
  QObject::connect(face.get(), &ProviderObject::stateChanged, [&] { ++emitted; });
  container.notifier(count).set(7);
  EXPECT_EQ(emitted, 1);
  EXPECT_EQ(face->state().toInt(), 7);
}

}  // namespace
