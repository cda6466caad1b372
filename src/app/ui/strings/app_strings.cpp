#include "ui/strings/app_strings.h"

#include "ui/strings/app_ui_translations.h"

namespace tarvio::ui {
namespace {

using data::AppUiLanguage;

struct ChannelCountTexts {
  const char16_t* singular;
  const char16_t* pluralEnding;
};

ChannelCountTexts channelCountTexts(AppUiLanguage language) {
  switch (language) {
    case AppUiLanguage::romanian:
      return {u"📺 1 canal disponibil", u" canale disponibile"};
    case AppUiLanguage::german:
      return {u"📺 1 Sender verfügbar", u" Sender verfügbar"};
    case AppUiLanguage::french:
      return {u"📺 1 chaîne disponible", u" chaînes disponibles"};
    case AppUiLanguage::spanish:
      return {u"📺 1 canal disponible", u" canales disponibles"};
    case AppUiLanguage::italian:
      return {u"📺 1 canale disponibile", u" canali disponibili"};
    case AppUiLanguage::turkish:
      return {u"📺 1 kanal mevcut", u" kanal mevcut"};
    case AppUiLanguage::portuguese:
      return {u"📺 1 canal disponível", u" canais disponíveis"};
    case AppUiLanguage::polish:
      return {u"📺 1 kanał dostępny", u" kanałów dostępnych"};
    case AppUiLanguage::russian:
      return {u"📺 1 канал доступен", u" каналов доступно"};
    case AppUiLanguage::norwegian:
      return {u"📺 1 kanal tilgjengelig", u" kanaler tilgjengelig"};
    case AppUiLanguage::arabic:
      return {u"📺 قناة واحدة متاحة", u" قنوات متاحة"};
    case AppUiLanguage::english:
      break;
  }
  return {u"📺 1 channel available", u" channels available"};
}

}  // namespace

QString AppStrings::_t(QStringView key) const {
  return AppUiTranslations::t(QString::fromLatin1(data::toStored(m_language)), key);
}

QString AppStrings::text(UiTextKey key) const { return AppUiTranslations::text(key, m_language); }

QString AppStrings::sportHubLiveChannelsCount(int count) const {
  const ChannelCountTexts texts = channelCountTexts(m_language);
  if (count == 1) return QString::fromUtf16(texts.singular);
  return QStringLiteral("📺 ") + QString::number(count) + QString::fromUtf16(texts.pluralEnding);
}

QString AppStrings::sportHubMatchReasonFallback(const QString& reason) const {
  if (!reason.isEmpty()) return reason + QStringLiteral(" LIVE");
  return isRo() ? QStringLiteral("Meci live") : QStringLiteral("Live match");
}

QString AppStrings::sportHomeWorldCupLiveCount(int count) const {
  return QString::number(count) + (isRo() ? QStringLiteral(" meciuri World Cup LIVE")
                                          : QStringLiteral(" World Cup matches LIVE"));
}

QString AppStrings::sportHomeLiveOnTv(const QString& awayTeam, const QString& channelName,
                                      const QString& homeTeam,
                                      const std::optional<QString>& minute) const {
  QString line = QStringLiteral("🔥 ") + homeTeam + QStringLiteral(" vs ") + awayTeam;
  if (minute) {
    const QString trimmed = minute->trimmed();
    if (!trimmed.isEmpty()) line += QLatin1Char(' ') + trimmed;
  }
  return line + QStringLiteral(" · 📺 ") + channelName;
}

QString AppStrings::backendProxyNumber(int n) const {
  return QStringLiteral("Proxy - ") + QString::number(n);
}

QString AppStrings::routeNumber(int n) const {
  return QStringLiteral("Route - ") + QString::number(n);
}

}  // namespace tarvio::ui
