/*
 * Checks how update and rollback records are built from JSON text and database rows, and what they
 * then answer about package choice, digest, validity and labels. JSON cases go through readAs into
 * a record whose fields and derived methods are compared; install records come from fromRow or
 * fromCatalog. Reading and judging are separate steps: a wrongly typed text throws, while a
 * well-typed but unfit value is kept and only fails isValid or hasValidSha256. The tests share
 * nothing but a fixed digest, so they can run in any order.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QDateTime>

#include "app/data/records/record_test_util.h"
#include "data/records/app_update_manifest.h"
#include "data/records/ota_install_record.h"
#include "data/records/ota_rollback_catalog.h"
#include "data/records/update_settings.h"
#include "support/json/json_error.h"
#include "support/sqlite/sqlite_error.h"
#include "support/sqlite/statement.h"

using namespace tarvio::data;
using tarvio::data::test::readAs;
using tarvio::support::json::JsonTypeError;
using tarvio::support::sqlite::Row;
using tarvio::support::sqlite::SqliteTypeError;
using tarvio::support::sqlite::Value;

namespace {

// Passes the 64-character hex check, so an entry that carries it and is still invalid must fail
// for another reason, such as its address.
const std::string kDigest(64, 'a');

}  // namespace

TEST(AppUpdateManifest, ChoosesThePackageExeOverApkOverZip) {
  struct Case {
    const char* name;
    const char* json;
    const char* packageUrl;
    bool windows;
  };
  // The address and the platform are decided separately. In "apk and zip" the apk wins as
  // packageUrl, yet the zip still makes isWindows true; with an apk and platform "android" it is
  // false. The scheme plays no part in the choice: a file: address comes back just as it was read.
  const Case cases[] = {
      {"exe and apk", R"({"exe":"https://d.example/a.exe","apk":"https://d.example/a.apk"})",
       "https://d.example/a.exe", true},
      {"apk and zip", R"({"apk":"https://d.example/a.apk","zip":"https://d.example/a.zip"})",
       "https://d.example/a.apk", true},
      {"zip only", R"({"zip":"https://d.example/a.zip"})", "https://d.example/a.zip", true},
      {"apk only", R"({"apk":"https://d.example/a.apk","platform":"android"})",
       "https://d.example/a.apk", false},
      {"windows without packages", R"({"platform":"windows"})", "", true},
      {"exe of another scheme is kept as read",
       R"({"exe":"file:///C:/evil.exe","apk":"https://d.example/a.apk"})", "file:///C:/evil.exe",
       true},
      {"nothing", "{}", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = readAs<AppUpdateManifest>(c.json);
    EXPECT_EQ(m.packageUrl(), c.packageUrl);
    EXPECT_EQ(m.isWindows(), c.windows);
  }
}

TEST(AppUpdateManifest, ReadsTextsStrictlyAndTheRestLoosely) {
  // The nested beta object is read as a manifest of its own. The size "12ab" and the null msix
  // must not stop the rest from being read.
  const auto m = readAs<AppUpdateManifest>(
      R"({"version":"300.2.180+3300","sha256":")" + std::string(64, 'A') +
      R"(","changelog":"fixes","size_bytes":"12ab","msix":null,"beta":{"version":"1"}})");
  EXPECT_EQ(m.version, "300.2.180+3300");
  // The digest was given in upper case, so reading lower-cases it; a comparison against a computed
  // digest can then rely on one form.
  EXPECT_EQ(m.sha256, std::string(64, 'a'));
  EXPECT_TRUE(m.hasValidSha256());
  EXPECT_EQ(readAs<AppUpdateManifest>("{}").sha256, "");

  // Texts are not converted: a number, array or object in a text field throws. The third case
  // shows that the rule also reaches into the nested beta manifest, where exe is a number.
  for (const char* bad :
       {R"({"version":3})", R"({"msix":[]})", R"({"beta":{"exe":1}})", R"({"platform":{}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(readAs<AppUpdateManifest>(bad), JsonTypeError);
  }
  // A beta that is not an object at all is passed over, unlike a beta object with a bad field
  // inside.
  EXPECT_NO_THROW(readAs<AppUpdateManifest>(R"({"beta":"soon","size_bytes":[1]})"));
}

TEST(AppUpdateManifest, DigestMustBeSixtyFourHexCharacters) {
  struct Case {
    std::string digest;
    bool valid;
  };
  // Lengths 63 and 65 bracket the only valid length. The cases with "g" and with a leading space
  // are 64 characters long, so only the character check can reject them; the space also shows that
  // the digest is not trimmed first.
  const Case cases[] = {
      {std::string(64, 'f'), true},        {std::string(63, 'f'), false},
      {std::string(65, 'f'), false},       {std::string(63, 'f') + "g", false},
      {" " + std::string(63, 'f'), false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digest);
    EXPECT_EQ(readAs<AppUpdateManifest>(R"({"sha256":")" + c.digest + R"("})").hasValidSha256(),
              c.valid);
    // Version and https address are fit here, so the digest alone decides isValid, and the
    // manifest and the catalogue entry must agree on it.
    EXPECT_EQ(readAs<OtaRollbackCatalogEntry>(R"({"version":"1","apk":"https://d.example/a.apk",)"
                                              R"("sha256":")" +
                                              c.digest + R"("})")
                  .isValid(),
              c.valid);
  }
}

TEST(OtaRollbackCatalogEntry, OnlyAnHttpsPackageIsValid) {
  for (const auto& [apk, valid] :
       std::vector<std::pair<std::string, bool>>{{"https://d.example/a.apk", true},
                                                 {"http://d.example/a.apk", false},
                                                 {"ftp://d.example/a.apk", false},
                                                 {"", false}}) {
    SCOPED_TRACE(apk);
    const auto entry = readAs<OtaRollbackCatalogEntry>(R"({"version":"1","apk":")" + apk +
                                                       R"(","sha256":")" + kDigest + R"("})");
    // A refused address is still stored unchanged; the scheme matters to isValid, not to reading.
    EXPECT_EQ(entry.apk, apk);
    EXPECT_EQ(entry.isValid(), valid);
  }
}

TEST(OtaRollbackCatalog, ReadsFiveEntriesAndIgnoresOtherShapes) {
  // Wrong shapes are placed where objects belong: beta_previous is a text and android is an array.
  // Each must leave its entries unset without disturbing their neighbours. The stable digest is in
  // upper case to show that entries lower-case it as well.
  const auto catalog = readAs<OtaRollbackCatalog>(R"({
    "stable_baseline_version": "2.9.600",
    "fire_tv": {
      "stable_baseline": {"version":"2.9.600","role":"stable_baseline","apk":"https://d.example/s.apk",
                          "sha256":")" + std::string(64, 'B') +
                                                  R"(","channel":"stable","changelog":"x"},
      "beta_previous": "not an object",
      "ui300_previous": {"version":"300.1.0","apk":"ftp://d.example/u.apk","sha256":")" +
                                                  kDigest + R"("}
    },
    "android": [{"stable_baseline": {}}]
  })");
  // ASSERT rather than EXPECT, because the next lines dereference the optional.
  ASSERT_TRUE(catalog.fireTvStableBaseline);
  EXPECT_EQ(catalog.fireTvStableBaseline->sha256, std::string(64, 'b'));
  EXPECT_TRUE(catalog.fireTvStableBaseline->isValid());
  EXPECT_FALSE(catalog.fireTvBetaPrevious);
  ASSERT_TRUE(catalog.ui300Previous);
  EXPECT_EQ(catalog.ui300Previous->apk, "ftp://d.example/u.apk");  // kept, and not valid
  EXPECT_FALSE(catalog.ui300Previous->isValid());
  EXPECT_FALSE(catalog.androidStableBaseline);
  EXPECT_FALSE(catalog.androidBetaPrevious);

  EXPECT_THROW(readAs<OtaRollbackCatalog>(R"({"stable_baseline_version":5})"), JsonTypeError);
  // Once an entry is an object its texts are strict again, so a changelog array throws instead of
  // leaving the entry unset.
  EXPECT_THROW(readAs<OtaRollbackCatalog>(R"({"android":{"beta_previous":{"changelog":[]}}})"),
               JsonTypeError);
}

TEST(OtaInstallRecord, ReadsRowsWithTheirFallbacks) {
  const Row full({"id", "version", "channel", "installed_at", "source", "apk_path", "sha256"},
                 {Value{std::int64_t{4}}, Value{std::string("2.1.0")}, Value{std::string("beta")},
                  Value{std::int64_t{1700000000000}}, Value{std::string("pre_ota")},
                  Value{std::string("/k/a.apk")}, Value{kDigest}});
  const auto r = OtaInstallRecord::fromRow(full);
  EXPECT_EQ(r.version, "2.1.0");
  EXPECT_EQ(r.channel, "beta");
  EXPECT_EQ(r.installedAt, 1700000000000);
  EXPECT_EQ(r.source, "pre_ota");
  EXPECT_EQ(r.apkPath, "/k/a.apk");
  EXPECT_FALSE(r.isRemote());
  EXPECT_EQ(r.channelLabel(), "Beta");

  // Null is allowed in every column but id, and such a row must equal a default-built record.
  const Row nulls({"id", "version", "channel", "installed_at", "source", "apk_path", "sha256"},
                  {Value{std::int64_t{1}}, {}, {}, {}, {}, {}, {}});
  EXPECT_EQ(OtaInstallRecord::fromRow(nulls), OtaInstallRecord{});
  EXPECT_EQ(OtaInstallRecord{}.channelLabel(), "Stable");
  EXPECT_EQ(OtaInstallRecord{}.installedDateLabel(), "—");

  // Column types are not converted either: the text "4" is no id, and the real 2.5 is no version
  // text.
  EXPECT_THROW(OtaInstallRecord::fromRow(Row({"id"}, {Value{std::string("4")}})), SqliteTypeError);
  EXPECT_THROW(
      OtaInstallRecord::fromRow(Row({"id", "version"}, {Value{std::int64_t{4}}, Value{2.5}})),
      SqliteTypeError);
}

TEST(OtaInstallRecord, CatalogueEntriesAndLabels) {
  // The third argument is the role, which channelLabel prefers when it has text; here it is empty,
  // so the channel gives "Beta". A catalogue entry was never installed, hence the zero time and
  // empty path.
  const auto remote =
      OtaInstallRecord::fromCatalog("beta", "https://d.example/b.apk", "", kDigest, "2.9.700");
  EXPECT_EQ(remote.source, "server_catalog");
  EXPECT_EQ(remote.installedAt, 0);
  EXPECT_EQ(remote.apkPath, "");
  EXPECT_TRUE(remote.isRemote());
  EXPECT_EQ(remote.channelLabel(), "Beta");  // an empty role does not count
  EXPECT_EQ(OtaInstallRecord::fromCatalog("ui300", "https://d", "Previous 300", kDigest, "300.1")
                .channelLabel(),
            "Previous 300");

  // Built in local time and turned into milliseconds, so the expected label holds in whatever time
  // zone the test runs. The single-digit month, day, hour and minute check the zero padding.
  const QDateTime local(QDate(2024, 3, 5), QTime(7, 4));
  OtaInstallRecord record;
  record.installedAt = local.toMSecsSinceEpoch();
  EXPECT_EQ(record.installedDateLabel(), "2024-03-05 07:04");
}

TEST(UpdateSettings, CopyWithKeepsWhatIsNotGiven) {
  const UpdateSettings base{.lastCheckAt = 5, .snoozedUpdateVersion = "2.0"};
  // nullopt means "not given" and false is a real value, so autoCheck is overwritten while
  // autoDownloadWifi stays as in base.
  const auto copy = base.copyWith(false, std::nullopt, "beta");
  EXPECT_FALSE(copy.autoCheck);
  EXPECT_FALSE(copy.autoDownloadWifi);
  EXPECT_EQ(copy.channel, "beta");
  EXPECT_EQ(copy.lastCheckAt, 5);
  EXPECT_EQ(copy.snoozedUpdateVersion, "2.0");
  EXPECT_EQ(base.copyWith(), base);
}
