/*
 * Checks the sync service end to end against a real database and a loopback panel. A push gathers
 * the marked sections, sends their rows with the device's revision and consumes the marks that
 * were sent. A pull compares revisions and section times, writes the newer sections under the
 * given account, and then stores the revision, the applied times and the time of the sync. The
 * tests follow both ways through failures, marks made meanwhile, the delayed push timer, account
 * changes and a restart over the platform keyring.
 */
#include "settings/user_sync_service.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QUuid>

#include "app/settings/spin_until.h"
#include "app/settings/user_sync_fixture.h"
#include "settings/synced_row_writer.h"
#include "settings/user_sync_policy.h"
#include "support/coro/blocking_wait.h"
#include "support/json/document.h"
#include "support/log_capture.h"
#include "support/secure_store/keychain_secure_store.h"
#include "test_panel.h"

namespace tarvio::settings::test {
namespace {

using namespace std::chrono_literals;
using support::blockingWait;
using test_panel::PanelFault;
namespace json = support::json;
using Marks = UserSyncDirtyTracker::Marks;

class UserSyncServiceTest : public UserSyncFixture {
 protected:
  // Without a push the expectation fails, and an empty object is parsed in place of the absent
  // body so the test can go on to report it.
  json::Document lastPush() {
    const auto bodies = panel.pushBodies();
    EXPECT_FALSE(bodies.empty());
    return json::Document::parse(bodies.empty() ? std::string("{}") : bodies.back());
  }
  void enableAutoSync() { blockingWait(UserSyncPolicy::setAutoSyncEnabled(store, true)); }
};

TEST_F(UserSyncServiceTest, APushSendsEachDirtySectionWholeThenConsumesItsMarks) {
  UserSyncService service(helper, store, options());
  addFavourite(2, 5, kStart - 10);  // another account's row never travels
  // Sets a navigation field beside an ordinary one: the push must leave out the first and carry
  // the second.
  db->execute("UPDATE app_preferences SET last_shell_path = '/movies', ui_language = 'en'");
  blockingWait(service.tracker().markDirty("favorites"));
  // The marks are 5 ms apart, so the times sent show which mark each came from.
  clock.advance(5);
  blockingWait(service.tracker().markDirty("app_preferences"));
  blockingWait(service.tracker().markDirty("tv_experience_settings"));

  ASSERT_TRUE(blockingWait(service.pushIfDirty(1)));

  const auto body = panel.pushBodies().at(0);
  // The keys in their order.
  const auto uuid = body.find("\"device_uuid\"");
  const auto token = body.find("\"device_token\"");
  const auto rev = body.find("\"client_rev\"");
  const auto sections = body.find("\"sections\"");
  EXPECT_TRUE(uuid < token && token < rev && rev < sections) << body;
  const auto push = json::Document::parse(body);
  const auto root = push.root();
  // Nothing has been synced yet, so the device reports revision 0.
  EXPECT_EQ(root["client_rev"].int64(), 0);
  EXPECT_EQ(root["device_token"].string(), "device-token");
  // No favourite of this account: the mark's time and no rows.
  EXPECT_EQ(root["sections"]["favorites"].toJsonText(),
            R"({"updated_at":)" + std::to_string(kStart) + R"(,"data":[]})");
  // No time column: the mark's time.
  EXPECT_EQ(root["sections"]["tv_experience_settings"]["updated_at"].int64(), kStart + 5);
  const auto preferences = root["sections"]["app_preferences"]["data"].at(0);
  EXPECT_EQ(preferences["ui_language"].string(), "en");
  for (auto field : UserSyncSections::kNavigationFields) {
    EXPECT_TRUE(preferences[field].isMissing()) << field;
  }

  // The panel counts this push as its first revision, and the device takes over that number from
  // the answer.
  EXPECT_EQ(stored(UserSyncService::kRevisionKey), "1");
  EXPECT_EQ(stored(UserSyncDirtyTracker::kKey), "{}");
  EXPECT_TRUE(service.lastSyncUtc());
  EXPECT_NE(stored("qor_user_sync_last_sync_utc"), "<none>");

  // Nothing dirty: nothing sent.
  EXPECT_FALSE(blockingWait(service.pushIfDirty(1)));
  EXPECT_EQ(pushes(), 1);
}

TEST_F(UserSyncServiceTest, APushWaitsForAToken) {
  UserSyncService service(helper, store, options());
  blockingWait(service.tracker().markDirty("favorites"));
  // Replaces the token that SetUp stored.
  blockingWait(store.write("qor_device_token", ""));
  EXPECT_FALSE(blockingWait(service.pushIfDirty(1)));
  EXPECT_FALSE(blockingWait(service.pullAndApply(1)));
  // Account number 0 is refused in the same quiet way, with false and no exception.
  EXPECT_FALSE(blockingWait(service.pushIfDirty(0)));
  EXPECT_EQ(pushes() + pulls(), 0);
  EXPECT_EQ(blockingWait(service.tracker().peekDirty()).size(), 1U);  // the marks stay
}

TEST_F(UserSyncServiceTest, AMarkMadeDuringAPushSurvivesIt) {
  auto opts = options();
  // The wait for an answer must be longer than the 1.5 s delay set below, or the push could time
  // out instead of succeeding late.
  opts.timeouts.receive = 20s;
  UserSyncService service(helper, store, opts);
  blockingWait(service.tracker().markDirty("favorites"));
  blockingWait(service.tracker().markDirty("epg_settings"));
  auto slow = PanelFault::delayed(1500ms);
  // Only one request is delayed; a later one would be answered at once.
  slow.times = 1;
  panel.address(0).setFault(test_panel::OperatorPanel::kPushPath, slow);
  // Not awaited here, so that the push is still under way when the next mark is made.
  auto push = service.pushIfDirty(1);
  // Once the request has arrived its marks are fixed, so a mark made from here on cannot be part
  // of it.
  ASSERT_TRUE(spinUntil([&] { return pushes() >= 1; }));
  clock.advance(100);
  blockingWait(service.tracker().markDirty("favorites"));
  ASSERT_TRUE(blockingWait(std::move(push)));
  // Only the marks sent were consumed.
  EXPECT_EQ(blockingWait(service.tracker().peekDirty()), (Marks{{"favorites", kStart + 100}}));
}

TEST_F(UserSyncServiceTest, PullAppliesNewerSectionsUnderThisAccount) {
  UserSyncService service(helper, store, options());
  addFavourite(1, 1, kStart - 100);
  addFavourite(2, 9, kStart - 100);
  // Takes row number 50 for account 2, so the pulled parental row with the same number would clash
  // if its number were kept.
  db->execute("INSERT INTO parental_settings (id, account_id, enabled) VALUES (50, 2, 0)");
  db->execute(
      "UPDATE app_preferences SET last_shell_path = '/live', ui_language = 'ro', "
      "last_live_stream_id = 4");
  db->execute("UPDATE epg_settings SET xmltv_local_path = '/mine.xml', xmltv_url = 'http://a'");

  // The rows carry the numbers of the device that sent them, account 77 and row 50. The pull must
  // replace the account with its own, 1.
  panel.seedSection("favorites", kStart - 50,
                    R"([{"id": 50, "account_id": 77, "content_type": "vod", "content_id": 3,
                        "title": "Film", "created_at": 5}])");
  panel.seedSection("parental_settings", kStart - 50,
                    R"([{"id": 50, "account_id": 77, "enabled": 1, "pin_hash": "h",
                        "pin_salt": "s"}])");
  panel.seedSection("app_preferences", kStart - 50,
                    R"([{"id": 1, "ui_language": "en", "last_shell_path": "/movies"}])");
  panel.seedSection("epg_settings", kStart - 50,
                    R"([{"id": 1, "xmltv_url": "http://b", "xmltv_local_path": "/theirs.xml"}])");

  const auto result = blockingWait(service.pullAndApply(1));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->appliedSections.size(), 4U);

  EXPECT_EQ(count("SELECT COUNT(*) FROM favorites WHERE account_id = 1 AND content_id = 3"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM favorites WHERE account_id = 1"), 1);  // replaced
  EXPECT_EQ(count("SELECT COUNT(*) FROM favorites WHERE account_id = 2"), 1);  // untouched
  // Another device's parental row: this account's, with a new number; the other account's
  // row stays.
  EXPECT_EQ(count("SELECT COUNT(*) FROM parental_settings WHERE account_id = 1 AND id <> 50 "
                  "AND enabled = 1 AND pin_hash = 'h'"),
            1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM parental_settings WHERE id = 50 AND account_id = 2"), 1);
  const auto preferences =
      db->query("SELECT ui_language, last_shell_path, last_live_stream_id FROM app_preferences");
  EXPECT_EQ(preferences.at(0)["ui_language"], support::sqlite::Value(std::string("en")));
  EXPECT_EQ(preferences.at(0)["last_shell_path"], support::sqlite::Value(std::string("/live")));
  EXPECT_EQ(preferences.at(0)["last_live_stream_id"], support::sqlite::Value(std::int64_t{4}));
  const auto epg = db->query("SELECT xmltv_url, xmltv_local_path FROM epg_settings");
  EXPECT_EQ(epg.at(0)["xmltv_url"], support::sqlite::Value(std::string("http://b")));
  EXPECT_EQ(epg.at(0)["xmltv_local_path"], support::sqlite::Value(std::string("/mine.xml")));

  // Each of the four seeded sections raised the panel's revision by one.
  EXPECT_EQ(stored(UserSyncService::kRevisionKey), "4");
  const auto applied = blockingWait(service.appliedMarks());
  // What is kept is the section's time on the panel, not the device's clock, so later pulls
  // compare like with like.
  EXPECT_EQ(applied.at("favorites"), kStart - 50);

  // Pulled again after another change elsewhere: the applied sections are not rewritten.
  db->execute("DELETE FROM favorites WHERE account_id = 1");
  // Seeding one more section raises the panel's revision; at an equal revision the pull would
  // apply nothing and prove nothing. The favourites deleted just before must stay away, since
  // their time has not moved past the applied one.
  panel.seedSection("recent_channels", kStart - 40, "[]");
  const auto again = blockingWait(service.pullAndApply(1));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->appliedSections, std::vector<std::string>{"recent_channels"});
  EXPECT_EQ(count("SELECT COUNT(*) FROM favorites WHERE account_id = 1"), 0);
}

TEST_F(UserSyncServiceTest, RevisionsDecideWhatAPullStores) {
  struct Case {
    const char* what;
    std::int64_t clientRev;
    std::int64_t updatedAt;
    std::string revAfter;
    bool timeStored;
  };
  // The panel's revision is 3 after three seeded sections.
  const Case cases[] = {
      {"equal revision", 3, kStart - 50, "3", false},
      {"newer revision, sections without a time", 1, 0, "3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::secure_store::InMemorySecureStore keyring;
    blockingWait(keyring.write("qor_device_token", "device-token"));
    blockingWait(keyring.write(UserSyncService::kRevisionKey, QString::number(c.clientRev)));
    test_panel::OperatorPanel server(panel::test::kAppKey, 1);
    server.start();
    // Three seeds bring the panel to revision 3. Their row lists are empty, so applying favorites
    // would delete the local row added below.
    for (const char* section : {"favorites", "recent_channels", "epg_settings"}) {
      server.seedSection(section, c.updatedAt, "[]");
    }
    auto opts = options();
    opts.config = panel::PanelSyncConfig(panel::test::settingsFor(server.baseUrls()));
    UserSyncService service(helper, keyring, opts);
    addFavourite(1, 1, kStart);
    const auto result = blockingWait(service.pullAndApply(1));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->appliedSections.empty());
    EXPECT_EQ(keyring.entries().at(UserSyncService::kRevisionKey).toStdString(), c.revAfter);
    EXPECT_FALSE(keyring.entries().count(UserSyncService::kAppliedKey));
    // An equal revision leaves the last sync time unset, while a newer one stores it even though
    // no section was applied.
    EXPECT_EQ(keyring.entries().count("qor_user_sync_last_sync_utc") == 1, c.timeStored);
    EXPECT_EQ(count("SELECT COUNT(*) FROM favorites WHERE account_id = 1"), 1);
    // The keyring and the panel are new for each case but the database is shared, so its rows are
    // cleared.
    db->exec("DELETE FROM favorites");
  }
}

TEST_F(UserSyncServiceTest, AFaultyPullChangesNothing) {
  struct Case {
    const char* what;
    const char* favourites;  // the seeded favourites section's rows
    PanelFault fault;
    // Both addresses fail unless a case says otherwise.
    int faultyAddresses = 2;
  };
  const char* good = R"([{"account_id": 1, "content_type": "vod", "content_id": 3,
                          "title": "Film"}])";
  // In the first three cases the answer is well formed and the rows fail while they are written,
  // so the transaction must undo what went before. The others fail before any row is written. The
  // huge answer is 64 << 20 bytes, which is 64 MiB.
  const Case cases[] = {
      {"unknown column",
       R"([{"account_id": 1, "content_type": "vod", "content_id": 3, "title": "F",
            "nope": 1}])",
       {}},
      {"object value",
       R"([{"account_id": 1, "content_type": "vod", "content_id": 3, "title": {"a": 1}}])",
       {}},
      {"a constraint",
       R"([{"account_id": 1, "content_type": "film", "content_id": 3,
                            "title": "F"}])",
       {}},
      {"malformed answer", good, PanelFault::malformedJson()},
      {"a hang", good, PanelFault::hanging()},
      {"a huge answer", good, PanelFault::huge(64 << 20, true)},
      {"server error", good, PanelFault::withStatus(500)},
      // Only an unreachable address or a gateway's failure moves on to the next.
      {"server error on the first address", good, PanelFault::withStatus(500), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::secure_store::InMemorySecureStore keyring;
    blockingWait(keyring.write("qor_device_token", "device-token"));
    test_panel::OperatorPanel server(panel::test::kAppKey, 2);
    server.start();
    server.seedSection("continue_watching", kStart - 60, "[]");  // applied before the fault
    server.seedSection("favorites", kStart - 50, c.favourites);
    // The row cases carry a default fault with none of these set, so the panel answers them
    // normally.
    if (c.fault.status || c.fault.hang || c.fault.body || c.fault.hugeBytes) {
      for (int i = 0; i < c.faultyAddresses; ++i) {
        server.address(i).setFault(test_panel::OperatorPanel::kPullPath, c.fault);
      }
    }
    auto opts = options();
    opts.config = panel::PanelSyncConfig(panel::test::settingsFor(server.baseUrls()));
    // Short limits let the hanging case end after about half a second per try.
    opts.timeouts =
        panel::PanelSyncTimeouts{.connect = 500ms, .receive = 500ms, .retryDelay = 50ms};
    UserSyncService service(helper, keyring, opts);
    addFavourite(1, 1, kStart);
    // Puts a mark in the keyring, so the comparison below also shows that a failed pull leaves
    // marks alone.
    blockingWait(service.tracker().markDirty("recent_content"));
    // The device's id is made at its first use.
    const auto withoutId = [&keyring] {
      // The id is taken out of both snapshots, because its creation during the pull is expected
      // and would otherwise count as a change.
      auto entries = keyring.entries();
      entries.erase(QString::fromLatin1(panel::DeviceIdentityService::kDeviceIdKey));
      return entries;
    };
    const auto before = withoutId();

    EXPECT_ANY_THROW(blockingWait(service.pullAndApply(1)));
    // Frees requests the panel still holds, so that it can shut down at the end of this round.
    for (int i = 0; i < 2; ++i) server.address(i).releaseHangs();

    EXPECT_TRUE(withoutId() == before);  // no revision, applied mark or time
    EXPECT_FALSE(service.lastSyncUtc());
    EXPECT_EQ(count("SELECT COUNT(*) FROM favorites WHERE account_id = 1 AND content_id = 1"), 1);
    // Together with the line above, this shows that the old favourite is still there and that no
    // pulled row was left beside it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM favorites"), 1);
    db->exec("DELETE FROM favorites");
  }
}

TEST_F(UserSyncServiceTest, TheSecondAddressAndATextRevisionServeAPull) {
  // A 503 counts as a gateway's failure and sends the pull on to the second address, unlike the
  // 500 in the test above.
  panel.address(0).setFault(test_panel::OperatorPanel::kPullPath, PanelFault::withStatus(503));
  // The answer then carries its revision as a JSON text, which must still be read and stored as 1.
  panel.setServerRevAsText(true);
  panel.seedSection("favorites", kStart - 50, R"([{"account_id": 1, "content_type": "vod",
      "content_id": 3, "title": "Film"}])");
  UserSyncService service(helper, store, options());
  const auto result = blockingWait(service.pullAndApply(1));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->appliedSections, std::vector<std::string>{"favorites"});
  EXPECT_EQ(stored(UserSyncService::kRevisionKey), "1");
  EXPECT_EQ(panel.address(1).requests(test_panel::OperatorPanel::kPullPath).size(), 1U);
}

TEST_F(UserSyncServiceTest, LocalChangesAndAnEnabledLockAreKept) {
  tarvio::test::LogCapture parental("Parental");
  UserSyncService service(helper, store, options());
  // The lock is on with a PIN of its own, which is the state the pulls below try to lift.
  db->execute(
      "INSERT INTO parental_settings (account_id, enabled, pin_hash, pin_salt) "
      "VALUES (1, 1, 'mine', 'salt')");
  addFavourite(1, 1, kStart);
  // Changed here after the server's copy.
  blockingWait(service.tracker().markDirty("favorites"));

  struct Case {
    const char* what;
    const char* rows;
  };
  // Each of these would leave the account without a working lock: switched off, without a PIN, or
  // with its row gone.
  const Case lifts[] = {
      {"lock off", R"([{"account_id": 1, "enabled": 0, "pin_hash": "mine"}])"},
      {"PIN emptied", R"([{"account_id": 1, "enabled": 1, "pin_hash": ""}])"},
      {"no row", "[]"},
  };
  // The time grows by one for each seed, from kStart - 89 on, so each parental section is newer
  // than the one applied before it. The favourites stay older than the local mark at kStart and
  // are therefore passed over each time.
  std::int64_t time = kStart - 90;
  for (const auto& c : lifts) {
    SCOPED_TRACE(c.what);
    panel.seedSection("parental_settings", ++time, c.rows);
    panel.seedSection("favorites", time, R"([{"account_id": 1, "content_type": "vod",
        "content_id": 3, "title": "Film"}])");
    const auto result = blockingWait(service.pullAndApply(1));
    ASSERT_TRUE(result);
    // The lock's section counts as applied, the favourites do not.
    EXPECT_EQ(result->appliedSections, std::vector<std::string>{"parental_settings"});
    // The row must be exactly the local one, still on and with its own PIN.
    EXPECT_EQ(count("SELECT COUNT(*) FROM parental_settings WHERE account_id = 1 AND enabled = 1 "
                    "AND pin_hash = 'mine'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM favorites WHERE account_id = 1 AND content_id = 1"), 1);
  }
  EXPECT_NE(parental.text().indexOf("sync_parental_kept"), -1);

  // A new PIN with the lock still on is taken.
  panel.seedSection("parental_settings", ++time,
                    R"([{"account_id": 1, "enabled": 1, "pin_hash": "theirs"}])");
  ASSERT_TRUE(blockingWait(service.pullAndApply(1)));
  EXPECT_EQ(count("SELECT COUNT(*) FROM parental_settings WHERE account_id = 1 AND pin_hash = "
                  "'theirs'"),
            1);

  // The kept favourites travel with the next push.
  ASSERT_TRUE(blockingWait(service.pushIfDirty(1)));
  // The push carries the local favourite 1, not the 3 that the panel had offered.
  EXPECT_EQ(lastPush().root()["sections"]["favorites"]["data"].at(0)["content_id"].int64(), 1);
}

TEST_F(UserSyncServiceTest, ABurstOfMarksGivesOnePushAfterTheLast) {
  // Without the switch the marks below would be ignored.
  enableAutoSync();
  const auto delay = 400ms;
  UserSyncService service(helper, store, options(delay));
  service.bindAccountId(1);
  // Ten marks over about twice the delay: each restarts the timer.
  QElapsedTimer sinceLast;
  QElapsedTimer sinceMark;
  qint64 longestGap = 0;
  for (int i = 0; i < 10; ++i) {
    if (i > 0) {
      // The condition never holds, so this simply runs events for 80 ms. Nine such gaps make about
      // 720 ms, longer than the 400 ms delay, so a timer that was not restarted would fire in the
      // middle of the burst.
      spinUntil([] { return false; }, 80ms);
      longestGap = std::max(longestGap, sinceMark.elapsed());
    }
    sinceLast.start();  // before the mark starts its timer
    // Gives each mark a later time, as the tracker writes nothing for a repeated millisecond.
    clock.advance(1);
    blockingWait(service.markDirtyIfAutoSyncEnabled("favorites"));
    sinceMark.start();
  }
  ASSERT_TRUE(spinUntil([&] { return pushes() >= 1; }));
  // Qt may round a timer's interval to the millisecond.
  EXPECT_GE(sinceLast.elapsed(), delay.count() - 2);
  // The marks are consumed after the answer has come, which is later than the arrival counted
  // above.
  ASSERT_TRUE(spinUntil([&] { return stored(UserSyncDirtyTracker::kKey) == "{}"; }));
  // Two more delays give a surplus push the time to show itself.
  spinUntil([] { return false; }, 2 * delay);
  // A gap as long as the delay (a stalled machine) lets a push through between marks.
  if (longestGap < delay.count()) {
    EXPECT_EQ(pushes(), 1);
  }
}

TEST_F(UserSyncServiceTest, MarksNeedTheSwitchAndTimerPushesTheirAccount) {
  tarvio::test::LogCapture log("UserSync");
  const auto delay = 100ms;
  {
    // Off by default: nothing marked, the switch written as off.
    UserSyncService service(helper, store, options(delay));
    service.bindAccountId(1);
    blockingWait(service.markDirtyIfAutoSyncEnabled("favorites"));
    EXPECT_FALSE(service.pushScheduled());
    EXPECT_EQ(stored(UserSyncPolicy::kKey), "0");
    EXPECT_EQ(stored(UserSyncDirtyTracker::kKey), "<none>");
  }
  enableAutoSync();
  struct Case {
    const char* what;
    std::function<void(UserSyncService&)> afterMark;
  };
  // In the first two cases the mark is made for account 1, which is no longer bound when the timer
  // is due, so nothing may be sent for it or for account 2. In the third the name is not a sync
  // section and no timer starts.
  const Case cases[] = {
      {"signed out", [](UserSyncService& s) { s.unbindAccount(); }},
      {"another account", [](UserSyncService& s) { s.bindAccountId(2); }},
      {"not a section", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UserSyncService service(helper, store, options(delay));
    service.bindAccountId(1);
    // An empty function tests as false, which selects the name that is not a section.
    blockingWait(service.markDirtyIfAutoSyncEnabled(c.afterMark ? "favorites" : "radio_favorites"));
    if (c.afterMark) c.afterMark(service);
    // Four delays of 100 ms are enough for a wrongly kept timer to fire.
    EXPECT_FALSE(spinUntil([&] { return pushes() > 0; }, 4 * delay));
    EXPECT_FALSE(service.pushScheduled());
    // The store is shared by all cases, so a mark left over here would be read by the next
    // service.
    blockingWait(service.tracker().consumeDirty());
  }

  // A timer push that fails is logged and keeps the marks.
  for (int i = 0; i < 2; ++i) {
    panel.address(i).setFault(test_panel::OperatorPanel::kPushPath, PanelFault::withStatus(500));
  }
  UserSyncService service(helper, store, options(delay));
  service.bindAccountId(1);
  blockingWait(service.markDirtyIfAutoSyncEnabled("favorites"));
  // A push started by the timer has no caller waiting for it, so its failure is looked for in the
  // log.
  ASSERT_TRUE(spinUntil([&] { return log.text().contains("User sync failed: "); }));
  EXPECT_EQ(blockingWait(service.tracker().peekDirty()).size(), 1U);
}

TEST_F(UserSyncServiceTest, SyncNowPullsThenPushesAndLogsAFailure) {
  tarvio::test::LogCapture log("UserSync");
  UserSyncService service(helper, store, options());
  blockingWait(service.tracker().markDirty("favorites"));
  blockingWait(service.syncNow(1));
  // The first address answers everything here, so its list shows the whole exchange in order.
  // Pulling first lets the device take newer sections before it sends its own.
  const auto requests = panel.address(0).requests();
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0].path, test_panel::OperatorPanel::kPullPath);
  EXPECT_EQ(requests[1].path, test_panel::OperatorPanel::kPushPath);

  // The panel now expects another token than the one the device sends, so it turns the next
  // request down.
  panel.setDeviceToken("another");
  blockingWait(service.tracker().markDirty("epg_settings"));
  // Returns normally despite the failure, whereas pullAndApply passes its failure on to the
  // caller.
  blockingWait(service.syncNow(1));
  EXPECT_TRUE(log.text().contains("User sync failed: ")) << log.text().toStdString();
  // The token is a secret and must not appear in the log, even when the failure is about it.
  EXPECT_FALSE(log.text().contains("device-token"));
}

}  // namespace
}  // namespace tarvio::settings::test

namespace tarvio::settings::test {
namespace {

// Runs only inside a session with an unlocked keyring (its ctest entry starts one): what the
// service kept is read back by a new service over a new keyring connection.
TEST_F(UserSyncServiceTest, MarksAndRevisionSurviveARestartInThePlatformKeyring) {
  if (qEnvironmentVariable("TARVIO_KEYRING_TEST") != "1") GTEST_SKIP() << "no keyring session";
  // A new name for each run keeps these entries apart from those of other runs and of an installed
  // program.
  const QString service = "Tarvio Pro tests " + QUuid::createUuid().toString(QUuid::WithoutBraces);
  {
    // The first service and its keyring connection end with this block, so nothing held in memory
    // can reach the second service.
    support::secure_store::KeychainSecureStore keyring(service);
    blockingWait(keyring.write("qor_device_token", "device-token"));
    UserSyncService first(helper, keyring, options());
    blockingWait(first.tracker().markDirty("favorites"));
    ASSERT_TRUE(blockingWait(first.pushIfDirty(1)));
    // The push has consumed the favorites mark. This later one is still waiting at the restart and
    // must be found at kStart + 10.
    clock.advance(10);
    blockingWait(first.tracker().markDirty("epg_settings"));
  }
  support::secure_store::KeychainSecureStore keyring(service);
  UserSyncService second(helper, keyring, options());
  EXPECT_EQ(blockingWait(second.clientRevision()), 1);
  EXPECT_EQ(blockingWait(second.tracker().peekDirty()), (Marks{{"epg_settings", kStart + 10}}));
  // The platform keyring outlasts the process, so the entries written by this test are removed one
  // by one.
  for (const char* key :
       {"qor_device_token", UserSyncService::kRevisionKey, UserSyncDirtyTracker::kKey,
        "qor_user_sync_last_sync_utc", panel::DeviceIdentityService::kDeviceIdKey}) {
    blockingWait(keyring.remove(key));
  }
}

}  // namespace
}  // namespace tarvio::settings::test
