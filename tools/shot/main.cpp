// shot: shows a QML file or a built-in scene in a window and saves a PNG after the first frames.
//
//   shot [--scene test|video|controls|audio-tracks] [--video FILE] [--mode MODE]
//        [--control NAME] [--settle MS] [--size WxH] [--frames N] --out PNG
//   shot FILE.qml|qrc:/… --out PNG [--size WxH] [--frames N]
//
// Works offscreen (QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software; no video pixels) and
// in an X server (xvfb-run -a, QT_QPA_PLATFORM=xcb; OpenGL, video drawn). Prints one line:
// "wrote PNG WxH centre #rrggbb". Exit 0 ok, 2 bad input, 1 other failure.
#include <clocale>
#include <cstdio>
#include <memory>

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QThread>

#include "playback/app_video_controller.h"
#include "playback/mpv_options.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "support/coro/blocking_wait.h"

namespace {

using tarvio::playback::AppVideoController;

void spinUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
}

int fail(int code, const QString& message) {
  std::fprintf(stderr, "shot: %s\n", qPrintable(message));
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any window, as in the program (QT_QUICK_BACKEND=software still wins offscreen).
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QGuiApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QGuiApplication::setApplicationName("shot");

  QCommandLineParser parser;
  parser.addPositionalArgument("qml", "QML file or qrc: URL to show (instead of --scene)");
  parser.addOption(
      {"scene", "built-in scene: test (default), video, controls or audio-tracks", "name", "test"});
  parser.addOption(
      {"control", "controls scene: the shared control to show", "name", "primaryButton"});
  parser.addOption({"video", "local media file the video scene plays", "file"});
  parser.addOption({"mode", "aspect-ratio mode of the video scene", "mode", "auto"});
  parser.addOption({"size", "window size", "WxH", "1280x720"});
  parser.addOption({"frames", "frames to draw before the grab", "n", "5"});
  parser.addOption(
      {"settle", "video scene: ms to wait once the picture size is known", "ms", "1000"});
  parser.addOption({"out", "PNG to write", "file"});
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
  const QString scene = parser.value("scene");
  if (scene != QLatin1String("test") && scene != QLatin1String("video") &&
      scene != QLatin1String("controls") && scene != QLatin1String("audio-tracks")) {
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
  }

  // A review tool plays silently.
  tarvio::playback::setMpvOptionOverrides({{"ao", "null"}});
  std::shared_ptr<AppVideoController> controller;
  std::unique_ptr<tarvio::playback::AppVideoSurfaceSource> source;
  QVariantMap initial;
  if (scene == QLatin1String("controls")) initial.insert("control", parser.value("control"));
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
    QQmlComponent component(&engine, url);
    std::unique_ptr<QObject> root(
        component.isReady() ? component.createWithInitialProperties(initial) : nullptr);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
      code = fail(2, "cannot show " + url.toString() + ": " + component.errorString().trimmed());
    } else {
      QQuickWindow window;
      window.setColor(Qt::black);
      window.resize(width, height);
      item->setParentItem(window.contentItem());
      item->setSize(QSizeF(width, height));
      window.show();
      int swapped = 0;
      QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&swapped] { ++swapped; });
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
      const int target = swapped + frames;
      spinUntil(
          [&] {
            window.update();
            return swapped >= target;
          },
          10000);
      const QImage image = window.grabWindow();
      if (image.isNull() || !image.save(parser.value("out"), "PNG")) {
        code = fail(1, "cannot write " + parser.value("out"));
      } else {
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        std::printf("wrote %s %dx%d centre %s\n", qPrintable(parser.value("out")), image.width(),
                    image.height(), qPrintable(centre.name()));
        std::fflush(stdout);
      }
      root.reset();
    }
  }
  if (controller) tarvio::support::blockingWait(controller->dispose());
  return code;
}
