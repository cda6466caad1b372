/*
 * Converts the focus ring strength to its stored text and back through one table.
 */
#include "ui/options/focus_highlight.h"

#include "ui/options/option_texts.h"

namespace tarvio::ui {

namespace {

constexpr std::array<StoredText<FocusHighlight>, 3> kTexts{{
    {FocusHighlight::normal, "normal"},
    {FocusHighlight::strong, "strong"},
    {FocusHighlight::extraStrong, "extra_strong"},
}};

}  // namespace

std::string_view focusHighlightToDb(FocusHighlight highlight) {
  return storedTextOf(kTexts, highlight);
}

FocusHighlight focusHighlightFromDb(std::optional<std::string_view> text) {
  // The stored word has an underscore: "extra_strong" is found, while "extraStrong" falls back to
  // normal.
  return memberOfText(kTexts, text).value_or(FocusHighlight::normal);
}

}  // namespace tarvio::ui
