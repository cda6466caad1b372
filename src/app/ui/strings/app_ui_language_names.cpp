/*
 * Turns an interface language into what a picker needs for it: a fixed native name from a switch,
 * and a picture path built around the code that data::toStored gives. Both are plain functions
 * with no shared state.
 */
#include "ui/strings/app_ui_language_names.h"

namespace tarvio::ui {

QString nativeName(data::AppUiLanguage language) {
  using data::AppUiLanguage;
  switch (language) {
    case AppUiLanguage::romanian:
      return QStringLiteral("Română");
    case AppUiLanguage::english:
      return QStringLiteral("English");
    case AppUiLanguage::german:
      return QStringLiteral("Deutsch");
    case AppUiLanguage::spanish:
      return QStringLiteral("Español");
    case AppUiLanguage::italian:
      return QStringLiteral("Italiano");
    case AppUiLanguage::french:
      return QStringLiteral("Français");
    case AppUiLanguage::turkish:
      return QStringLiteral("Türkçe");
    case AppUiLanguage::portuguese:
      return QStringLiteral("Português");
    case AppUiLanguage::norwegian:
      return QStringLiteral("Norsk");
    case AppUiLanguage::arabic:
      return QStringLiteral("العربية");
    case AppUiLanguage::polish:
      return QStringLiteral("Polski");
    case AppUiLanguage::russian:
      return QStringLiteral("Русский");
  }
  // Reached only by a value that matches no case above. With no default in the switch, compilers
  // that check enum switches can point out a language that has no case.
  return QStringLiteral("Română");
}

QString flagAsset(data::AppUiLanguage language) {
  return QStringLiteral("assets/flags/") + QString::fromLatin1(data::toStored(language)) +
         QStringLiteral(".png");
}

}  // namespace tarvio::ui
