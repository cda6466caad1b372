/*
 * Covers how parental settings are stored, how a PIN is set, checked and changed, and how the
 * config maps to and from a table row. The DAO tests run on a library database with two accounts
 * and a manual clock, and compare whole rows to prove that a refused call wrote nothing. Log
 * captures check the exact lines and their order, so the moment a capture starts or is cleared
 * decides what a test sees. The last two tests need no database: they feed hand-made rows to the
 * config's conversion functions.
 */
#include "data/local/parental_settings_dao.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "data/parental/parental_pin_hash.h"
#include "library_test_util.h"
#include "support/log_capture.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio::data;
using tarvio::data::ParentalPinHash;
using tarvio::data::test::LibraryDbTest;
using tarvio::support::sqlite::Row;
using tarvio::support::sqlite::Value;
using tarvio::test::LogCapture;

using ParentalSettingsTest = LibraryDbTest;

namespace {

// Sorted by id so that two snapshots can be compared position by position.
std::vector<Row> rowsOf(tarvio::support::sqlite::Database& db) {
  return db.query("SELECT * FROM parental_settings ORDER BY id");
}

// Compares column names as well as values, timestamps included, so a row rewritten with the same
// settings at a later time still counts as changed.
bool sameRows(const std::vector<Row>& a, const std::vector<Row>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].names() != b[i].names() || a[i].values() != b[i].values()) return false;
  }
  return true;
}

}  // namespace

TEST_F(ParentalSettingsTest, AnAccountWithoutRowHasTheDefaults) {
  ParentalSettingsDao dao(*helper, clock);
  LogCapture log("Parental");
  const auto config = wait(dao.getConfig(account));
  EXPECT_EQ(config, kDefaultParentalConfig);
  EXPECT_FALSE(config.enabled);
  EXPECT_EQ(config.adultMode, AdultContentMode::hide);
  EXPECT_EQ(config.pinTimeout, PinTimeout::always);
  EXPECT_TRUE(config.requirePinForSettings);
  EXPECT_FALSE(config.hasPin());
  // With no PIN stored every candidate is refused, the empty one included, and no failure is
  // logged because there was nothing to mismatch.
  for (const char* pin : {"0000", "1234", "", "abcd"})
    EXPECT_FALSE(wait(dao.verifyPin(account, pin)));
  // The default mode is hide, yet nothing is hidden while control is disabled.
  EXPECT_FALSE(wait(dao.shouldHideAdultVod(account)));
  EXPECT_TRUE(log.lines().empty());
  // Reading the config, checking a PIN and asking about hiding must not create the row as a side
  // effect.
  EXPECT_EQ(count("SELECT COUNT(*) FROM parental_settings"), 0);
}

TEST_F(ParentalSettingsTest, SetPinRefusesBadPinsWithoutTouchingTheRow) {
  ParentalSettingsDao dao(*helper, clock);
  wait(dao.setPin(account, "4321"));
  const auto before = rowsOf(*db);
  clock.advance(60'000);  // a rewrite would show in updated_at
  // A letter, too few digits, a leading space and too many digits. The value " 1234" would pass if
  // the DAO trimmed its input, so it shows that it does not.
  for (const char* pin : {"12a4", "123", " 1234", "12345"}) {
    SCOPED_TRACE(pin);
    // The try block is there to check the message as well as the type. ADD_FAILURE is reached only
    // if setPin returned normally.
    try {
      wait(dao.setPin(account, pin));
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "PIN must be 4 digits");
    }
  }
  EXPECT_TRUE(sameRows(rowsOf(*db), before));
  // The earlier PIN still works after all four refusals.
  EXPECT_TRUE(wait(dao.verifyPin(account, "4321")));
}

TEST_F(ParentalSettingsTest, EachSetPinDrawsANewSaltAndBothVerify) {
  ParentalSettingsDao dao(*helper, clock);
  LogCapture log("Parental");
  wait(dao.setPin(account, "1234"));
  const auto first = wait(dao.getConfig(account));
  ASSERT_TRUE(wait(dao.verifyPin(account, "1234")));
  wait(dao.setPin(account, "1234"));
  const auto second = wait(dao.getConfig(account));
  EXPECT_TRUE(wait(dao.verifyPin(account, "1234")));

  // Stops the test here if a value is unset, since the lines below dereference all four optionals.
  ASSERT_TRUE(first.pinSalt && second.pinSalt && first.pinHash && second.pinHash);
  EXPECT_NE(*first.pinSalt, *second.pinSalt);
  EXPECT_NE(*first.pinHash, *second.pinHash);
  // Hashing the PIN again with the stored salt gives the stored hash, so the salt text goes into
  // the hash exactly as it is kept in the row.
  EXPECT_EQ(*second.pinHash, ParentalPinHash::hashPin("1234", *second.pinSalt));
  EXPECT_EQ(second.pinSalt->size(), 24u);
  EXPECT_FALSE(second.enabled);  // setting a PIN does not switch control on
  EXPECT_EQ(count("SELECT COUNT(*) FROM parental_settings WHERE pin_hash LIKE '%1234%' "
                  "OR pin_salt LIKE '%1234%'"),
            0);
  // Each setPin saves the config first and then reports the PIN, which gives two lines per call.
  // The two successful checks between them add none.
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"config_updated mode=hide timeout=always", "pin_set",
                                      "config_updated mode=hide timeout=always", "pin_set"}));
}

TEST_F(ParentalSettingsTest, SetPinKeepsTheOtherSettings) {
  ParentalSettingsDao dao(*helper, clock);
  // Every field given here differs from the defaults, so a setPin that rebuilt the row from
  // default values would be noticed.
  wait(dao.saveConfig(account, ParentalConfig{.enabled = true,
                                              .adultMode = AdultContentMode::pin,
                                              .pinTimeout = PinTimeout::minutes15,
                                              .requirePinForSettings = false}));
  wait(dao.setPin(account, "2468"));
  const auto config = wait(dao.getConfig(account));
  // The hash and salt change with every setPin, so both are overwritten with a fixed value and the
  // remaining fields can be compared in one go.
  EXPECT_EQ(config.copyWith({.pinHash = "", .pinSalt = ""}),
            (ParentalConfig{.enabled = true,
                            .pinHash = "",
                            .pinSalt = "",
                            .adultMode = AdultContentMode::pin,
                            .pinTimeout = PinTimeout::minutes15,
                            .requirePinForSettings = false}));
  EXPECT_TRUE(config.hasPin());
}

TEST_F(ParentalSettingsTest, ChangePinWithAWrongOldPinLogsBothReasons) {
  ParentalSettingsDao dao(*helper, clock);
  wait(dao.setPin(account, "1111"));
  const auto before = rowsOf(*db);
  // Started after setPin, so the capture holds only what changePin writes.
  LogCapture log("Parental");
  EXPECT_FALSE(wait(dao.changePin(account, "9999", "2222")));
  // changePin goes through the normal PIN check, which logs its own mismatch first, and then adds
  // the reason for giving up.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"pin_failed reason=verify_mismatch",
                                                   "pin_failed reason=change_pin_wrong_old"}));
  EXPECT_TRUE(sameRows(rowsOf(*db), before));
}

TEST_F(ParentalSettingsTest, ChangePinStoresTheNewPin) {
  ParentalSettingsDao dao(*helper, clock);
  wait(dao.setPin(account, "1111"));
  LogCapture log("Parental");
  EXPECT_TRUE(wait(dao.changePin(account, "1111", "2222")));
  // A successful change logs the two lines of an ordinary setPin and then pin_changed. The check
  // of the old PIN leaves no line when it succeeds.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"config_updated mode=hide timeout=always",
                                                   "pin_set", "pin_changed"}));
  EXPECT_TRUE(wait(dao.verifyPin(account, "2222")));
  EXPECT_FALSE(wait(dao.verifyPin(account, "1111")));
  // A right old PIN with a malformed new one fails after the check and keeps the PIN.
  EXPECT_THROW(wait(dao.changePin(account, "2222", "22")), std::invalid_argument);
  EXPECT_TRUE(wait(dao.verifyPin(account, "2222")));
  // A PIN belongs to one account. The other account has none, so the same digits are refused
  // there.
  EXPECT_FALSE(wait(dao.verifyPin(otherAccount, "2222")));
}

TEST_F(ParentalSettingsTest, AHashWithoutSaltNeverVerifies) {
  ParentalSettingsDao dao(*helper, clock);
  LogCapture log("Parental");
  // Only the hash is filled in, which leaves the salt unset.
  wait(dao.saveConfig(account, ParentalConfig{.pinHash = ParentalPinHash::hashPin("1234", "")}));
  // Drops the line written by saveConfig, so that the check below sees only what verifyPin logs.
  log.clear();
  EXPECT_FALSE(wait(dao.verifyPin(account, "1234")));
  // An incomplete pair is treated like having no PIN: the answer is false, without a mismatch
  // line.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ParentalSettingsTest, SavedRowsFollowTheAdultMode) {
  ParentalSettingsDao dao(*helper, clock);
  wait(
      dao.saveConfig(account, ParentalConfig{.enabled = true, .adultMode = AdultContentMode::pin}));
  // Adds up the three hide flags, so one number covers them all: 0 means none is set and 3 means
  // all are. In pin mode adult content stays listed and require_pin_for_adult is set instead.
  EXPECT_EQ(
      count("SELECT hide_adult_live + hide_adult_vod + hide_adult_series FROM parental_settings"),
      0);
  EXPECT_EQ(count("SELECT require_pin_for_adult FROM parental_settings"), 1);
  EXPECT_EQ(count("SELECT updated_at FROM parental_settings"), clock.nowMs());
  EXPECT_FALSE(wait(dao.shouldHideAdultVod(account)));

  wait(dao.saveConfig(account,
                      ParentalConfig{.enabled = true, .adultMode = AdultContentMode::hide}));
  // The second save for the same account updates its row and does not add another.
  EXPECT_EQ(count("SELECT COUNT(*) FROM parental_settings"), 1);
  EXPECT_EQ(
      count("SELECT hide_adult_live + hide_adult_vod + hide_adult_series FROM parental_settings"),
      3);
  EXPECT_EQ(count("SELECT require_pin_for_adult FROM parental_settings"), 0);
  EXPECT_TRUE(wait(dao.shouldHideAdultVod(account)));
  EXPECT_FALSE(wait(dao.shouldHideAdultVod(otherAccount)));

  // Switching control off is enough to stop hiding.
  wait(dao.saveConfig(account, ParentalConfig{.enabled = false}));
  EXPECT_FALSE(wait(dao.shouldHideAdultVod(account)));
}

// Each row holds only the columns its case names. An absent column must fall back to its default,
// as it would in a table from before that column existed.
TEST(ParentalConfigFromRow, ReadsStoredAndOlderRows) {
  struct Case {
    const char* name;
    Row row;
    AdultContentMode mode;
    PinTimeout timeout;
    bool enabled;
    bool settingsPin;
  };
  // The mode column decides when it is present. Without it, hide_adult_live 0 means pin, while
  // null falls back to hide. Mode names are case sensitive, so "PIN" is unknown and becomes hide.
  // A timeout of 30 is not a supported choice and becomes always. A flag counts as set only at
  // exactly 1, so 2 reads as false, but a null require_pin_for_settings takes its default of true.
  const Case cases[] = {
      {"no mode, hide_adult_live 0", Row({"hide_adult_live"}, {std::int64_t{0}}),
       AdultContentMode::pin, PinTimeout::always, false, true},
      {"no mode, hide_adult_live null", Row({"hide_adult_live"}, {Value{}}), AdultContentMode::hide,
       PinTimeout::always, false, true},
      {"mode wins over the old column",
       Row({"adult_content_mode", "hide_adult_live"}, {std::string("hide"), std::int64_t{0}}),
       AdultContentMode::hide, PinTimeout::always, false, true},
      {"unknown mode", Row({"adult_content_mode"}, {std::string("PIN")}), AdultContentMode::hide,
       PinTimeout::always, false, true},
      {"timeout 30 is always", Row({"pin_timeout_minutes"}, {std::int64_t{30}}),
       AdultContentMode::hide, PinTimeout::always, false, true},
      {"timeout 60", Row({"pin_timeout_minutes"}, {std::int64_t{60}}), AdultContentMode::hide,
       PinTimeout::minutes60, false, true},
      {"flags are exactly 1",
       Row({"enabled", "require_pin_for_settings"}, {std::int64_t{2}, std::int64_t{2}}),
       AdultContentMode::hide, PinTimeout::always, false, false},
      {"enabled", Row({"enabled", "require_pin_for_settings"}, {std::int64_t{1}, Value{}}),
       AdultContentMode::hide, PinTimeout::always, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto config = ParentalConfig::fromRow(c.row);
    EXPECT_EQ(config.adultMode, c.mode);
    EXPECT_EQ(config.pinTimeout, c.timeout);
    EXPECT_EQ(config.enabled, c.enabled);
    EXPECT_EQ(config.requirePinForSettings, c.settingsPin);
  }
  // Unknown values of the right type fall back to a default, but a value of the wrong type throws:
  // text in the timeout column here, a number in the hash column below.
  EXPECT_THROW(ParentalConfig::fromRow(Row({"pin_timeout_minutes"}, {std::string("5")})),
               tarvio::support::sqlite::SqliteTypeError);
  EXPECT_THROW(ParentalConfig::fromRow(Row({"pin_hash"}, {std::int64_t{5}})),
               tarvio::support::sqlite::SqliteTypeError);
}

TEST(ParentalConfigToRow, WritesTheColumnsInOrder) {
  tarvio::support::ManualClock clock(42);
  // The unsupported 30 is turned into always while reading, so toRow writes 0 and not the original
  // number.
  const auto config = ParentalConfig::fromRow(Row({"pin_timeout_minutes"}, {std::int64_t{30}}));
  const Row row = config.toRow(7, clock);
  EXPECT_EQ(row.names(),
            (std::vector<std::string>{
                "account_id", "enabled", "pin_hash", "pin_salt", "adult_content_mode",
                "pin_timeout_minutes", "hide_adult_live", "hide_adult_vod", "hide_adult_series",
                "require_pin_for_adult", "require_pin_for_settings", "updated_at"}));
  EXPECT_EQ(row["pin_timeout_minutes"], Value(std::int64_t{0}));
  // An unset hash is written as null, which lets it be told apart from an empty text.
  EXPECT_EQ(row["pin_hash"], Value{});
  EXPECT_EQ(row["updated_at"], Value(std::int64_t{42}));
  // The round trip holds because the config was already normalised when it was first read.
  EXPECT_EQ(ParentalConfig::fromRow(row), config);
}
