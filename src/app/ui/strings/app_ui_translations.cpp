/*
 * Expands one text list into parallel arrays of texts and key names, checks them at compile time
 * and converts them once into a table of QStrings. A lookup by strings hashes the key to a row and
 * scans the language codes for the column; a lookup by enum values indexes both directly. Both
 * need the same order everywhere: rows as in UiTextKey, columns as in AppUiLanguage.
 */
#include "ui/strings/app_ui_translations.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include <QHash>

namespace tarvio::ui {
namespace {

constexpr std::size_t kLanguageCount = std::size(data::kAppUiLanguages);
using Row = std::array<const char*, kLanguageCount>;

// A shared entry stands for two keys that always read the same: one row per key, same texts.
constexpr Row kRows[] = {
#define TARVIO_UI_TEXT(key, ...) Row{__VA_ARGS__},
#define TARVIO_UI_TEXT_SHARED(key, other, ...) Row{__VA_ARGS__}, Row{__VA_ARGS__},
#include "ui/strings/app_ui_texts.inc"
#undef TARVIO_UI_TEXT
#undef TARVIO_UI_TEXT_SHARED
};

// The # operator turns each key into its own spelling, so the names come from the same list as the
// enum.
constexpr const char* kKeyNames[] = {
#define TARVIO_UI_TEXT(key, ...) #key,
#define TARVIO_UI_TEXT_SHARED(key, other, ...) #key, #other,
#include "ui/strings/app_ui_texts.inc"
#undef TARVIO_UI_TEXT
#undef TARVIO_UI_TEXT_SHARED
};

// A shared entry adds two rows, two names and two to the count, so an index from one expansion
// fits the others.
static_assert(std::size(kRows) == kUiTextKeyCount && std::size(kKeyNames) == kUiTextKeyCount);

// A row given fewer than twelve texts leaves null pointers behind.
constexpr bool everyTextPresent() {
  for (const Row& row : kRows) {
    for (const char* text : row) {
      // The null test must come first: a string_view cannot be built from a null pointer.
      if (text == nullptr || std::string_view(text).empty()) return false;
    }
  }
  return true;
}
static_assert(everyTextPresent(), "every key needs a text in each of the twelve languages");

struct Table {
  std::array<std::array<QString, kLanguageCount>, kUiTextKeyCount> texts;
  std::array<QString, kUiTextKeyCount> names;
  QHash<QString, int> indexOfKey;
  std::array<QString, kLanguageCount> codes;

  Table() {
    indexOfKey.reserve(kUiTextKeyCount);
    for (int k = 0; k < kUiTextKeyCount; ++k) {
      names[k] = QString::fromLatin1(kKeyNames[k]);
      indexOfKey.insert(names[k], k);
      for (std::size_t l = 0; l < kLanguageCount; ++l) texts[k][l] = QString::fromUtf8(kRows[k][l]);
    }
    for (std::size_t l = 0; l < kLanguageCount; ++l) {
      const std::string_view code = data::toStored(data::kAppUiLanguages[l]);
      // The length is passed along because a string_view need not end in a null character.
      codes[l] = QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
    }
  }
};

// C++ guards the initialisation of a local static, so concurrent first calls still build a single
// table.
const Table& table() {
  static const Table instance;
  return instance;
}

constexpr std::size_t kEnglish = static_cast<std::size_t>(data::AppUiLanguage::english);

}  // namespace

QString AppUiTranslations::t(QStringView languageCode, QStringView key) {
  const Table& tab = table();
  const auto found = tab.indexOfKey.constFind(key.toString());
  if (found == tab.indexOfKey.cend()) return key.toString();
  const auto& row = tab.texts[static_cast<std::size_t>(*found)];
  // The comparison is exact, so a code in another letter case matches nothing and falls through to
  // English.
  for (std::size_t l = 0; l < kLanguageCount; ++l) {
    if (tab.codes[l] == languageCode) return row[l];
  }
  // Every row carries all twelve languages, so English is always there.
  return row[kEnglish];
}

// Both values are used as indexes without a range check, so they must be declared enumerators.
QString AppUiTranslations::text(UiTextKey key, data::AppUiLanguage language) {
  return table().texts[static_cast<std::size_t>(key)][static_cast<std::size_t>(language)];
}

QString AppUiTranslations::keyName(UiTextKey key) {
  return table().names[static_cast<std::size_t>(key)];
}

QStringList AppUiTranslations::keys() {
  const Table& tab = table();
  return QStringList(tab.names.begin(), tab.names.end());
}

}  // namespace tarvio::ui
