/*
 * Checks that a window's title bar follows the user's light or dark app mode. Tests write the real
 * registry value under HKEY_CURRENT_USER, create or message a window, and read the attribute calls
 * caught by a recorder in place of the system's setter.
 */
#include "host/win32/title_bar_theme.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "host/win32/win32_window.h"

namespace tarvio::host::win32 {
namespace {

constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kValue[] = L"AppsUseLightTheme";

struct AttributeCall {
  DWORD attribute;
  BOOL value;
  DWORD size;
};

std::vector<AttributeCall> gCalls;

HRESULT recordAttribute(HWND, DWORD attribute, const void* value, DWORD size) {
  // Copies the value at once, as the pointer need not stay valid after the call.
  gCalls.push_back({attribute, *static_cast<const BOOL*>(value), size});
  return S_OK;
}

// The user's colour mode, as the settings app writes it; none removes the value.
void setLightTheme(std::optional<DWORD> dword, const wchar_t* text = nullptr) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  // A number wins over a text; with neither, the value is deleted.
  if (dword) {
    RegSetValueExW(key, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*dword),
                   sizeof(DWORD));
  } else if (text != nullptr) {
    // The size includes the terminator: "0" takes 2 characters, 4 bytes, the same as a DWORD, so
    // the size alone cannot tell the two types apart.
    RegSetValueExW(key, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
  } else {
    RegDeleteValueW(key, kValue);
  }
  RegCloseKey(key);
}

class TitleBarThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    setWindowAttributeSetter(recordAttribute);
  }
  void TearDown() override {
    setWindowAttributeSetter(nullptr);
    setLightTheme(std::nullopt);
  }
};

TEST_F(TitleBarThemeTest, FollowsTheAppColourMode) {
  struct Case {
    const char* name;
    std::optional<DWORD> dword;
    const wchar_t* text;
    std::optional<BOOL> dark;
  };
  // The registry value means light, so 0 expects TRUE for dark. A missing value or one of the
  // wrong type must lead to no call at all.
  const Case cases[] = {
      {"dark apps", 0u, nullptr, TRUE},
      {"light apps", 1u, nullptr, FALSE},
      {"no value", std::nullopt, nullptr, std::nullopt},
      {"text value", std::nullopt, L"0", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setLightTheme(c.dword, c.text);
    gCalls.clear();
    Win32Window window([](HMONITOR) { return 96u; });
    ASSERT_TRUE(window.create(L"theme", {10, 10}, {320, 200}));
    if (c.dark) {
      // Guards the indexing below and also shows that creation sets the attribute just once.
      ASSERT_EQ(gCalls.size(), 1u);
      EXPECT_EQ(gCalls[0].attribute, 20u);
      EXPECT_EQ(gCalls[0].value, *c.dark);
      EXPECT_EQ(gCalls[0].size, sizeof(BOOL));
    } else {
      EXPECT_TRUE(gCalls.empty());
    }
  }
}

TEST_F(TitleBarThemeTest, ReappliesWhenTheColourModeChanges) {
  setLightTheme(1u);
  Win32Window window([](HMONITOR) { return 96u; });
  ASSERT_TRUE(window.create(L"theme", {10, 10}, {320, 200}));
  setLightTheme(0u);
  // Drops the call made while the window was created in light mode, so the one counted below comes
  // from the message.
  gCalls.clear();
  SendMessageW(window.handle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].value, TRUE);
}

}  // namespace
}  // namespace tarvio::host::win32
