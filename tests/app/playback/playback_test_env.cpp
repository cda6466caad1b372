#include "playback_test_env.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "playback/mpv_options.h"
#include "playback/mpv_player.h"
#include "playback/playback_connection_registry.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::playback::testing {

namespace {

struct Media {
  QTemporaryDir dir;
  test_panel::MediaLibrary library{dir.path().toStdString()};
  std::unique_ptr<test_panel::MediaServer> server;
};

std::unique_ptr<Media>& media() {
  static std::unique_ptr<Media> instance;
  return instance;
}

Media& ensureMedia() {
  if (!media()) media() = std::make_unique<Media>();
  return *media();
}

// Silent players for every test; the media goes when the process ends its tests.
class PlaybackEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { setMpvOptionOverrides({{"ao", "null"}}); }
  void TearDown() override {
    support::blockingWait(PlaybackConnectionRegistry::releaseAll());
    media().reset();
  }
};

[[maybe_unused]] const auto* kEnvironment =
    ::testing::AddGlobalTestEnvironment(new PlaybackEnvironment);

struct Capture {
  std::string category;
  std::vector<QString> lines;
  QtMessageHandler previous = nullptr;
};

Capture& capture() {
  static Capture c;
  return c;
}

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (context.category && capture().category == context.category) capture().lines.push_back(text);
  if (capture().previous) capture().previous(type, context, text);
}

}  // namespace

LogCapture::LogCapture(const char* category) {
  capture().category = category;
  capture().lines.clear();
  capture().previous = qInstallMessageHandler(&captureMessage);
}

LogCapture::~LogCapture() {
  qInstallMessageHandler(capture().previous);
  capture().category.clear();
}

std::vector<QString> LogCapture::lines() const { return capture().lines; }

test_panel::MediaServer& mediaServer(std::initializer_list<test_panel::MediaAsset> assets) {
  Media& m = ensureMedia();
  m.library.ensure(assets);
  if (!m.server) m.server = std::make_unique<test_panel::MediaServer>(m.library);
  return *m.server;
}

const test_panel::MediaLibrary& mediaLibrary() { return ensureMedia().library; }

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() >= timeout.count()) return false;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

void spin(std::chrono::milliseconds duration) {
  QEventLoop loop;
  QTimer::singleShot(duration, &loop, &QEventLoop::quit);
  loop.exec();
}

std::shared_ptr<AppVideoController> openNetwork(const std::string& url, bool desktopLive,
                                                HttpHeaders headers) {
  NetworkUrlOptions options;
  options.desktopLivePlayback = desktopLive;
  return support::blockingWait(
      AppVideoController::networkUrl(false, std::move(headers), qurl(url), options));
}

void startWithVideo(const std::shared_ptr<AppVideoController>& controller) {
  support::blockingWait(controller->initialize());
  support::blockingWait(controller->mpvPlayer()->enableVideo());
  support::blockingWait(controller->play());
}

}  // namespace tarvio::playback::testing
