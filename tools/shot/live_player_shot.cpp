#include "live_player_shot.h"

#include <optional>
#include <string>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include "frame/backend/iptv_server_base_url_provider.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/router_providers.h"
#include "live/live_player_screen_view_model.h"
#include "live/player_aspect_ratio_button.h"
#include "live/player_options_menu.h"
#include "playback/controllers/controller_steps.h"
#include "playback/controllers/live_player_controller.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "test_panel.h"

namespace tarvio::shot {

namespace {

// Plain credentials: the media server reads them from the address as they stand.
constexpr const char* kUser = MediaPanelSession::kUser;
constexpr const char* kPassword = MediaPanelSession::kPassword;

void spinFor(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

LivePlayerShot::LivePlayerShot(bool hls)
    : m_hls(hls),
      // The guide is placed around the wall clock, so now and next are on air.
      m_session(std::make_unique<test_panel::TestPanel>(test_panel::CatalogueSize{},
                                                        QDateTime::currentSecsSinceEpoch())) {}

LivePlayerShot::~LivePlayerShot() {
  // The guide's requests still on their way end first.
  spinFor(500);
}

bool LivePlayerShot::start(QString* error) {
  m_session.startPanel();
  m_session.startMedia({.panelLiveAsHls = m_hls,
                        .solidColourLive = true,
                        .panelUser = kUser,
                        .panelPassword = kPassword,
                        .panelApiBase = m_session.panel().baseUrl()});
  const std::optional<std::string> media = m_session.server().url("");
  if (!m_session.signIn({frame::iptvServerBaseUrlProvider.overrideWithValue(media)}, error)) {
    return false;
  }
  // The panel's channels as they are listed (the catalogue's own addresses go to the media
  // server here, so they are read from the panel's catalogue).
  std::vector<data::LiveStream> streams;
  for (const auto& c : m_session.panel().catalogue().channels()) {
    data::LiveStream s;
    s.streamId = c.streamId;
    s.num = c.num;
    s.name = c.name;
    s.categoryId = c.categoryId;
    streams.push_back(std::move(s));
  }
  if (streams.empty()) {
    *error = QStringLiteral("the test panel has no channels");
    return false;
  }
  // The guide panel's view: the first channel keeps an archive of three days.
  if (m_view == QLatin1String("archive")) {
    streams.front().tvArchive = true;
    streams.front().tvArchiveDuration = 3;
  }
  m_channels = streams;
  auto router = m_session.container().read(frame::appRouterProvider);
  frame::setPlaybackSession(m_session.container(), streams, 0);
  router->push("/player");
  return true;
}

bool LivePlayerShot::waitForStart(QQuickWindow& window, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  const auto started = [&] {
    return window.activeFocusItem() &&
           window.activeFocusItem()->objectName() == QLatin1String("live_player_keys");
  };
  while (!deadline.hasExpired() && !started()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return started();
}

std::string LivePlayerShot::streamUrl(std::int64_t streamId) const {
  return m_session.server().url("/live/" + std::string(kUser) + "/" + kPassword + "/" +
                                std::to_string(streamId) + ".ts");
}

live::LivePlayerScreenViewModel* LivePlayerShot::screenOf(QQuickWindow& window) {
  // The scene's root is a visual child of the window, not a QObject one: search from it.
  for (QQuickItem* root : window.contentItem()->childItems()) {
    if (auto* screen = root->findChild<live::LivePlayerScreenViewModel*>()) return screen;
  }
  return nullptr;
}

void LivePlayerShot::settle(QQuickWindow& window) {
  // The start has ended once the player's keys have the focus; then the first picture, then a
  // typed number while the overlay still shows.
  waitForStart(window, 20000);
  spinFor(1500);
  const auto press = [&window](int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &up);
    spinFor(150);
  };
  if (m_view == QLatin1String("details")) {
    press(Qt::Key_Return);  // level 1 is up after the start: OK gives level 2
    spinFor(300);
    return;
  }
  if (m_view == QLatin1String("picker")) {
    press(Qt::Key_Return);  // the title strip stays with the details
    // The scene's root is a visual child of the window, not a QObject one: search from it.
    for (QQuickItem* root : window.contentItem()->childItems()) {
      auto* button = root->findChild<live::PlayerAspectRatioButton*>();
      if (!button) continue;
      QMetaObject::invokeMethod(button, "press");
      break;
    }
    spinFor(300);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    spinFor(300);
    return;
  }
  if (m_view == QLatin1String("archive")) {
    press(Qt::Key_Left);
    spinFor(1500);
    return;
  }
  if (m_view.startsWith(QLatin1String("catchup-"))) {
    settleCatchup(window);
    return;
  }
  // The quick channel list with the second row previewed behind it, or its category picker.
  if (m_view == QLatin1String("quick-list") || m_view == QLatin1String("quick-picker")) {
    press(Qt::Key_Right);
    spinFor(1000);
    if (m_view == QLatin1String("quick-list")) {
      press(Qt::Key_Down);
      press(Qt::Key_Return);
    } else {
      press(Qt::Key_Up);
      press(Qt::Key_Return);
    }
    spinFor(1500);
    return;
  }
  if (m_view == QLatin1String("transparency")) {
    if (auto* screen = screenOf(window)) screen->openEpgTransparencyEditor();
    spinFor(150);
    press(Qt::Key_Down);
    press(Qt::Key_Left);
    spinFor(300);
    return;
  }
  // The options panel on its second entry, or the quality sheet of a family of three tiers.
  if (m_view == QLatin1String("options")) {
    press(Qt::Key_Menu);
    press(Qt::Key_Down);
    spinFor(400);
    return;
  }
  if (m_view == QLatin1String("quality")) {
    auto* screen = screenOf(window);
    if (!screen || !screen->controller()) return;
    catalogue::LiveChannelGroupService::GroupPtr group =
        screen->controller()->currentChannelGroup();
    if (!group) {
      auto family = std::make_shared<catalogue::LiveChannelGroup>();
      family->key = "name:canal";
      family->displayName = m_channels.front().name;
      family->representative = m_channels.front();
      const catalogue::LiveQualityTier tiers[] = {catalogue::LiveQualityTier::fhd,
                                                  catalogue::LiveQualityTier::hd,
                                                  catalogue::LiveQualityTier::sd};
      for (std::size_t i = 0; i < 3 && i < m_channels.size(); ++i)
        family->primaryByTier.emplace_back(tiers[i], m_channels[i]);
      group = family;
    }
    playback::runDetached(
        live::PlayerOptionsMenu::showStreamQuality(screen->menuContext(), group, {}));
    spinFor(600);
    return;
  }
  for (const int key : {Qt::Key_1, Qt::Key_2}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key)));
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(key)));
    QCoreApplication::sendEvent(&window, &release);
  }
  spinFor(200);
}

// Catch-up bar and questions: the first channel replays a programme that ended ten minutes ago
// ("catchup-bar", "catchup-stop" with the stop question over it), or one long out of the
// archive, whose start fails ("catchup-error").
void LivePlayerShot::settleCatchup(QQuickWindow& window) {
  live::LivePlayerScreenViewModel* screen = nullptr;
  for (QQuickItem* root : window.contentItem()->childItems()) {
    screen = root->findChild<live::LivePlayerScreenViewModel*>();
    if (screen) break;
  }
  if (!screen || !screen->controller()) return;
  const std::shared_ptr<playback::LivePlayerController> controller = screen->controller();
  const bool failing = m_view == QLatin1String("catchup-error");
  const QDateTime stop = QDateTime::currentDateTime().addSecs(failing ? -10 * 24 * 3600 : -10 * 60);
  data::EpgEntry programme;
  programme.title = "Știrile de la ora 5";
  programme.startTimestamp = stop.toSecsSinceEpoch() - 45 * 60;
  programme.stopTimestamp = stop.toSecsSinceEpoch();
  programme.start = QDateTime::fromSecsSinceEpoch(programme.startTimestamp)
                        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        .toStdString();
  programme.end = stop.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
  data::LiveStream archive = controller->streams().front();
  archive.tvArchive = true;
  archive.tvArchiveDuration = 3;
  playback::runDetached(controller->playCatchup(archive, programme, controller->streams(), 0));
  spinFor(4000);
  if (m_view == QLatin1String("catchup-stop")) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &up);
  }
  spinFor(500);
}

}  // namespace tarvio::shot
