/*
 * Runs tables of input and expected text through the trimming, lower-casing and one-line display
 * functions, covering ASCII, other scripts, control characters and direction marks.
 */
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
  // The "\x1f" literals are split because 'A' and 'a' are hex digits and would otherwise join the
  // escape.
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
    // Qt's own trim and lower-case serve as the reference, so the expected column cannot drift
    // from them.
    EXPECT_EQ(toQString(c.text).trimmed().toLower().toStdString(), c.lowerTrimmed);
  }
}

}  // namespace tarvio::support::text

TEST(TextFunctions, DisplayLineKeepsANameOnOneIsolatedLine) {
  const QString fsi(QChar(0x2068));
  const QString pdi(QChar(0x2069));
  struct Case {
    const char* name;
    QString text;
    QString line;  // without the isolate around it
  };
  // Control characters turn into blanks and runs of blanks shrink to one, while direction
  // overrides and isolates vanish without leaving a blank. A stray U+2069 kept in the name would
  // end the surrounding isolate early.
  const Case cases[] = {
      {"plain", "Sport 1 HD", "Sport 1 HD"},
      {"line breaks and tabs", "News\n24\r\n\tHD\u2028Live", "News 24 HD Live"},
      {"blanks at the ends and inside", "  Pro   TV\n", "Pro TV"},
      {"a right-to-left override", "\u202EDH 1 tropS", "DH 1 tropS"},
      {"embeddings and isolates", "\u202Bx\u202C\u2067y\u2069\u2066z", "xyz"},
      {"an unmatched isolate end", "A\u2069B", "AB"},
      {"control characters", QString("a") + QChar(0x07) + "b" + QChar(0x1B) + "c", "a b c"},
      {"right-to-left letters stay", "قناة ١", "قناة ١"},
      {"marks stay", "a\u200Fb", "a\u200Fb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tarvio::support::text::displayLine(c.text), fsi + c.line + pdi);
  }
  // With nothing left to show, the answer is empty, not a bare pair of isolate marks.
  for (const QString empty : {"", " \n\t", "\u202E\u202C"}) {
    EXPECT_EQ(tarvio::support::text::displayLine(empty), "");
  }
}
