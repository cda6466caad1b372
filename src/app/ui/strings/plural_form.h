#pragma once

#include <cstdint>

#include "data/options/app_ui_language.h"

namespace tarvio::ui {

// The grammatical form a count takes in a language; a language uses only some of them
// (English one and other; Polish one, few and many; Arabic all six).
enum class PluralForm { zero, one, two, few, many, other };

// The form of the whole number `count` in `language`; a negative count takes the form of its
// magnitude.
PluralForm pluralForm(data::AppUiLanguage language, std::int64_t count);

}  // namespace tarvio::ui
