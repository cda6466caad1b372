#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "data/options/app_ui_language.h"
#include "ui/strings/ui_text_key.h"

namespace tarvio::ui {

// The one table of interface texts: every key in the twelve languages. Immutable; built once on
// first use.
class AppUiTranslations {
 public:
  // The text of `key` in the language `languageCode`; for a code that is not one of the twelve
  // the English text, and for an unknown key the key itself. Never empty.
  static QString t(QStringView languageCode, QStringView key);
  static QString text(UiTextKey key, data::AppUiLanguage language);
  // The key's name as screens write it ("liveTv").
  static QString keyName(UiTextKey key);
  // Every key, in table order.
  static QStringList keys();
};

}  // namespace tarvio::ui
