/*
 * Signs in to a local test panel, shows the hero scene in a window, waits for its live preview to
 * play and then lets the caller grab the picture. The panel answers the sign-in while the media
 * server supplies the streams, joined by provider overrides in one container. Both waits for the
 * picture are limited, and running out of time is reported on stderr without stopping the grab.
 * The scene is taken down before the global playback objects are stopped.
 */
#include "cosmic_hero_shot.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <QElapsedTimer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "cosmic_scene.h"
#include "data/local/database_helper.h"
#include "frame/backend/iptv_server_base_url_provider.h"
#include "frame/catalogue/live_providers.h"
#include "frame/common/service_providers.h"
#include "frame/session/auth_providers.h"
#include "home/cosmic_home_hero.h"
#include "playback/controllers/channel_preview_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/playback_connection_registry.h"
#include "shot_window.h"
#include "spin_until.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/state/provider_container.h"
#include "test_panel.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"
#include "ui/images/picture_loader.h"

namespace tarvio::shot {

namespace {

// Plain credentials: the media server reads them from the address as they stand.
constexpr const char* kUser = "shot";
constexpr const char* kPassword = "shotpass";

int fail(const QString& message) {
  std::fprintf(stderr, "shot: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int cosmicHeroShot(int width, int height, const std::function<int(QQuickWindow&, int&)>& grab) {
  QTemporaryDir dir;
  test_panel::TestPanel panel;
  // The same name and password go to the panel account, the media server and the sign-in below, so
  // they have to agree in all three.
  panel.addAccount({.username = kUser, .password = kPassword});
  panel.start();
  test_panel::MediaLibrary media(dir.filePath("media").toStdString());
  media.ensureSolidColours();
  test_panel::MediaServer server(
      media, test_panel::MediaServerOptions{
                 .solidColourLive = true, .panelUser = kUser, .panelPassword = kPassword});
  const std::optional<std::string> mediaUrl = server.url("");
  // The database lives in the temporary folder and the secrets in memory, so a run leaves the
  // user's own data alone. The base address override points at the media server, although the
  // sign-in uses the panel's address.
  support::state::ProviderContainer container(std::vector<support::state::ProviderOverride>{
      frame::databaseHelperProvider.overrideWithValue(
          std::make_shared<data::DatabaseHelper>(dir.path())),
      frame::secureStoreProvider.overrideWithValue(
          std::make_shared<support::secure_store::InMemorySecureStore>()),
      frame::iptvServerBaseUrlProvider.overrideWithValue(mediaUrl),
  });
  const frame::LoginCredentials credentials{panel.baseUrl(), kUser, kPassword, std::nullopt, {}};
  // The second wait starts only after a successful sign-in: the live repository may appear a
  // little later, and has five seconds to do so.
  if (!support::blockingWait(
          container.notifier(frame::authProvider).loginFromResolvedCredentials(credentials)) ||
      !spinUntil([&] { return container.read(frame::liveRepositoryProvider) != nullptr; }, 5000)) {
    return fail(QStringLiteral("cannot sign in to the test panel"));
  }

  int code = 0;
  {
    home::CosmicHomeHero hero(home::CosmicHomeHero::Environment{&container, {}});
    QVariantMap initial;
    // The scene's properties hold pointers into these models, so lanes must outlive the root item;
    // it is declared before it for that reason.
    const auto lanes = makeCosmicScene(panel, initial);
    initial.remove(QStringLiteral("movies"));
    // Replaces the fixed hero model that makeCosmicScene put under the same key with the real
    // hero, which can play a channel.
    initial.insert(QStringLiteral("hero"), QVariant::fromValue(&hero));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    ui::PictureLoader::installOn(engine, ui::PictureLoader::programLoader());
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/tools/shot/CosmicHeroScene.qml")));
    std::unique_ptr<QObject> root(
        component.isReady() ? component.createWithInitialProperties(initial) : nullptr);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
      code = fail("cannot show the scene: " + component.errorString().trimmed());
    } else {
      ShotWindow shown(*item, width, height);
      QQuickWindow& window = shown.window();
      // All conditions must hold together: the hero is in live preview, a controller exists and it
      // has a picture. The limit is 20 seconds.
      const bool playing = spinUntil(
          [&] {
            const auto& preview = hero.preview();
            return hero.mode() == home::CosmicHeroMode::livePreview && preview &&
                   preview->controller() && preview->controller()->value().hasPicture();
          },
          20000);
      std::fprintf(stderr, "shot: the hero's channel %s\n", playing ? "plays" : "does not play");
      // The surface switches to the new picture once it has held a frame for a moment and may
      // blink once meanwhile: the grab waits until the picture has stayed for two seconds.
      auto* stage = item->findChild<QQuickItem*>(QStringLiteral("cosmicHeroStage"));
      // Samples the pixel at the middle of the stage; a lightness above 60 of 255 counts as a
      // picture, anything darker as none.
      const auto lit = [&] {
        const QImage image = window.grabWindow();
        const QPointF centre = stage->mapToScene(QPointF(stage->width() / 2, stage->height() / 2));
        return image.pixelColor(centre.toPoint()).lightness() > 60;
      };
      QElapsedTimer steady;
      steady.start();
      // Each dark sample restarts the timer, so a picture that blinks at 1.5 seconds has to stay
      // for two full seconds again. The stage test comes first because lit() uses the pointer.
      const bool held = stage && spinUntil(
                                     [&] {
                                       if (!lit()) steady.restart();
                                       return steady.elapsed() >= 2000;
                                     },
                                     25000);
      std::fprintf(stderr, "shot: its picture is %s\n", held ? "shown" : "not shown");
      code = grab(window, shown.swapped());
      // The scene goes while the window, the engine and the hero it refers to still exist.
      root.reset();
    }
    hero.dispose();
  }
  support::blockingWait(playback::GlobalPlaybackGate::instance().stopAll());
  support::blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
  // The condition is never true, so this spins for the full half second and gives work left over
  // from the stop time to finish.
  spinUntil([] { return false; }, 500);
  return code;
}

}  // namespace tarvio::shot
