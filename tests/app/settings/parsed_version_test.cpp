/*
 * Tables of version texts check how "name+build" is split and which of two versions counts as
 * newer. The first test reads both parts straight from ParsedVersion::parse. The second goes
 * through AppUpdateRepository::_isNewer, which takes the raw texts, and ends with direct
 * isNewerThan calls.
 */
#include "settings/parsed_version.h"

#include <gtest/gtest.h>

#include "settings/app_update_repository.h"

using tarvio::settings::AppUpdateRepository;
using tarvio::settings::ParsedVersion;

TEST(ParsedVersion, SplitsNameAndBuildAtThePlus) {
  struct Case {
    const char* text;
    const char* name;
    std::int64_t build;
  };
  // A missing or non-numeric build reads as 0, blanks around both parts are dropped, and a second
  // plus ends the number: "1.4.2+57+3" gives build 57.
  const Case cases[] = {
      {"1.4.2+57", "1.4.2", 57},
      {"1.4.2", "1.4.2", 0},
      {"1.4.2+rc", "1.4.2", 0},
      {"1.4.2+57+3", "1.4.2", 57},
      {"  2.0 + 7 ", "2.0", 7},
      {"", "", 0},
      {"300.2.179+3257", "300.2.179", 3257},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = ParsedVersion::parse(c.text);
    EXPECT_EQ(v.name, c.name);
    EXPECT_EQ(v.build, c.build);
  }
}

TEST(ParsedVersion, ComparesByLineThenNumbersThenBuild) {
  struct Case {
    const char* remote;
    const char* current;
    bool newer;
  };
  // The numbers decide before the build, so "300.2.180" without a build beats "300.2.179+3257". A
  // missing third number equals 0, and a fourth does not make a version newer.
  const Case cases[] = {
      {"1.10.0+3", "1.9.9+50", true},
      {"1.0.0+1", "1.0.0", true},
      {"1.0.0", "1.0.0+5", false},
      {"1.2+7", "1.2.0+7", false},
      {"1.0.0.9+1", "1.0.0+1", false},
      {"300.0.1+1", "9.9.9+999", true},
      {"9.9.9+999", "300.0.1+1", false},
      {"2.9.9+99", "300.1.0+5", false},
      {"300.0.0+1", "2.9.9+99", true},
      {"300.2.179+3258", "300.2.179+3257", true},
      {"300.2.179+3257", "300.2.179+3257", false},
      {"300.2.180", "300.2.179+3257", true},
      {"300.2.178+9999", "300.2.179+3257", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.remote) + " over " + c.current);
    EXPECT_EQ(AppUpdateRepository::_isNewer(c.remote, c.current), c.newer);
  }
  // Without the legacy rules an unnumbered current build is not beaten by its numbered twin.
  EXPECT_FALSE(ParsedVersion::parse("1.0.0+1").isNewerThan(ParsedVersion::parse("1.0.0+1")));
  EXPECT_TRUE(ParsedVersion::parse("1.0.0+1").isNewerThan(ParsedVersion::parse("1.0.0")));
}
