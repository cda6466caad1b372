// shot: shows a QML file or a built-in scene in a window and saves a PNG after the first frames.
//
//   shot [--scene test|video|controls|audio-tracks|home|classic-home|cosmic|cosmic-hero|previews|
//         live-player]
//        [--video FILE] [--mode MODE]
//        [--control NAME] [--hero series|movie] [--settle MS] [--size WxH] [--frames N] --out PNG
//   shot FILE.qml|qrc:/… --out PNG [--size WxH] [--frames N]
//   shot --signed-in [--route PATH] [--language CODE] [--type TEXT] [--click NAME] [--press KEYS]
//        [--press-after MS] [--sports] [--odd-names] [--dead-lists] [--panel URL] [--settle MS]
//        --out PNG
//   shot --scene previews --preview change|trailer|handover|idle --out PNG
//   shot --scene parental-settings [--pin 1234] [--press KEYS] --out PNG
//   shot --scene offline-downloads [--press KEYS] --out PNG
//   shot --scene backup [--press KEYS] --out PNG
//   shot --scene guide-grid|archive-sheet [--press KEYS] --out PNG  (a channel's guide sheet
//                                      over "/replay", on the panel's guide)
//   shot --scene live-player [--live-view details|transparency|picker|archive|catchup-bar|
//                                      catchup-stop|catchup-error|quick-list|quick-picker|
//                                      options|quality] --out PNG
//   shot --scene vod-player [--vod-view countdown|landscape|quick-list|options] --out PNG
//                                      (the movie player on solid-colour episodes: its controls,
//                                      countdown, play list, quick list or options sheet)
//   shot --scene radio-bar --out PNG   (the radio player bar playing a loopback station)
//   shot --scene radio --out PNG       (the radio screen on the loopback directory, one playing)
//   shot --scene radio-countries --out PNG  (the same on the country list, one country chosen)
//   shot --scene radio-genres --out PNG  (the same on the genre list, none chosen)
//   shot --scene radio-sort --out PNG  (the radio screen with its sort picker open)
//   shot --scene radio-overlay --out PNG  (the radio's full-screen now-playing view)
//   shot --scene language-grid|video-section|backend-section [--language CODE] [--press KEYS] --out
//   PNG
//   shot --scene settings-update|update-dialog --out PNG (over a loopback update server)
//   shot --scene sport [--tab N] [--match-center] [--width W] [--world-cup] --out PNG
//   shot --scene settings [--section ID] [--width W] [--press KEYS] --out PNG
//   shot --scene series-detail [--series-layout studio|list|carousel] [--press KEYS] --out PNG
//        (the first series' page, an episode under way; below 720 px wide the narrow page)
//
// The signed-in mode shows the program's own root, signed in to a loopback test panel, on the
// route (the splash for "/"), in the interface language of that code when given; then types the
// text into the focused field, clicks the item of that object name or presses the keys
// ("F1,Down,Down"), and grabs after --settle ms. The parental-settings scene is the signed-in
// program with the parental settings page pushed over it (with --pin: that PIN set, the lock on).
// With --sports the panel carries its sport line-up with the sports cache's matches on air now
// and the sports cache is seeded, so the home's sport card shows a match. With --odd-names the
// panel's first category, channel, movie and series carry names that would break their rows.
// With --dead-lists the panel takes the sign-in and answers 500 to every list.
// A settings section scene shows that block of the settings page alone over the signed-in program.
// The login scene shows the sign-in page the same way, filling the window.
// The offline-downloads scene is the signed-in program on "/offline-downloads" with a saved, a
// running and a failed item.
// The backup scene is the signed-in program on "/backup" after one export and a failed import.
// The sport scene is the signed-in program on "/sport" over the sport line-up and a seeded sports
// cache, on tab N (0 to 3), with the first live match's match center open when asked.
// The settings scene is the signed-in program on the settings page ("/settings?section=ID" with
// --section: that block jumped to and its row focused).
//
// Works offscreen (QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software; no video pixels) and
// in an X server (xvfb-run -a, QT_QPA_PLATFORM=xcb; OpenGL, video drawn). Prints one line:
// "wrote PNG WxH centre #rrggbb". Exit 0 ok, 2 bad input, 1 other failure.
#include <clocale>
#include <cstdio>
#include <memory>

#include <QCommandLineParser>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QThread>
#include <QTimeZone>

#include "backup_shot.h"
#include "classic_home_override.h"
#include "cosmic_hero_shot.h"
#include "cosmic_scene.h"
#include "data/options/app_ui_language.h"
#include "find_named.h"
#include "frame/settings/app_preferences_notifier.h"
#include "frame/settings/app_preferences_provider.h"
#include "guide_sheets_shot.h"
#include "home/home_hero_continue_card_view_model.h"
#include "home/home_premium_nav_view_model.h"
#include "home_lanes_seed.h"
#include "host/font_rules.h"
#include "live_player_shot.h"
#include "movie_detail_shot.h"
#include "offline_downloads_shot.h"
#include "parental_settings_shot.h"
#include "playback/app_video_controller.h"
#include "playback/mpv_options.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "previews_scene.h"
#include "radio_bar_shot.h"
#include "radio_screen_shot.h"
#include "series_detail_shot.h"
#include "settings_section_shot.h"
#include "settings_update_shot.h"
#include "shot_window.h"
#include "signed_in_session.h"
#include "spin_until.h"
#include "sports/sports_hub_providers.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/keep_gl_driver.h"
#include "test_panel.h"
#include "test_pictures.h"
#include "ui/images/picture_loader.h"
#include "version_gate_overrides.h"
#include "vod_catalogue_shot.h"
#include "vod_player_shot.h"

namespace {

using tarvio::playback::AppVideoController;

using tarvio::shot::spinUntil;

// The continue card of the home scene: the test panel's first series (an episode of its second
// season) or first movie, with the panel's pictures.
tarvio::frame::HomeHeroContinueModel panelHero(const tarvio::test_panel::TestPanel& panel,
                                               bool series) {
  using tarvio::test_panel::TestPictures;
  tarvio::frame::HomeHeroContinueModel hero;
  hero.posterUrl = panel.baseUrl() + TestPictures::posterPath(1);
  hero.backdropUrl = panel.baseUrl() + TestPictures::backdropPath(1);
  if (series) {
    const auto& show = panel.catalogue().series().front();
    const auto& episode = show.episodes.back();
    hero.kind = tarvio::frame::HomeHeroKind::series;
    hero.episode = tarvio::data::EpisodeContinueEntry{.contentId = episode.id,
                                                      .seriesId = show.seriesId,
                                                      .seasonNumber = episode.season,
                                                      .episodeNumber = episode.episodeNum,
                                                      .posterUrl = hero.posterUrl,
                                                      .progressPct = 0.42};
    // Stored the way the player saves it: the series name and the episode label.
    hero.episode->title = show.name + " " + hero.episode->episodeLabel();
  } else {
    const auto& movie = panel.catalogue().movies().front();
    hero.kind = tarvio::frame::HomeHeroKind::movie;
    hero.movie = tarvio::data::VodStream{.name = movie.name, .streamId = movie.streamId};
    hero.movieProgress = 0.65;
  }
  return hero;
}

int fail(int code, const QString& message) {
  std::fprintf(stderr, "shot: %s\n", qPrintable(message));
  return code;
}

// Draws the given frames more, then writes the window and prints its line.
int grabInto(QQuickWindow& window, int& swapped, int frames, const QString& out) {
  const int target = swapped + frames;
  spinUntil(
      [&] {
        window.update();
        return swapped >= target;
      },
      10000);
  const QImage image = window.grabWindow();
  if (image.isNull() || !image.save(out, "PNG")) return fail(1, "cannot write " + out);
  const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
  std::printf("wrote %s %dx%d centre %s\n", qPrintable(out), image.width(), image.height(),
              qPrintable(centre.name()));
  std::fflush(stdout);
  return 0;
}

using tarvio::shot::findNamed;

int signedInShot(const QCommandLineParser& parser, int width, int height, int frames) {
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  tarvio::ui::PictureLoader::installOn(engine, tarvio::ui::PictureLoader::programLoader());
  auto* window = new QQuickWindow;  // the root's chrome closes it; deleted below
  window->setColor(Qt::black);
  int code = 0;
  {
    // Before the session: the update scenes' server outlives the program that reads it.
    std::unique_ptr<tarvio::shot::UpdateShotServer> updates;
    QTemporaryDir updateFolder;
    if (tarvio::shot::isUpdateScene(parser.value("scene"))) {
      updates = std::make_unique<tarvio::shot::UpdateShotServer>();
    }
    tarvio::shot::SignedInSession session(engine, *window);
    if (updates) session.addOverride(updates->repositoryOverride(updateFolder.path()));
    if (parser.isSet("app-version")) {
      for (auto& gate : tarvio::shot::versionGateOverrides(parser.value("app-version"))) {
        session.addOverride(std::move(gate));
      }
    }
    if (parser.isSet("classic-home")) session.addOverride(tarvio::shot::classicHomeOverride());
    const bool sport = parser.value("scene") == QLatin1String("sport");
    if (sport && parser.isSet("world-cup")) {
      // 11 June 2026, 20:00 in Bucharest: inside the World Cup window.
      session.useSportsAt(QDateTime(QDate(2026, 6, 11), QTime(20, 0),
                                    QTimeZone(QByteArrayLiteral("Europe/Bucharest")))
                              .toMSecsSinceEpoch());
    } else if (parser.isSet("sports") || sport) {
      session.useSports();
    }
    if (tarvio::shot::isGuideSheetScene(parser.value("scene"))) session.useGuideAroundNow();
    if (parser.isSet("odd-names")) session.useOddNames();
    if (parser.isSet("dead-lists")) session.useDeadLists();
    if (parser.isSet("panel")) session.usePanel(parser.value("panel").toStdString());
    QString error;
    const bool started = session.start(&error);
    if (started && parser.isSet("seed-home")) tarvio::shot::seedHomeLanes(session.container());
    const bool downloads = parser.value("scene") == QLatin1String("offline-downloads");
    const bool backends = parser.value("scene") == QLatin1String("backend-section");
    const bool backup = parser.value("scene") == QLatin1String("backup");
    const bool seeded =
        !started ||
        ((!downloads || tarvio::shot::seedOfflineDownloads(session.container(), &error)) &&
         (!backends || session.seedBackends(&error)) &&
         (!backup || tarvio::shot::runBackupSteps(session.container(), &error)));
    if (started && parser.isSet("language")) {
      const auto language = tarvio::data::parseStored<tarvio::data::AppUiLanguage>(
          parser.value("language").toStdString());
      tarvio::support::blockingWait(
          session.container()
              .notifier(tarvio::frame::appPreferencesProvider)
              .setUiLanguage(language.value_or(tarvio::data::AppUiLanguage::romanian)));
    }
    if (started && sport) {
      session.container()
          .notifier(tarvio::sports::sportsHubTabProvider)
          .set(static_cast<tarvio::frame::SportsHubTab>(parser.value("tab").toInt()));
    }
    const bool guideSheet = tarvio::shot::isGuideSheetScene(parser.value("scene"));
    const bool settingsPage = parser.value("scene") == QLatin1String("settings");
    const bool movie = parser.value("scene") == QLatin1String("movie-detail");
    const bool catalogue = tarvio::shot::isVodCatalogueScene(parser.value("scene"));
    const bool layoutChosen =
        !started || !catalogue ||
        tarvio::shot::chooseVodLayout(session.container(), parser.value("vod-layout"), &error);
    const bool seriesPage = parser.value("scene") == QLatin1String("series-detail");
    const std::string route =
        catalogue      ? tarvio::shot::vodCatalogueRoute(parser.value("scene"))
        : downloads    ? std::string("/offline-downloads")
        : backup       ? std::string("/backup")
        : movie        ? std::string("/movies")
        : seriesPage   ? std::string("/series")
        : sport        ? std::string("/sport")
        : guideSheet   ? std::string("/replay")
        : settingsPage ? "/settings" + (parser.isSet("section")
                                            ? "?section=" + parser.value("section").toStdString()
                                            : std::string())
                       : parser.value("route").toStdString();
    if (!started || !seeded || !layoutChosen || !session.go(route, &error)) {
      code = fail(1, error);
    } else {
      // Narrow layouts too: the program's own minimum size is for users.
      window->setMinimumSize(QSize(1, 1));
      window->resize(width, height);
      int swapped = 0;
      QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped] { ++swapped; });
      spinUntil([&] { return swapped >= 2; }, 5000);
      if (sport && parser.isSet("match-center")) {
        auto& c = session.container();
        spinUntil(
            [&] {
              const auto live = c.read(tarvio::sports::sportsLiveNowProvider);
              return live.isData() && !live.value()->empty();
            },
            8000);
        const auto live = c.read(tarvio::sports::sportsLiveNowProvider);
        if (live.isData() && !live.value()->empty()) {
          tarvio::sports::openSportHubMatchCenter(c, live.value()->front(), 0,
                                                  tarvio::frame::SportsHubTab::liveNow, 0);
        } else {
          code = fail(1, "no live match for the match center");
        }
      }
      if (code == 0 && movie && !tarvio::shot::openMovieDetail(session.container(), &error)) {
        code = fail(1, error);
      }
      if (code == 0 && seriesPage &&
          !tarvio::shot::openSeriesDetail(session.container(), parser.value("series-layout"),
                                          &error)) {
        code = fail(1, error);
      }
      if (code == 0 && catalogue &&
          !tarvio::shot::settleVodCatalogue(session.container(), parser.value("scene"), &error)) {
        code = fail(1, error);
      }
      std::unique_ptr<QObject> parental;
      if (parser.value("scene") == QLatin1String("parental-settings")) {
        std::optional<std::string> pin;
        if (parser.isSet("pin")) pin = parser.value("pin").toStdString();
        parental =
            tarvio::shot::showParentalSettings(engine, *window, session.container(), pin, &error);
        if (!parental) code = fail(1, error);
      }
      if (code == 0 && guideSheet &&
          !tarvio::shot::openGuideSheet(*window, session.container(), parser.value("scene"),
                                        &error)) {
        code = fail(1, error);
      }
      std::unique_ptr<QObject> section;
      if (code == 0 && !tarvio::shot::settingsSectionFile(parser.value("scene")).isEmpty()) {
        section = tarvio::shot::showSettingsSection(engine, *window, session.container(),
                                                    parser.value("scene"), &error);
        if (!section) code = fail(1, error);
      }
      if (code == 0 && tarvio::shot::isUpdateScene(parser.value("scene")) &&
          !tarvio::shot::settleUpdateScene(section.get(), parser.value("scene"), &error)) {
        code = fail(1, error);
      }
      if (parser.isSet("click")) {
        QQuickItem* target = findNamed(window->contentItem(), parser.value("click"));
        if (!target) {
          code = fail(1, "nothing named " + parser.value("click"));
        } else {
          const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
          QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        }
      }
      for (const QChar ch : parser.value("type")) QTest::keyClick(window, ch.toLatin1());
      // Keys a viewer presses once the page has loaded its lists.
      if (parser.isSet("press-after")) {
        spinUntil([] { return false; }, parser.value("press-after").toInt());
      }
      for (const QString& name : parser.value("press").split(',', Qt::SkipEmptyParts)) {
        const QKeySequence key = QKeySequence::fromString(name.trimmed());
        if (key.isEmpty()) {
          code = fail(2, "unknown key " + name);
          break;
        }
        QTest::keyClick(window, key[0].key(), key[0].keyboardModifiers());
      }
      spinUntil([] { return false; }, parser.value("settle").toInt());
      if (code == 0) code = grabInto(*window, swapped, frames, parser.value("out"));
      parental.reset();
      section.reset();
    }
  }
  delete window;
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any window, as in the program (QT_QUICK_BACKEND=software still wins offscreen).
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  // Under an X server the leak check must still see the GL driver's allocations by name.
  tarvio::test::keepGlDriverLoaded();
  tarvio::host::FontRules::apply();
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QGuiApplication::setApplicationName("shot");

  QCommandLineParser parser;
  parser.addPositionalArgument("qml", "QML file or qrc: URL to show (instead of --scene)");
  parser.addOption(
      {"scene",
       "built-in scene: test (default), video, controls, audio-tracks, home, "
       "classic-home, cosmic, cosmic-hero, previews, live-player, "
       "parental-settings, radio-bar, radio, radio-countries, radio-genres, radio-sort, "
       "radio-overlay, "
       "offline-downloads, backup, guide-grid, archive-sheet, sport, movie-detail, series-detail, "
       "poster-tiles, movies, series, "
       "settings or a settings section (language-grid, "
       "video-section, backend-section, settings-update, update-dialog), login",
       "name", "test"});
  parser.addOption(
      {"hero", "home scene: the continue card's hero, series or movie", "kind", "series"});
  parser.addOption(
      {"control", "controls scene: the shared control to show", "name", "primaryButton"});
  parser.addOption({"video", "local media file the video scene plays", "file"});
  parser.addOption({"mode", "aspect-ratio mode of the video scene", "mode", "auto"});
  parser.addOption({"size", "window size", "WxH", "1280x720"});
  parser.addOption({"frames", "frames to draw before the grab", "n", "5"});
  parser.addOption(
      {"settle", "video scene: ms to wait once the picture size is known", "ms", "1000"});
  parser.addOption({"out", "PNG to write", "file"});
  parser.addOption({"signed-in", "the program's root, signed in to a loopback test panel"});
  parser.addOption(
      {"panel", "signed-in: a running test_panel_server's address (demo / demo) instead", "url"});
  parser.addOption({"route", "signed-in: the route to open", "path", "/home"});
  parser.addOption({"type", "signed-in: text to type into the focused field", "text"});
  parser.addOption({"click", "signed-in: object name of an item to click", "name"});
  parser.addOption(
      {"language", "signed-in: the interface language's code (ro, en, fr...)", "code"});
  parser.addOption({"press", "signed-in: keys to press, comma-separated (F1,Down)", "keys"});
  parser.addOption(
      {"press-after", "signed-in: ms to wait before the first key, as a viewer would", "ms"});
  parser.addOption({"seed-home", "signed-in: favourites and zaps for the classic home's lanes"});
  parser.addOption({"classic-home", "signed-in: the classic home on /home, not the cinematic one"});
  parser.addOption({"app-version",
                    "signed-in: the looks the version gates give another version (30.0: none)",
                    "version"});
  parser.addOption(
      {"sports", "signed-in: the panel's sport line-up on air now and a seeded sports cache"});
  parser.addOption({"odd-names",
                    "signed-in: the panel's first names break rows (an override, "
                    "line breaks, a tab, a long tail)"});
  parser.addOption(
      {"dead-lists", "signed-in: the panel takes the sign-in and answers 500 to every list"});
  parser.addOption({"preview", "previews scene: the state of the panes", "state", "change"});
  parser.addOption({"pin", "parental-settings scene: the PIN the account gets first", "pin"});
  parser.addOption({"live-view",
                    "live-player scene: details, transparency, picker, archive, catchup-bar, "
                    "catchup-stop, catchup-error, quick-list, quick-picker, options or quality",
                    "view"});
  parser.addOption({"tab", "sport scene: the hub's tab, 0 to 3", "n", "0"});
  parser.addOption(
      {"vod-view", "vod-player scene: countdown, landscape, quick-list or options", "VIEW"});
  parser.addOption({"vod-layout", "movies and series scenes: the catalogue as a grid or a list",
                    "grid|list", "grid"});
  parser.addOption({"series-layout", "series-detail scene: the episode browser's layout",
                    "studio|list|carousel", "studio"});
  parser.addOption({"match-center", "sport scene: the first live match's match center open"});
  parser.addOption({"world-cup",
                    "sport scene: the clock inside the World Cup window and competitions with "
                    "failing, badge-only and banner pictures"});
  parser.addOption(
      {"width", "sport and settings scenes: the window's width (the height from --size)", "px"});
  parser.addOption({"section", "settings scene: the block to jump to (cache, epg, …)", "id"});
  parser.addHelpOption();
  parser.process(app);

  const QStringList size = parser.value("size").split('x');
  bool widthOk = false;
  bool heightOk = false;
  bool framesOk = false;
  const int width = size.value(0).toInt(&widthOk);
  const int height = size.value(1).toInt(&heightOk);
  const int frames = parser.value("frames").toInt(&framesOk);
  if (size.size() != 2 || !widthOk || !heightOk || width < 1 || height < 1 || width > 8192 ||
      height > 8192) {
    return fail(2, "--size wants WxH, for example 1280x720");
  }
  if (!framesOk || frames < 1) return fail(2, "--frames wants a positive number");
  if (!parser.isSet("out")) return fail(2, "--out PNG is required");
  if (parser.isSet("language") && !tarvio::data::parseStored<tarvio::data::AppUiLanguage>(
                                      parser.value("language").toStdString())) {
    return fail(2, "unknown language " + parser.value("language"));
  }
  const QString scene = parser.value("scene");
  if (scene != QLatin1String("test") && scene != QLatin1String("video") &&
      scene != QLatin1String("controls") && scene != QLatin1String("audio-tracks") &&
      scene != QLatin1String("home") && scene != QLatin1String("previews") &&
      scene != QLatin1String("cosmic") && scene != QLatin1String("classic-home") &&
      scene != QLatin1String("live-player") && scene != QLatin1String("cosmic-hero") &&
      scene != QLatin1String("parental-settings") && scene != QLatin1String("radio-bar") &&
      scene != QLatin1String("radio") && scene != QLatin1String("radio-countries") &&
      scene != QLatin1String("radio-genres") && scene != QLatin1String("radio-sort") &&
      scene != QLatin1String("radio-overlay") && scene != QLatin1String("offline-downloads") &&
      scene != QLatin1String("backup") && scene != QLatin1String("vod-player") &&
      !tarvio::shot::isGuideSheetScene(scene) && scene != QLatin1String("sport") &&
      scene != QLatin1String("settings") && scene != QLatin1String("movie-detail") &&
      scene != QLatin1String("series-detail") && scene != QLatin1String("poster-tiles") &&
      !tarvio::shot::isVodCatalogueScene(scene) &&
      tarvio::shot::settingsSectionFile(scene).isEmpty()) {
    return fail(2, "unknown scene " + scene);
  }
  if (scene == QLatin1String("video") && !parser.isSet("video")) {
    return fail(2, "the video scene wants --video FILE");
  }

  QUrl url(QStringLiteral("qrc:/tools/shot/TestScene.qml"));
  if (!parser.positionalArguments().isEmpty()) {
    const QString given = parser.positionalArguments().first();
    url = given.startsWith(QLatin1String("qrc:"))
              ? QUrl(given)
              : QUrl::fromLocalFile(QFileInfo(given).absoluteFilePath());
  } else if (scene == QLatin1String("video")) {
    url = QUrl(QStringLiteral("qrc:/tools/shot/VideoScene.qml"));
  } else if (scene == QLatin1String("controls")) {
    url = QUrl(QStringLiteral("qrc:/tools/shot/ControlsScene.qml"));
  } else if (scene == QLatin1String("audio-tracks")) {
    url = QUrl(QStringLiteral("qrc:/tools/shot/AudioTracksScene.qml"));
  } else if (scene == QLatin1String("home")) {
    url = QUrl(QStringLiteral("qrc:/tools/shot/HomeScene.qml"));
  } else if (scene == QLatin1String("cosmic")) {
    url = QUrl(QStringLiteral("qrc:/tools/shot/CosmicScene.qml"));
  } else if (scene == QLatin1String("classic-home")) {
    url = QUrl(QStringLiteral("qrc:/tools/shot/ClassicHomeScene.qml"));
  } else if (scene == QLatin1String("live-player")) {
    url = QUrl(QStringLiteral("qrc:/tools/shot/LivePlayerScene.qml"));
  }

  // A review tool plays silently.
  tarvio::playback::setMpvOptionOverrides({{"ao", "null"}});
  if (parser.isSet("signed-in") || scene == QLatin1String("parental-settings") ||
      !tarvio::shot::settingsSectionFile(scene).isEmpty() ||
      scene == QLatin1String("offline-downloads") || tarvio::shot::isGuideSheetScene(scene) ||
      scene == QLatin1String("sport") || scene == QLatin1String("backup") ||
      scene == QLatin1String("settings") || scene == QLatin1String("movie-detail") ||
      scene == QLatin1String("series-detail") || tarvio::shot::isVodCatalogueScene(scene)) {
    int sceneWidth = width;
    if ((scene == QLatin1String("sport") || scene == QLatin1String("settings")) &&
        parser.isSet("width")) {
      bool ok = false;
      sceneWidth = parser.value("width").toInt(&ok);
      if (!ok || sceneWidth < 1 || sceneWidth > 8192) return fail(2, "--width wants pixels");
    }
    const int tab = parser.value("tab").toInt();
    if (scene == QLatin1String("sport") && (tab < 0 || tab > 3)) {
      return fail(2, "--tab wants 0 to 3");
    }
    return signedInShot(parser, sceneWidth, height, frames);
  }
  if (scene == QLatin1String("cosmic-hero")) {
    return tarvio::shot::cosmicHeroShot(width, height, [&](QQuickWindow& window, int& swapped) {
      return grabInto(window, swapped, frames, parser.value("out"));
    });
  }
  if (scene == QLatin1String("radio") || scene == QLatin1String("radio-countries") ||
      scene == QLatin1String("radio-genres") || scene == QLatin1String("radio-sort") ||
      scene == QLatin1String("radio-overlay")) {
    using tarvio::shot::RadioScreenView;
    const RadioScreenView view =
        scene == QLatin1String("radio-countries") ? RadioScreenView::countries
        : scene == QLatin1String("radio-genres")  ? RadioScreenView::genres
        : scene == QLatin1String("radio-sort")    ? RadioScreenView::sortPicker
        : scene == QLatin1String("radio-overlay") ? RadioScreenView::overlay
                                                  : RadioScreenView::list;
    return tarvio::shot::radioScreenShot(
        width, height, view, [&](QQuickWindow& window, int& swapped) {
          return grabInto(window, swapped, frames, parser.value("out"));
        });
  }
  if (scene == QLatin1String("vod-player")) {
    return tarvio::shot::vodPlayerShot(
        parser.value("vod-view"), width, height, [&](QQuickWindow& window, int& swapped) {
          return grabInto(window, swapped, frames, parser.value("out"));
        });
  }
  if (scene == QLatin1String("poster-tiles")) {
    return tarvio::shot::posterTilesShot(width, height, [&](QQuickWindow& window, int& swapped) {
      return grabInto(window, swapped, frames, parser.value("out"));
    });
  }
  if (scene == QLatin1String("radio-bar")) {
    return tarvio::shot::radioBarShot(width, height, [&](QQuickWindow& window, int& swapped) {
      return grabInto(window, swapped, frames, parser.value("out"));
    });
  }
  if (scene == QLatin1String("previews")) {
    return tarvio::shot::previewsShot(
        parser.value("preview"), width, height, [&](QQuickWindow& window, int& swapped) {
          return grabInto(window, swapped, frames, parser.value("out"));
        });
  }
  std::shared_ptr<AppVideoController> controller;
  std::unique_ptr<tarvio::playback::AppVideoSurfaceSource> source;
  QVariantMap initial;
  if (scene == QLatin1String("controls")) initial.insert("control", parser.value("control"));
  std::unique_ptr<tarvio::test_panel::TestPanel> panel;
  tarvio::home::HomeHeroContinueCardViewModel heroCard;
  if (scene == QLatin1String("home")) {
    panel = std::make_unique<tarvio::test_panel::TestPanel>();
    panel->start();
    heroCard.setModel(panelHero(*panel, parser.value("hero") != QLatin1String("movie")));
    initial.insert("model", QVariant::fromValue(&heroCard));
  }
  std::unique_ptr<tarvio::shot::CosmicSceneData> cosmic;
  if (scene == QLatin1String("cosmic")) {
    panel = std::make_unique<tarvio::test_panel::TestPanel>();
    panel->start();
    cosmic = tarvio::shot::makeCosmicScene(*panel, initial);
  }
  std::unique_ptr<tarvio::shot::LivePlayerShot> live;
  if (scene == QLatin1String("live-player")) {
    live = std::make_unique<tarvio::shot::LivePlayerShot>();
    live->setView(parser.value("live-view"));
    QString error;
    if (!live->start(&error)) return fail(2, error);
    initial.insert("services", QVariant::fromValue(live->services()));
  }
  tarvio::home::HomePremiumNavViewModel classicNav;
  if (scene == QLatin1String("classic-home")) {
    initial.insert("navModel", QVariant::fromValue(&classicNav));
  }
  if (scene == QLatin1String("video") && parser.positionalArguments().isEmpty()) {
    try {
      controller = tarvio::support::blockingWait(
          AppVideoController::filePath(QFileInfo(parser.value("video")).absoluteFilePath()));
      tarvio::support::blockingWait(controller->initialize());
    } catch (const std::exception& e) {
      return fail(2, QStringLiteral("cannot play %1: %2").arg(parser.value("video"), e.what()));
    }
    source = std::make_unique<tarvio::playback::AppVideoSurfaceSource>(controller);
    initial.insert("source", QVariant::fromValue(
                                 static_cast<tarvio::playback::VideoSurfaceSource*>(source.get())));
    initial.insert("aspectRatioMode", parser.value("mode"));
  }

  int code = 0;
  {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    tarvio::ui::PictureLoader::installOn(engine, tarvio::ui::PictureLoader::programLoader());
    QQmlComponent component(&engine, url);
    std::unique_ptr<QObject> root(
        component.isReady() ? component.createWithInitialProperties(initial) : nullptr);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
      code = fail(2, "cannot show " + url.toString() + ": " + component.errorString().trimmed());
    } else {
      tarvio::shot::ShotWindow shown(*item, width, height);
      QQuickWindow& window = shown.window();
      int& swapped = shown.swapped();
      if (source) {
        // Play once the surface is attached; give the player time to report its picture.
        spinUntil([&] { return swapped >= 1; }, 5000);
        try {
          tarvio::support::blockingWait(controller->play());
        } catch (const std::exception& e) {
          code = fail(1, QStringLiteral("cannot play: %1").arg(e.what()));
        }
        spinUntil([&] { return controller->value().hasPicture(); }, 10000);
        // A known size rebuilds the layout's surface, which starts the output again.
        spinUntil([] { return false; }, parser.value("settle").toInt());
      }
      if (panel) {
        // The pictures come over the loopback.
        auto* poster = item->findChild<QQuickItem*>(QStringLiteral("heroPosterImage"));
        spinUntil([&] { return poster && poster->property("status").toInt() == 1; }, 5000);
      }
      if (live) live->settle(window);
      const int grabbed = grabInto(window, swapped, frames, parser.value("out"));
      if (code == 0) code = grabbed;
      root.reset();
    }
  }
  if (controller) tarvio::support::blockingWait(controller->dispose());
  return code;
}
