/*
 * Converts the overlay timeout to its stored text and back through one table, and turns it into a
 * delay.
 */
#include "ui/options/overlay_timeout.h"

#include "ui/options/option_texts.h"

namespace tarvio::ui {

namespace {

constexpr std::array<StoredText<OverlayTimeout>, 4> kTexts{{
    {OverlayTimeout::sec3, "3"},
    {OverlayTimeout::sec5, "5"},
    {OverlayTimeout::sec10, "10"},
    {OverlayTimeout::never, "never"},
}};

}  // namespace

std::string_view overlayTimeoutToDb(OverlayTimeout timeout) {
  return storedTextOf(kTexts, timeout);
}

OverlayTimeout overlayTimeoutFromDb(std::optional<std::string_view> text) {
  // Only the four listed texts count: "7" or "5 " reads as sec3.
  return memberOfText(kTexts, text).value_or(OverlayTimeout::sec3);
}

// The switch has no default, so a compiler can warn when a new member lacks a case.
std::optional<std::chrono::seconds> overlayTimeoutDelay(OverlayTimeout timeout) {
  switch (timeout) {
    case OverlayTimeout::sec3:
      return std::chrono::seconds(3);
    case OverlayTimeout::sec5:
      return std::chrono::seconds(5);
    case OverlayTimeout::sec10:
      return std::chrono::seconds(10);
    case OverlayTimeout::never:
      break;
  }
  return std::nullopt;
}

}  // namespace tarvio::ui
