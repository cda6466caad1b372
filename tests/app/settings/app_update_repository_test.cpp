/*
 * Checks how the repository validates manifests and decides whether to offer an update, using a
 * local server for the manifests and a temporary database for settings. A check reads the files
 * that belong to the stored channel, drops unusable ones and compares the rest with the running
 * version, 300.2.179+3257. Problems come back as a result with an error text instead of an
 * exception. The stored check time separates a clean outcome from a failed one, so many tests look
 * at both.
 */
#include "settings/app_update_repository.h"

#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/settings/update_test_fixture.h"
#include "data/errors/app_update_exception.h"
#include "data/local/update_settings_dao.h"
#include "support/log_capture.h"

using tarvio::data::AppUpdateException;
using tarvio::data::AppUpdateManifest;
using tarvio::settings::AppUpdateRepository;
using tarvio::settings::DownloadProgress;
using tarvio::settings::UpdateCheckResult;
using tarvio::settings::test::readManifest;
using tarvio::settings::test::UpdateFixture;
using tarvio::support::blockingWait;
using tarvio::test_panel::PanelFault;
using tarvio::test_panel::TestPanel;
using tarvio::test_panel::UpdateServer;

namespace {

// Has the 64 hexadecimal digits that validation asks for; the failing cases use one digit fewer or
// more.
const std::string kDigest(64, 'a');
constexpr const char* kCheckFailed = "Actualizarea nu a putut fi verificată. (OTA-001)";
constexpr const char* kConnectFailed = "Conectarea a eșuat. (NET-002)";

// With the defaults the manifest passes validation, so a test spells out just the part it wants to
// vary. The package link can point to an example host because a check does not download the
// package.
std::string manifestJson(const std::string& version,
                         const std::string& exe = "https://d.example/a.exe",
                         const std::string& sha = kDigest) {
  return UpdateServer::manifest(version, exe, sha);
}

class UpdateCheck : public ::testing::Test {
 protected:
  UpdateCheckResult check() { return blockingWait(f.repository()->checkForUpdate()); }
  // Writes to the database directly, so the next check meets the channel as a stored setting. The
  // empty arguments leave the other fields at their defaults.
  void setChannel(const std::string& channel) {
    tarvio::data::UpdateSettingsDao dao(*f.database);
    blockingWait(dao.saveSettings(tarvio::data::UpdateSettings{}.copyWith({}, {}, channel)));
  }
  // Empty until a check has recorded its time, which is how the tests see that a failed check
  // wrote nothing.
  std::optional<std::int64_t> lastCheckAt() {
    tarvio::data::UpdateSettingsDao dao(*f.database);
    return blockingWait(dao.getSettings()).lastCheckAt;
  }
  UpdateFixture f;
};

}  // namespace

TEST(AppUpdateRepository, ValidatesByTheFirstFailingRule) {
  struct Case {
    const char* name;
    std::string json;
    // Empty means that the manifest is accepted.
    std::optional<std::string> error;
  };
  // Surrounding blanks do not count: a padded digest passes, while a version made of blanks is
  // treated as missing. The zip-only manifest names no platform and is still judged by the Windows
  // rule, whereas the Android one passes with just an apk. For the digest, 63 and 65 digits mark
  // both sides of the required 64.
  const Case cases[] = {
      {"valid", manifestJson("300.3.0+1"), std::nullopt},
      {"upper-case digest",
       manifestJson("300.3.0+1", "https://d.example/a.exe", std::string(64, 'F')), std::nullopt},
      {"padded digest passes the check",
       manifestJson("300.3.0+1", "https://d.example/a.exe", " " + kDigest + " "), std::nullopt},
      {"apk only, not windows",
       R"({"version":"1","apk":"https://d.example/a.apk","platform":"android","sha256":")" +
           kDigest + R"("})",
       std::nullopt},
      {"version blank", manifestJson("   "), "Manifest invalid: câmpul version lipsește"},
      {"no package", R"({"version":"1","sha256":")" + kDigest + R"("})",
       "Manifest invalid: URL pachet lipsă"},
      {"http package", manifestJson("1", "http://d.example/a.exe"),
       "Manifest invalid: URL pachet invalid"},
      {"other scheme", manifestJson("1", "ftp://d.example/a.exe"),
       "Manifest invalid: URL pachet invalid"},
      {"zip only",
       R"({"version":"1","zip":"https://d.example/a.zip","sha256":")" + kDigest + R"("})",
       "Manifest Windows: installer EXE indisponibil (build pe PC)"},
      {"63 digits", manifestJson("1", "https://d.example/a.exe", std::string(63, 'a')),
       "Manifest invalid: SHA256 lipsă sau invalid (64 hex necesare)"},
      {"65 digits", manifestJson("1", "https://d.example/a.exe", std::string(65, 'a')),
       "Manifest invalid: SHA256 lipsă sau invalid (64 hex necesare)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Called without a repository object, so no server or database takes part in these cases.
    EXPECT_EQ(AppUpdateRepository::_validateManifest(readManifest(c.json)), c.error);
  }
}

TEST_F(UpdateCheck, OffersTheNewestOfBothFilesWithOneTimeAndTheNoCacheHeaders) {
  // The default channel is stable, yet the beta file is consulted too and wins here because
  // 300.4.0 is higher than 300.3.0.
  f.server.setFile(UpdateServer::kStableManifest,
                   manifestJson("300.3.0+1", "https://d.example/s.exe"));
  f.server.setFile(UpdateServer::kBetaManifest,
                   manifestJson("300.4.0+1", "https://d.example/b.exe"));
  const auto result = check();
  ASSERT_TRUE(result.manifest) << result.error.value_or("");
  // The two links differ, so the link tells which file the offer came from.
  EXPECT_EQ(result.manifest->exe, "https://d.example/b.exe");
  EXPECT_EQ(result.remoteVersion, "300.4.0+1");
  EXPECT_EQ(result.currentVersion, "300.2.179+3257");
  // Names the user's channel, not the file that supplied the manifest, which was the beta one.
  EXPECT_EQ(result.updateChannel, "stable");
  EXPECT_FALSE(result.error);
  EXPECT_EQ(lastCheckAt(), f.clock.nowMs());

  // A set, so two requests with the same time collapse into one entry. Comparing it with a single
  // value proves that both files were asked for with one shared timestamp.
  std::set<std::string> times;
  for (const char* file : {UpdateServer::kStableManifest, UpdateServer::kBetaManifest}) {
    const auto requests = f.server.requests(file);
    ASSERT_EQ(requests.size(), 1u) << file;
    EXPECT_EQ(requests[0].queryKeys(), std::vector<std::string>{"t"});
    times.insert(requests[0].queryValue("t").value_or(""));
    EXPECT_EQ(requests[0].header("Cache-Control"),
              "no-cache, no-store, max-age=0, must-revalidate");
    EXPECT_EQ(requests[0].header("Pragma"), "no-cache");
    EXPECT_EQ(requests[0].header("Expires"), "0");
  }
  EXPECT_EQ(times, std::set<std::string>{std::to_string(f.clock.nowMs())});
  // The internal file must not be requested for a user on the stable channel.
  EXPECT_TRUE(f.server.requests(UpdateServer::kInternalManifest).empty());
}

TEST_F(UpdateCheck, ChannelsPickByVersionAndTiesByFileOrder) {
  struct Case {
    const char* channel;
    const char* first;  // file, version, exe
    const char* firstVersion;
    const char* second;
    const char* secondVersion;
    const char* offered;  // exe of the offered manifest
  };
  // On beta, the stable file wins with 300.5.0 against 300.3.0, so a channel's own file has no
  // priority over a newer version. On stable both are 300.6.0+1, and the first file read is kept.
  // On internal the versions differ only after the plus sign, and 2 beats 1.
  const Case cases[] = {
      {"beta", UpdateServer::kBetaManifest, "300.3.0+1", UpdateServer::kStableManifest, "300.5.0+1",
       "https://d.example/latest-windows.json.exe"},
      {"stable", UpdateServer::kStableManifest, "300.6.0+1", UpdateServer::kBetaManifest,
       "300.6.0+1", "https://d.example/latest-windows.json.exe"},
      {"internal", UpdateServer::kInternalManifest, "300.6.0+2", UpdateServer::kBetaManifest,
       "300.6.0+1", "https://d.example/latest-windows-internal.json.exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    setChannel(c.channel);
    // The link is built from the file name, so the offered link identifies its source even when
    // both versions are equal.
    f.server.setFile(c.first, manifestJson(c.firstVersion,
                                           std::string("https://d.example/") + c.first + ".exe"));
    f.server.setFile(c.second, manifestJson(c.secondVersion,
                                            std::string("https://d.example/") + c.second + ".exe"));
    const auto result = check();
    ASSERT_TRUE(result.manifest) << result.error.value_or("");
    EXPECT_EQ(result.manifest->exe, c.offered);
    EXPECT_EQ(result.updateChannel, c.channel);
    // Removed so that the next case sees only the two files it sets up itself.
    f.server.removeFile(c.first);
    f.server.removeFile(c.second);
  }
}

TEST_F(UpdateCheck, NoNewerManifestGivesTheFirstVersionAndWritesTheCheckTime) {
  // Compared by number, 2 is below 300, so this is older despite its larger digits further on. The
  // beta file equals the running version, which does not count as newer.
  f.server.setFile(UpdateServer::kStableManifest, manifestJson("2.9.9+99"));
  f.server.setFile(UpdateServer::kBetaManifest, manifestJson("300.2.179+3257"));
  const auto result = check();
  EXPECT_FALSE(result.manifest);
  EXPECT_FALSE(result.error);
  // The version reported is that of the first file, although the second one is higher.
  EXPECT_EQ(result.remoteVersion, "2.9.9+99");
  // Finding nothing newer is still a completed check, so its time is stored.
  EXPECT_EQ(lastCheckAt(), f.clock.nowMs());
}

TEST_F(UpdateCheck, AValidationTextWithoutAnUpdateLeavesTheCheckTime) {
  f.server.setFile(UpdateServer::kStableManifest, manifestJson("300.1.0+1"));
  // Newer than the running version, but its plain http link makes it invalid, so it cannot be
  // offered.
  f.server.setFile(UpdateServer::kBetaManifest,
                   manifestJson("300.9.0+1", "http://d.example/b.exe"));
  const auto result = check();
  EXPECT_FALSE(result.manifest);
  EXPECT_EQ(result.remoteVersion, "300.1.0+1");
  // The rejected file's text is passed on although the other file was valid. The version and
  // channel are still filled in, unlike in a check that fails altogether.
  EXPECT_EQ(result.error, "Manifest invalid: URL pachet invalid");
  EXPECT_EQ(result.updateChannel, "stable");
  // With a validation error pending the check does not count as completed, so no time is stored.
  EXPECT_FALSE(lastCheckAt());
}

TEST_F(UpdateCheck, FailuresEndAsAResultError) {
  struct Case {
    const char* name;
    // Puts the server into the state for one case, after the leftovers of the previous case have
    // been cleared.
    std::function<void(UpdateFixture&)> arrange;
    std::string error;
  };
  const std::string valid = manifestJson("300.9.0+1");
  // In the last three cases one file is valid and newer, yet the whole check fails: a 404 answer,
  // a body of the wrong shape or a wrongly typed key is not skipped. A 404 gives the connection
  // text, the others the general one.
  const Case cases[] = {
      {"both invalid",
       [](UpdateFixture& f) {
         f.server.setFile(UpdateServer::kStableManifest, manifestJson("  "));
         // Three characters are too few for a digest, so this file fails by a different rule than
         // the stable one.
         f.server.setFile(UpdateServer::kBetaManifest,
                          manifestJson("300.9.0+1", "https://d.example/a.exe", "abc"));
       },
       kCheckFailed},
      {"both empty",
       [](UpdateFixture& f) {
         f.server.panel().setFault(UpdateServer::pathOf(UpdateServer::kStableManifest),
                                   PanelFault::answer("application/json", ""));
         f.server.panel().setFault(UpdateServer::pathOf(UpdateServer::kBetaManifest),
                                   PanelFault::answer("application/json", ""));
       },
       kCheckFailed},
      {"a channel file answers 404",
       [valid](UpdateFixture& f) { f.server.setFile(UpdateServer::kStableManifest, valid); },
       kConnectFailed},
      {"a body that is not an object",
       [valid](UpdateFixture& f) {
         f.server.setFile(UpdateServer::kStableManifest, valid);
         // Well-formed JSON, but an array where an object is expected.
         f.server.setFile(UpdateServer::kBetaManifest, "[1,2]");
       },
       kCheckFailed},
      {"a key of the wrong kind",
       [valid](UpdateFixture& f) {
         // The version is a number here instead of a string.
         f.server.setFile(UpdateServer::kStableManifest, R"({"version":3})");
         f.server.setFile(UpdateServer::kBetaManifest, valid);
       },
       kCheckFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by all cases, so faults and files must go first. Without this the 404
    // case would find the beta file of an earlier case.
    f.server.panel().clearFaults();
    f.server.removeFile(UpdateServer::kStableManifest);
    f.server.removeFile(UpdateServer::kBetaManifest);
    c.arrange(f);
    tarvio::test::LogCapture log("AppUpdate");
    const auto result = check();
    EXPECT_FALSE(result.manifest);
    EXPECT_EQ(result.error, c.error);
    EXPECT_FALSE(result.remoteVersion);
    EXPECT_FALSE(result.updateChannel);
    // The running version is known without the server, so it is present even in a failed result.
    EXPECT_EQ(result.currentVersion, "300.2.179+3257");
    ASSERT_FALSE(log.lines().empty());
    EXPECT_TRUE(log.lines().back().starts_with("Update check failed: ")) << log.lines().back();
    // The database lasts for the whole loop, so a time written by an earlier case would show up
    // here as well.
    EXPECT_FALSE(lastCheckAt());
  }
}

TEST_F(UpdateCheck, AnEmptyOrUnreachableFileIsSkipped) {
  const std::string valid = manifestJson("300.9.0+1");
  struct Case {
    const char* name;
    std::function<void(UpdateFixture&)> breakBeta;
  };
  const Case cases[] = {
      {"empty body",
       [](UpdateFixture& f) {
         f.server.panel().setFault(UpdateServer::pathOf(UpdateServer::kBetaManifest),
                                   PanelFault::answer("application/json", ""));
       }},
      {"host does not resolve",
       [](UpdateFixture& f) {
         // The .invalid domain is reserved and never resolves, so the name lookup fails without
         // depending on the network.
         f.server.panel().setRedirect(UpdateServer::pathOf(UpdateServer::kBetaManifest),
                                      "https://updates.invalid/downloads/latest-windows-beta.json");
       }},
      {"refused port",
       [](UpdateFixture& f) {
         // Nothing listens on this loopback port, so the connection is refused at once.
         f.server.panel().setRedirect(
             UpdateServer::pathOf(UpdateServer::kBetaManifest),
             "https://127.0.0.1:" + std::to_string(TestPanel::unusedPort()) +
                 "/downloads/latest-windows-beta.json");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.server.panel().clearFaults();
    f.server.setFile(UpdateServer::kStableManifest, valid);
    // Higher than the stable version, so it would be offered if it were read. Seeing 300.9.0+1
    // below therefore proves that the beta file was skipped and not merely outranked.
    f.server.setFile(UpdateServer::kBetaManifest, manifestJson("300.99.0+1"));
    c.breakBeta(f);
    const auto result = check();
    ASSERT_TRUE(result.manifest) << result.error.value_or("");
    EXPECT_EQ(result.remoteVersion, "300.9.0+1");
    f.server.panel().setRedirect(UpdateServer::pathOf(UpdateServer::kBetaManifest), "");
  }
}

TEST_F(UpdateCheck, AnUnreachableOrPlainHttpHostEndsWithoutAnUpdate) {
  struct Case {
    const char* name;
    std::string host;
    std::string error;
  };
  // When no file can be reached there is nothing left to compare, and the check reports a
  // connection failure. The plain http host gives the general text instead, because the address is
  // refused before any connection is tried.
  const Case cases[] = {
      {"host does not resolve", "https://updates.invalid", kConnectFailed},
      {"refused port", "https://127.0.0.1:" + std::to_string(TestPanel::unusedPort()),
       kConnectFailed},
      {"plain http: nothing is sent", "http://127.0.0.1:" + std::to_string(f.server.panel().port()),
       kCheckFailed},
  };
  f.server.setFile(UpdateServer::kStableManifest, manifestJson("300.9.0+1"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto options = f.options();
    // Changes the host in a copy of the options, so the server itself keeps running and can show
    // that it received no request.
    options.operatorSettings.updateDownloadHost = c.host;
    const auto result = blockingWait(f.repository(options)->checkForUpdate());
    EXPECT_FALSE(result.manifest);
    EXPECT_EQ(result.error, c.error);
  }
  EXPECT_TRUE(f.server.requests().empty());
}

TEST_F(UpdateCheck, AHangingFileFailsTheCheckAfterItsTimeOut) {
  f.server.setFile(UpdateServer::kStableManifest, manifestJson("300.9.0+1"));
  // Both files offer the same newer version, so the stable one alone would be enough for an offer.
  f.server.setFile(UpdateServer::kBetaManifest, manifestJson("300.9.0+1"));
  f.server.panel().setFault(UpdateServer::pathOf(UpdateServer::kBetaManifest),
                            PanelFault::hanging());
  const auto result = check();
  EXPECT_FALSE(result.manifest);
  // A time-out is treated differently from a refused connection: the file is not skipped, and the
  // whole check fails.
  EXPECT_EQ(result.error, kConnectFailed);
}

TEST_F(UpdateCheck, TheInstallHistoryAlignsTheChannel) {
  // The row describes the version now running, and its channel carries blanks on both sides that
  // have to be trimmed.
  f.execute(
      "INSERT INTO ota_install_history (version, channel, installed_at, source, apk_path, sha256) "
      "VALUES ('300.2.179+3257', ' beta ', 5, 'ota', '', '')");
  const auto settings = blockingWait(f.repository()->getSettings());
  EXPECT_EQ(settings.channel, "beta");
  // Reads the settings past the repository, to show that the aligned channel was saved and not
  // just returned.
  tarvio::data::UpdateSettingsDao dao(*f.database);
  EXPECT_EQ(blockingWait(dao.getSettings()).channel, "beta");
}
