/*
 * Covers how account data is read from two sources with different strictness. Panel answers in
 * JSON are read leniently for numbers, which may come as text or be junk, but strictly for the
 * kind of text keys. Database rows must have the right column types, with NULL accepted where a
 * fallback exists. The account test ends with the copy rules.
 */
#include <gtest/gtest.h>

#include "app/data/records/record_test_util.h"
#include "data/records/account.h"
#include "data/records/player_auth_response.h"
#include "data/records/user_info.h"
#include "support/json/json_error.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio;
using data::test::readAs;
using support::sqlite::Row;
using support::sqlite::Value;

namespace {

TEST(UserInfo, ReadsWhatPanelsSend) {
  struct Case {
    const char* name;
    const char* json;
    std::int64_t expDate;
    std::int64_t maxConnections;
    bool trial;
    std::int64_t auth;
  };
  // Digits in quotes count as numbers, while "soon" and "1.5" are no integers and give 0. JSON
  // true is not taken for 1, so the last row is neither a trial nor authorised. Missing keys also
  // give 0.
  const Case cases[] = {
      {"numbers as text",
       R"({"exp_date":"1767225600","max_connections":"2","is_trial":"0","auth":"1"})", 1767225600,
       2, false, 1},
      {"real numbers", R"({"exp_date":1767225600,"max_connections":3,"is_trial":1,"auth":1})",
       1767225600, 3, true, 1},
      {"null expiry", R"({"exp_date":null,"is_trial":"1"})", 0, 0, true, 0},
      {"junk numbers", R"({"exp_date":"soon","max_connections":"1.5","is_trial":true,"auth":true})",
       0, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto info = readAs<data::UserInfo>(c.json);
    EXPECT_EQ(info.expDate, c.expDate);
    EXPECT_EQ(info.maxConnections, c.maxConnections);
    EXPECT_EQ(info.isTrial, c.trial);
    EXPECT_EQ(info.auth, c.auth);
  }
  // An expiry of 0 means no date, so callers get an empty optional and not 1 January 1970.
  EXPECT_FALSE(readAs<data::UserInfo>(R"({"exp_date":null})").expirationDate());
  // 86400 seconds is one day after the epoch, which shows that the value is taken as seconds and
  // not milliseconds.
  const auto expiry = readAs<data::UserInfo>(R"({"exp_date":"86400"})").expirationDate();
  ASSERT_TRUE(expiry);
  EXPECT_EQ(expiry->toSecsSinceEpoch(), 86400);
}

TEST(PlayerAuthResponse, TextKeysOfAnotherKindMakeTheAnswerUnreadable) {
  const char* unreadable[] = {
      R"({"user_info":{"status":1}})",     R"({"user_info":{"username":["a"]}})",
      R"({"user_info":{"message":{}}})",   R"({"user_info":[1]})",
      R"({"server_info":{"timezone":3}})", R"({"server_info":"x"})",
  };
  // Either the kind of a text key or the kind of the whole object is wrong here. A list with an
  // element, [1], is refused, while the empty list further down is accepted.
  for (const char* json : unreadable) {
    SCOPED_TRACE(json);
    EXPECT_THROW(readAs<data::PlayerAuthResponse>(json), support::json::JsonTypeError);
  }
  // The values the system does not keep may be of any kind.
  const auto answer = readAs<data::PlayerAuthResponse>(
      R"({"user_info":{"auth":1,"created_at":"x","allowed_output_formats":{"a":1}},)"
      R"("server_info":{"port":8080,"process":true,"timestamp_now":"12","url":"p.tv"}})");
  EXPECT_EQ(answer.userInfo.auth, 1);
  EXPECT_EQ(answer.serverInfo.url, "p.tv");
  // Without user_info, or with PHP's empty array for it: empty texts and zeros.
  EXPECT_EQ(readAs<data::PlayerAuthResponse>("{}"), data::PlayerAuthResponse{});
  // PHP encodes an empty array as [] even where an object is expected, so the empty list has to
  // read like a missing one.
  EXPECT_EQ(readAs<data::PlayerAuthResponse>(R"({"user_info":[],"server_info":[]})"),
            data::PlayerAuthResponse{});
}

// Splits the pairs into the parallel lists that Row takes, so name and value at the same position
// belong together. The pairs are taken by value, which lets the values be moved out.
Row row(std::vector<std::pair<std::string, Value>> columns) {
  std::vector<std::string> names;
  std::vector<Value> values;
  for (auto& [n, v] : columns) {
    names.push_back(n);
    values.push_back(std::move(v));
  }
  return Row(std::move(names), std::move(values));
}

TEST(Account, FromMapReadsTheRowAndRefusesBrokenOnes) {
  const auto a = data::Account::fromMap(row({{"id", std::int64_t{4}},
                                             {"server_url", std::string("http://p.tv")},
                                             {"username", std::string("ana")},
                                             {"display_name", std::monostate{}},
                                             {"is_active", std::monostate{}},
                                             {"exp_date", std::int64_t{1767225600}}}));
  // A NULL display name falls back to the username, and a NULL is_active reads as false. The
  // max_connections column is not in the row at all and gives nullopt.
  EXPECT_EQ(a.displayName, "ana");
  EXPECT_FALSE(a.isActive);
  EXPECT_EQ(a.expDate, 1767225600);
  EXPECT_EQ(a.maxConnections, std::nullopt);
  // Unlike the JSON reader, a row does not convert: the text "4" is refused as an id.
  EXPECT_THROW(data::Account::fromMap(row({{"id", std::string("4")},
                                           {"server_url", std::string("u")},
                                           {"username", std::string("n")}})),
               support::sqlite::SqliteTypeError);
  EXPECT_THROW(data::Account::fromMap(row({{"id", std::int64_t{1}},
                                           {"server_url", std::int64_t{3}},
                                           {"username", std::string("n")}})),
               support::sqlite::SqliteTypeError);

  // An empty first argument keeps the old expiry, the others replace their fields.
  const auto copy = a.copyWith(std::nullopt, 99, 2, data::ServerInfo{.url = "x"});
  EXPECT_EQ(copy.expDate, 1767225600);
  EXPECT_EQ(copy.lastLoginAt, 99);
  EXPECT_EQ(copy.maxConnections, 2);
  EXPECT_EQ(copy.serverInfo->url, "x");
  // The server info is not carried over: a copy made without arguments drops it, though other
  // fields are kept when not given.
  EXPECT_EQ(copy.copyWith().serverInfo, std::nullopt);
}

}  // namespace
