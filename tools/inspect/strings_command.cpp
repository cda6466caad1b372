// inspect strings [--count N] KEY...: the interface texts of the keys in the twelve languages,
// as one JSON object (key, then language code, then text); with --count, also the texts built
// around that count (channels, live World Cup matches, watched share) in each language.
#include <cstdio>
#include <string>

#include "command.h"
#include "data/options/app_ui_language.h"
#include "support/json/writer.h"
#include "ui/strings/app_strings.h"
#include "ui/strings/app_ui_translations.h"

namespace tarvio::inspect {

namespace {

std::string code(data::AppUiLanguage language) { return std::string(data::toStored(language)); }

}  // namespace

int stringsCommand(const QStringList& args) {
  QStringList keys = args;
  bool counted = false;
  int count = 0;
  const qsizetype flag = keys.indexOf(QStringLiteral("--count"));
  if (flag >= 0) {
    if (flag + 1 < keys.size()) count = keys[flag + 1].toInt(&counted);
    if (!counted) {
      std::fprintf(stderr, "inspect strings: --count wants a whole number\n");
      return kExitBadInput;
    }
    keys.remove(flag, 2);
  }
  if (keys.isEmpty() && !counted) {
    std::fprintf(stderr, "usage: inspect strings [--count N] KEY...\n");
    return kExitBadInput;
  }
  const QStringList known = ui::AppUiTranslations::keys();
  for (const QString& key : keys) {
    if (!known.contains(key)) {
      std::fprintf(stderr, "inspect strings: no text key %s\n", qPrintable(key));
      return kExitBadInput;
    }
  }
  support::json::Writer w;
  w.beginObject();
  for (const QString& key : keys) {
    w.key(key.toStdString()).beginObject();
    for (data::AppUiLanguage language : data::kAppUiLanguages) {
      w.field(code(language), ui::AppStrings(language)._t(key).toStdString());
    }
    w.endObject();
  }
  if (counted) {
    w.key("count").value(count);
    const std::pair<const char*, QString (*)(const ui::AppStrings&, int)> composed[] = {
        {"channels", [](const ui::AppStrings& s, int n) { return s.sportHubLiveChannelsCount(n); }},
        {"worldCupLive",
         [](const ui::AppStrings& s, int n) { return s.sportHomeWorldCupLiveCount(n); }},
        {"watched", [](const ui::AppStrings& s, int n) { return s.homeHeroProgress(n); }},
    };
    for (const auto& [name, text] : composed) {
      w.key(name).beginObject();
      for (data::AppUiLanguage language : data::kAppUiLanguages) {
        w.field(code(language), text(ui::AppStrings(language), count).toStdString());
      }
      w.endObject();
    }
  }
  w.endObject();
  std::printf("%s\n", w.text().c_str());
  return kExitOk;
}

}  // namespace tarvio::inspect
