/*
 * Runs tables of command lines and wide strings through collectCommandLineArguments and wideToUtf8
 * and compares the UTF-8 they give, byte for byte.
 */
#include "host/win32/command_line_arguments.h"

#include <gtest/gtest.h>

#include "host/win32/wide_to_utf8.h"

namespace tarvio::host::win32 {
namespace {

TEST(CollectCommandLineArguments, GivesTheArgumentsAfterTheProgramInUtf8) {
  struct Case {
    const wchar_t* commandLine;
    std::vector<std::string> expected;
  };
  // An escaped quote stays inside its argument, and an empty quoted argument counts as an empty
  // string instead of vanishing.
  const Case cases[] = {
      {L"tarvio_app.exe", {}},
      {L"\"C:\\Program Files\\Tarvio\\tarvio_app.exe\"", {}},
      {L"tarvio_app.exe --x \"\u00fc \u00df\"", {"--x", "\xc3\xbc \xc3\x9f"}},
      {L"tarvio_app.exe a\\\"b \"\"", {"a\"b", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(collectCommandLineArguments(c.commandLine), c.expected);
  }
}

TEST(WideToUtf8, GivesUtf8OrNothing) {
  struct Case {
    const wchar_t* wide;
    std::string expected;
  };
  const wchar_t loneSurrogate[] = {0xD800, L'a', 0};
  // 0xD83D 0xDE00 is a single code point, U+1F600, so two UTF-16 units become four bytes; a lone
  // 0xD800 has no UTF-8 form.
  const wchar_t pair[] = {0xD83D, 0xDE00, 0};
  const Case cases[] = {
      {nullptr, ""},       {L"", ""},
      {L"plain", "plain"}, {L"\u00fc \u00df", "\xc3\xbc \xc3\x9f"},
      {loneSurrogate, ""}, {pair, "\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wideToUtf8(c.wide), c.expected);
  }
  EXPECT_EQ(wideToUtf8(pair).size(), 4u);
}

}  // namespace
}  // namespace tarvio::host::win32
