#pragma once

namespace tarvio::ui {

// Every interface text key, in the order of the text table.
enum class UiTextKey {
#define TARVIO_UI_TEXT(key, ...) key,
#define TARVIO_UI_TEXT_SHARED(key, other, ...) key, other,
#include "ui/strings/app_ui_texts.inc"
#undef TARVIO_UI_TEXT
#undef TARVIO_UI_TEXT_SHARED
};

inline constexpr int kUiTextKeyCount = static_cast<int>(UiTextKey::yes) + 1;

}  // namespace tarvio::ui
