#pragma once

#include <QString>

#include "data/options/app_ui_language.h"

namespace tarvio::ui {

// The language's own name, as the language picker shows it ("Română", "العربية").
QString nativeName(data::AppUiLanguage language);
// The flag picture beside the name: "assets/flags/<code>.png".
QString flagAsset(data::AppUiLanguage language);

}  // namespace tarvio::ui
