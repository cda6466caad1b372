/*
 * Produces the interface texts for one language. Plain texts are looked up in AppUiTranslations,
 * while texts with a count, a percentage or names are composed here. For a count, composedTexts
 * supplies the language's forms and counted() picks one and puts the number in.
 */
#include "ui/strings/app_strings.h"

#include <array>
#include <cstddef>

#include "ui/strings/app_ui_translations.h"
#include "ui/strings/plural_form.h"

namespace tarvio::ui {
namespace {

using data::AppUiLanguage;

// A counted text in each form of PluralForm, in its order; "%1" stands for the count. A form a
// language does not use is null and reads as its other form.
using CountForms = std::array<const char16_t*, 6>;

// Picks the form for the count, then fills in the number. A form that spells out "1" has no "%1"
// to replace, so it suits only a language whose pluralForm picks it for 1 alone.
QString counted(AppUiLanguage language, int count, const CountForms& forms) {
  const char16_t* form = forms[static_cast<std::size_t>(pluralForm(language, count))];
  // Polish and Russian leave this last slot null too, so they depend on pluralForm choosing one of
  // their filled slots for every count.
  if (form == nullptr) form = forms[static_cast<std::size_t>(PluralForm::other)];
  // QString::number writes the digits 0 to 9 in every language, Arabic included.
  return QString::fromUtf16(form).replace(QStringLiteral("%1"), QString::number(count));
}

// The texts built in code, in one language. Counts in the language's plural forms.
struct ComposedTexts {
  // The channels that carry a sports event, after the television emoji.
  CountForms channels;
  // The live World Cup matches. The tables below are filled by position, and this field has the
  // same type as channels, so swapping the two would still compile.
  CountForms worldCupLive;
  const char16_t* liveMatch;
  // The watched share, "%1" the percentage: where the sign goes and its spacing follow the
  // language (Turkish writes it first, French with a narrow no-break space).
  const char16_t* watchedShare;
};

// Returned by value, but the pointers lead to string literals, which live as long as the program,
// so callers may use them after the struct is gone. A new language needs its own case here, or it
// gets the English texts.
ComposedTexts composedTexts(AppUiLanguage language) {
  switch (language) {
    // Romanian puts "de" between some numbers and the noun, as in "20 de canale" beside "5
    // canale", hence the separate last form.
    case AppUiLanguage::romanian:
      return {{nullptr, u"1 canal disponibil", nullptr, u"%1 canale disponibile", nullptr,
               u"%1 de canale disponibile"},
              {nullptr, u"1 meci World Cup LIVE", nullptr, u"%1 meciuri World Cup LIVE", nullptr,
               u"%1 de meciuri World Cup LIVE"},
              u"Meci live",
              u"%1% vizionat"};
    case AppUiLanguage::german:
      return {{nullptr, u"1 Sender verfügbar", nullptr, nullptr, nullptr, u"%1 Sender verfügbar"},
              {nullptr, u"1 WM-Spiel LIVE", nullptr, nullptr, nullptr, u"%1 WM-Spiele LIVE"},
              u"Live-Spiel",
              u"%1% gesehen"};
    case AppUiLanguage::spanish:
      return {
          {nullptr, u"1 canal disponible", nullptr, nullptr, nullptr, u"%1 canales disponibles"},
          {nullptr, u"1 partido del Mundial EN DIRECTO", nullptr, nullptr, nullptr,
           u"%1 partidos del Mundial EN DIRECTO"},
          u"Partido en directo",
          u"%1% visto"};
    case AppUiLanguage::italian:
      return {
          {nullptr, u"1 canale disponibile", nullptr, nullptr, nullptr, u"%1 canali disponibili"},
          {nullptr, u"1 partita dei Mondiali IN DIRETTA", nullptr, nullptr, nullptr,
           u"%1 partite dei Mondiali IN DIRETTA"},
          u"Partita in diretta",
          u"%1% visto"};
    // French uses the singular for 0 as well as 1, so its singular form carries "%1" instead of a
    // written 1.
    case AppUiLanguage::french:
      return {
          {nullptr, u"%1 chaîne disponible", nullptr, nullptr, nullptr, u"%1 chaînes disponibles"},
          {nullptr, u"%1 match de Coupe du monde EN DIRECT", nullptr, nullptr, nullptr,
           u"%1 matchs de Coupe du monde EN DIRECT"},
          u"Match en direct",
          u"%1\u202f% vu"};
    // The Turkish noun stays singular after a number, so one form is enough and the null slots
    // fall back to it. In "%%1" the match starts at the second sign, so 42 gives "%42 izlendi".
    case AppUiLanguage::turkish:
      return {{nullptr, nullptr, nullptr, nullptr, nullptr, u"%1 kanal mevcut"},
              {nullptr, nullptr, nullptr, nullptr, nullptr, u"%1 Dünya Kupası maçı CANLI"},
              u"Canlı maç",
              u"%%1 izlendi"};
    case AppUiLanguage::portuguese:
      return {{nullptr, u"1 canal disponível", nullptr, nullptr, nullptr, u"%1 canais disponíveis"},
              {nullptr, u"1 jogo do Mundial EM DIRETO", nullptr, nullptr, nullptr,
               u"%1 jogos do Mundial EM DIRETO"},
              u"Jogo em direto",
              u"%1% visto"};
    case AppUiLanguage::norwegian:
      return {
          {nullptr, u"1 kanal tilgjengelig", nullptr, nullptr, nullptr, u"%1 kanaler tilgjengelig"},
          {nullptr, u"1 VM-kamp DIREKTE", nullptr, nullptr, nullptr, u"%1 VM-kamper DIREKTE"},
          u"Direktesendt kamp",
          u"%1% sett"};
    // All six slots are filled, so the fallback is not needed; some forms repeat a text because
    // the noun is the same.
    case AppUiLanguage::arabic:
      // The singular and the dual carry no digits.
      return {{u"%1 قنوات متاحة", u"قناة واحدة متاحة", u"قناتان متاحتان", u"%1 قنوات متاحة",
               u"%1 قناة متاحة", u"%1 قناة متاحة"},
              {u"%1 مباريات من كأس العالم مباشرة", u"مباراة واحدة من كأس العالم مباشرة",
               u"مباراتان من كأس العالم مباشرة", u"%1 مباريات من كأس العالم مباشرة",
               u"%1 مباراة من كأس العالم مباشرة", u"%1 مباراة من كأس العالم مباشرة"},
              u"مباراة مباشرة",
              u"شوهد %1%"};
    case AppUiLanguage::polish:
      return {{nullptr, u"1 kanał dostępny", nullptr, u"%1 kanały dostępne",
               u"%1 kanałów dostępnych", nullptr},
              {nullptr, u"1 mecz mundialu NA ŻYWO", nullptr, u"%1 mecze mundialu NA ŻYWO",
               u"%1 meczów mundialu NA ŻYWO", nullptr},
              u"Mecz na żywo",
              u"%1% obejrzano"};
    // The Russian singular also serves numbers such as 21, so it keeps "%1" where Polish can write
    // a plain 1.
    case AppUiLanguage::russian:
      return {{nullptr, u"%1 канал доступен", nullptr, u"%1 канала доступно",
               u"%1 каналов доступно", nullptr},
              {nullptr, u"%1 матч чемпионата мира В ЭФИРЕ", nullptr,
               u"%1 матча чемпионата мира В ЭФИРЕ", u"%1 матчей чемпионата мира В ЭФИРЕ", nullptr},
              u"Матч в прямом эфире",
              u"%1% просмотрено"};
    // English leaves the switch, so a value outside the enum also ends with the English texts and
    // every path returns.
    case AppUiLanguage::english:
      break;
  }
  return {
      {nullptr, u"1 channel available", nullptr, nullptr, nullptr, u"%1 channels available"},
      {nullptr, u"1 World Cup match LIVE", nullptr, nullptr, nullptr, u"%1 World Cup matches LIVE"},
      u"Live match",
      u"%1% watched"};
}

}  // namespace

// Looks up by key name and passes the language as its stored code, whereas text() passes both as
// enum values.
QString AppStrings::_t(QStringView key) const {
  return AppUiTranslations::t(QString::fromLatin1(data::toStored(m_language)), key);
}

QString AppStrings::text(UiTextKey key) const { return AppUiTranslations::text(key, m_language); }

QString AppStrings::sportHubLiveChannelsCount(int count) const {
  // The emoji is added here, which keeps it out of the twelve translations.
  return QStringLiteral("📺 ") + counted(m_language, count, composedTexts(m_language).channels);
}

QString AppStrings::sportHubMatchReasonFallback(const QString& reason) const {
  // The reason is used as given, without trimming or translation; only the fallback depends on the
  // language.
  if (!reason.isEmpty()) return reason + QStringLiteral(" LIVE");
  return QString::fromUtf16(composedTexts(m_language).liveMatch);
}

QString AppStrings::sportHomeWorldCupLiveCount(int count) const {
  return counted(m_language, count, composedTexts(m_language).worldCupLive);
}

// The percentage is not clamped: 120 in English reads "120% watched".
QString AppStrings::homeHeroProgress(int percent) const {
  return QString::fromUtf16(composedTexts(m_language).watchedShare)
      .replace(QStringLiteral("%1"), QString::number(percent));
}

// The away team is the first parameter but the second name shown. Home "A", away "B", channel "C"
// and minute " 67' " give "🔥 A vs B 67' · 📺 C".
QString AppStrings::sportHomeLiveOnTv(const QString& awayTeam, const QString& channelName,
                                      const QString& homeTeam,
                                      const std::optional<QString>& minute) const {
  QString line = QStringLiteral("🔥 ") + homeTeam + QStringLiteral(" vs ") + awayTeam;
  if (minute) {
    // Trimming comes before the empty test, so a minute of spaces adds nothing, not even the
    // separating space.
    const QString trimmed = minute->trimmed();
    if (!trimmed.isEmpty()) line += QLatin1Char(' ') + trimmed;
  }
  return line + QStringLiteral(" · 📺 ") + channelName;
}

// The number is shown as passed; counting from 1 is up to the caller.
QString AppStrings::backendProxyNumber(int n) const {
  return QStringLiteral("Proxy - ") + QString::number(n);
}

QString AppStrings::routeNumber(int n) const {
  return QStringLiteral("Route - ") + QString::number(n);
}

}  // namespace tarvio::ui
