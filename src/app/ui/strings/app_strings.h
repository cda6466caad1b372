#pragma once

#include <optional>

#include <QString>
#include <QStringView>

#include "data/options/app_ui_language.h"
#include "ui/strings/ui_text_key.h"

namespace tarvio::ui {

// The interface texts in one language: a getter per text key, and the few texts that carry a
// number or names, built here. Holds no texts of its own; a new one is made per language.
class AppStrings {
 public:
  explicit AppStrings(data::AppUiLanguage language = data::AppUiLanguage::romanian)
      : m_language(language) {}

  data::AppUiLanguage language() const { return m_language; }
  bool isRo() const { return m_language == data::AppUiLanguage::romanian; }

  // The text of a key given by name; the key itself when the table lacks it.
  QString _t(QStringView key) const;
  QString text(UiTextKey key) const;

  // clang-format off
#define TARVIO_UI_TEXT(key, ...) QString key() const { return text(UiTextKey::key); }
#define TARVIO_UI_TEXT_SHARED(key, other, ...) TARVIO_UI_TEXT(key) TARVIO_UI_TEXT(other)
#include "ui/strings/app_ui_texts.inc"
#undef TARVIO_UI_TEXT
#undef TARVIO_UI_TEXT_SHARED
  // clang-format on

  // "📺 " and the count of channels in the language's plural form ("📺 1 channel available",
  // "📺 5 kanałów dostępnych"); in Arabic the singular and the dual carry no digits.
  QString sportHubLiveChannelsCount(int count) const;
  // "<reason> LIVE", or the language's "Live match" when there is no reason.
  QString sportHubMatchReasonFallback(const QString& reason) const;
  // The count of live World Cup matches, in the language's plural form.
  QString sportHomeWorldCupLiveCount(int count) const;
  // The watched share of the home hero, the number inside the text ("42% watched").
  QString homeHeroProgress(int percent) const;
  // The one-line live card, the same in every language; a blank minute label is left out.
  QString sportHomeLiveOnTv(const QString& awayTeam, const QString& channelName,
                            const QString& homeTeam, const std::optional<QString>& minute) const;
  // "Proxy - <n>", "Route - <n>" (1-based), the same in every language.
  QString backendProxyNumber(int n) const;
  QString routeNumber(int n) const;

 private:
  data::AppUiLanguage m_language;
};

}  // namespace tarvio::ui
