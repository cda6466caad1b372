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

// Counted from the table, so that a key added anywhere is counted.
inline constexpr int kUiTextKeyCount = 0
#define TARVIO_UI_TEXT(key, ...) +1
#define TARVIO_UI_TEXT_SHARED(key, other, ...) +2
#include "ui/strings/app_ui_texts.inc"
#undef TARVIO_UI_TEXT
#undef TARVIO_UI_TEXT_SHARED
    ;

}  // namespace tarvio::ui
