#pragma once

#include <QString>

#include "data/options/app_ui_language.h"
#include "frame/startup_boot_stage.h"

namespace tarvio::shell {

// The splash's own texts in every UI language: the loading line, the five stage labels and the
// tagline. The product title is the same everywhere.
class SplashTexts {
 public:
  static QString loadingContent(data::AppUiLanguage language);
  static QString stageLabel(data::AppUiLanguage language, frame::StartupBootStage stage);
  static QString tagline(data::AppUiLanguage language);
};

}  // namespace tarvio::shell
