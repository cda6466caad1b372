/*
 * Holds the splash texts as constant tables and looks them up by the numeric values of the
 * language and the boot stage. The public methods choose a row, and pick takes the language's
 * column from it and turns it into a QString. Nothing is stored between calls, and an index
 * outside a table falls back to its first entry.
 */
#include "shell/splash_texts.h"

#include <array>
#include <cstddef>

namespace tarvio::shell {
namespace {

// ro, en, de, es, it, fr, tr, pt, no, ar, pl, ru: the order of data::AppUiLanguage.
using Row = std::array<const char*, 12>;

// clang-format off
constexpr Row kLoading = {"Se încarcă conținutul…", "Loading content…", "Inhalte werden geladen…", "Cargando contenido…", "Caricamento dei contenuti…", "Chargement du contenu…", "İçerik yükleniyor…", "A carregar conteúdo…", "Laster inn innhold…", "جارٍ تحميل المحتوى…", "Wczytywanie treści…", "Загрузка контента…"};
// The outer index is the numeric value of StartupBootStage, so the rows must stay in the order of
// that enum. A new language needs a larger Row and a text at the same position in each table: a
// row left short still compiles, but its last entry is a null pointer and shows as empty text.
constexpr std::array<Row, 5> kStages = {{
  {"Autentificare și conectare…", "Signing in and connecting…", "Anmelden und verbinden…", "Iniciando sesión y conectando…", "Accesso e connessione…", "Connexion et authentification…", "Oturum açılıyor ve bağlanılıyor…", "A iniciar sessão e a ligar…", "Logger inn og kobler til…", "تسجيل الدخول والاتصال…", "Logowanie i łączenie…", "Вход и подключение…"},
  {"Sincronizare Live TV…", "Syncing Live TV…", "Live-TV wird synchronisiert…", "Sincronizando TV en directo…", "Sincronizzazione TV in diretta…", "Synchronisation de la TV en direct…", "Canlı TV eşitleniyor…", "A sincronizar TV em direto…", "Synkroniserer direkte-TV…", "مزامنة البث المباشر…", "Synchronizacja telewizji na żywo…", "Синхронизация эфирного ТВ…"},
  {"Pregătire filme…", "Preparing movies…", "Filme werden vorbereitet…", "Preparando películas…", "Preparazione dei film…", "Préparation des films…", "Filmler hazırlanıyor…", "A preparar filmes…", "Klargjør filmer…", "تحضير الأفلام…", "Przygotowywanie filmów…", "Подготовка фильмов…"},
  {"Pregătire seriale…", "Preparing series…", "Serien werden vorbereitet…", "Preparando series…", "Preparazione delle serie…", "Préparation des séries…", "Diziler hazırlanıyor…", "A preparar séries…", "Klargjør serier…", "تحضير المسلسلات…", "Przygotowywanie seriali…", "Подготовка сериалов…"},
  {"Finalizare…", "Finishing…", "Abschluss…", "Finalizando…", "Completamento…", "Finalisation…", "Tamamlanıyor…", "A concluir…", "Fullfører…", "جارٍ الإنهاء…", "Finalizowanie…", "Завершение…"},
}};
// The capitals are part of the texts, and no case conversion follows. That keeps language-specific
// letters right, such as the dotted capital in the Turkish KALİTE.
constexpr Row kTagline = {"VITEZĂ. STABILITATE. CALITATE.", "SPEED. STABILITY. QUALITY.", "TEMPO. STABILITÄT. QUALITÄT.", "VELOCIDAD. ESTABILIDAD. CALIDAD.", "VELOCITÀ. STABILITÀ. QUALITÀ.", "VITESSE. STABILITÉ. QUALITÉ.", "HIZ. KARARLILIK. KALİTE.", "VELOCIDADE. ESTABILIDADE. QUALIDADE.", "FART. STABILITET. KVALITET.", "سرعة. ثبات. جودة.", "SZYBKOŚĆ. STABILNOŚĆ. JAKOŚĆ.", "СКОРОСТЬ. СТАБИЛЬНОСТЬ. КАЧЕСТВО."};
// clang-format on

QString pick(const Row& row, data::AppUiLanguage language) {
  // A negative value would turn into a huge index here, so the single upper check covers both
  // ends.
  const auto i = static_cast<std::size_t>(language);
  // German has index 2 and gets the third text of the row; an index of 12 or more gets the
  // Romanian one. The literals are read as UTF-8, so the source has to be compiled with that
  // encoding.
  return QString::fromUtf8(row[i < row.size() ? i : 0]);
}

}  // namespace

QString SplashTexts::loadingContent(data::AppUiLanguage language) {
  return pick(kLoading, language);
}

QString SplashTexts::stageLabel(data::AppUiLanguage language, frame::StartupBootStage stage) {
  const auto i = static_cast<std::size_t>(stage);
  // Stage 1 with language 1 gives "Syncing Live TV…". An unknown stage takes the sign-in row,
  // still in the requested language.
  return pick(kStages[i < kStages.size() ? i : 0], language);
}

QString SplashTexts::tagline(data::AppUiLanguage language) { return pick(kTagline, language); }

}  // namespace tarvio::shell
