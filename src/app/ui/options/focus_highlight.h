#pragma once

#include <optional>
#include <string_view>

namespace tarvio::ui {

// Strength of the focus ring.
enum class FocusHighlight { normal, strong, extraStrong };

inline constexpr FocusHighlight kFocusHighlights[] = {
    FocusHighlight::normal, FocusHighlight::strong, FocusHighlight::extraStrong};

// "normal", "strong", "extra_strong".
std::string_view focusHighlightToDb(FocusHighlight highlight);
// Exact comparison; any other text, or none, reads as normal.
FocusHighlight focusHighlightFromDb(std::optional<std::string_view> text);

}  // namespace tarvio::ui
