#include "support/text/text_functions.h"

#include <gtest/gtest.h>

namespace tarvio::support::text {

// ASCII text takes a shortcut; it must answer as the UTF-16 path does.
TEST(TextFunctions, TrimAndLowerAsciiAndUnicodeAlike) {
  struct Case {
    const char* text;
    const char* trimmed;
    const char* lowerTrimmed;
  };
  const Case cases[] = {
      {" \t Pro.TV.RO \r\n", "Pro.TV.RO", "pro.tv.ro"},
      {"\v\f", "", ""},
      {"", "", ""},
      {"\x1f"
       "A",
       "\x1f"
       "A",
       "\x1f"
       "a"},  // not white space for either path
      {"\u00a0 \u0218tiri HD\u2003", "\u0218tiri HD", "\u0219tiri hd"},
      {" \u00c9COLE ", "\u00c9COLE", "\u00e9cole"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trimmed(c.text), c.trimmed);
    EXPECT_EQ(lowerTrimmed(c.text), c.lowerTrimmed);
    EXPECT_EQ(toQString(c.text).trimmed().toLower().toStdString(), c.lowerTrimmed);
  }
}

}  // namespace tarvio::support::text
