#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/catalogue/live_rules_fixture.h"
#include "frame/catalogue/live_providers.h"
#include "frame/playback/playback_handoff_providers.h"
#include "live/live_tv_screen_view_model.h"
#include "live_screen_session.h"
#include "media/media_library.h"
#include "media/media_server.h"
#include "playback/controllers/channel_preview_controller.h"
#include "playback/global_playback_gate.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "support/quick/solid_colour_pixels.h"
#include "test_pictures.h"

namespace tarvio::live {
namespace {

using test_panel::MediaLibrary;
using test_panel::MediaServer;

constexpr int kWaitMs = 15000;

bool near(QColor a, QColor b, int tolerance = 40) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor colourOf(std::int64_t streamId) { return tarvio::test::solidColourOf(streamId); }

// The live TV screen on real libmpv players: the panel's stream addresses lead to the media
// server's solid-colour channels, one colour per stream id.
class LiveTvScreenPixels : public catalogue::test::LiveRulesTest {
 protected:
  static void SetUpTestSuite() { tarvio::test::SolidColourPixels::setUpSuite(); }
  static void TearDownTestSuite() { tarvio::test::SolidColourPixels::tearDownSuite(); }

  // Before SetUp: the session's options.
  virtual void adjust(test::LiveScreenSession::Options&) {}

  void SetUp() override {
    LiveRulesTest::SetUp();
    ASSERT_TRUE(tarvio::test::SolidColourPixels::setUpTest());
    media = std::make_unique<MediaServer>(
        tarvio::test::SolidColourPixels::media(),
        test_panel::MediaServerOptions{
            .solidColourLive = true, .panelUser = "media", .panelPassword = "plain"});
    test::LiveScreenSession::Options options;
    options.channelPreview = true;
    options.rememberedCategory = "1";
    options.rememberedChannel = 1001;
    options.preparePanel = [this](test_panel::TestPanel& panel) {
      panel.addRoute("GET", R"(/live/.*)",
                     [this](const httplib::Request& req, httplib::Response& res) {
                       // The channel's own address on the media server, under its plain account.
                       const std::string file = req.path.substr(req.path.rfind('/') + 1);
                       res.set_redirect(media->url("/live/media/plain/" + file));
                     });
    };
    adjust(options);
    session = std::make_unique<test::LiveScreenSession>(options);
    ASSERT_TRUE(session->ready());
  }
  void TearDown() override {
    std::weak_ptr<playback::ChannelPreviewController> preview;
    if (state) preview = state->previewController();
    scene.reset();
    // The preview's last timed steps (its deferred sound) end from the event loop.
    tarvio::test::waitUntil([&] { return preview.expired(); }, 8000);
    tarvio::test::SolidColourPixels::stopPlayers(playback::GlobalPlaybackGate::instance(), 0);
    session.reset();
    media.reset();
    LiveRulesTest::TearDown();
  }

  void show() {
    scene = std::make_unique<tarvio::test::QmlScene>(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Live\n"
        "FocusScope { id: root; focus: true; property ServiceScope services\n"
        "  LiveTvScreen { objectName: \"screen\"; services: root.services; anchors.fill: parent;"
        " focus: true } }",
        1280, 720, session->scene());
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    scene->root()->forceActiveFocus();
    state = scene->root()
                ->findChild<QQuickItem*>("screen")
                ->property("screenState")
                .value<LiveTvScreenViewModel*>();
    ASSERT_TRUE(state);
    pane = scene->root()->findChild<QQuickItem*>("previewVideoArea");
    ASSERT_TRUE(pane);
  }
  // The colour in the middle of the preview's picture.
  QColor paneColour() const {
    const QImage image = scene->window().grabWindow();
    const QPointF centre = pane->mapToScene(QPointF(pane->width() / 2, pane->height() / 2));
    return image.pixelColor(centre.toPoint());
  }
  bool paneShows(QColor colour, int ms = kWaitMs) {
    return tarvio::test::waitUntil([&] { return near(paneColour(), colour); }, ms);
  }
  int streamRequests(std::int64_t id) const {
    const std::string tail = "/" + std::to_string(id) + ".ts";
    int n = 0;
    for (const auto& r : media->requests()) n += r.path.ends_with(tail);
    return n;
  }
  void key(int k) {
    tarvio::test::pressKey(scene->window(), k);
    tarvio::test::waitUntil([] { return false; }, 60);
  }
  const frame::LiveStreamsState& streams() const {
    return session->container().notifier(frame::liveStreamsProvider).state();
  }

  std::unique_ptr<MediaServer> media;
  std::unique_ptr<test::LiveScreenSession> session;
  std::unique_ptr<tarvio::test::QmlScene> scene;
  LiveTvScreenViewModel* state = nullptr;
  QQuickItem* pane = nullptr;
};

TEST_F(LiveTvScreenPixels, TheFocusedChannelFillsThePaneAndOkOkHandsItsPlayerOver) {
  show();
  ASSERT_TRUE(tarvio::test::waitUntil(
      [&] {
        return streams().selectedCategoryId == "1" && state->panel()->listFocusNode()->hasFocus();
      },
      kWaitMs));
  // Nothing previews before a move: the pane is not the channel's colour.
  const auto list = streams().filtered;
  ASSERT_GE(list.size(), 4u);
  EXPECT_FALSE(near(paneColour(), colourOf(list[0].streamId)));
  key(Qt::Key_Down);
  const QColor second = colourOf(list[1].streamId);
  ASSERT_TRUE(paneShows(second)) << paneColour().name().toStdString();
  key(Qt::Key_Down);
  const QColor third = colourOf(list[2].streamId);
  ASSERT_TRUE(paneShows(third)) << paneColour().name().toStdString();
  // A move hides the old picture at once, before the next channel's preview starts.
  ASSERT_FALSE(near(colourOf(list[3].streamId), third));
  key(Qt::Key_Down);
  EXPECT_EQ(state->previewChannelId(), static_cast<double>(list[3].streamId));
  EXPECT_FALSE(near(paneColour(), third)) << paneColour().name().toStdString();
  key(Qt::Key_Up);
  ASSERT_TRUE(paneShows(third)) << paneColour().name().toStdString();
  // OK pins it, OK again opens the player with the running one: no new stream request.
  key(Qt::Key_Return);
  tarvio::test::waitUntil([] { return false; }, 500);
  const int before = streamRequests(list[2].streamId);
  key(Qt::Key_Return);
  ASSERT_TRUE(
      tarvio::test::waitUntil([&] { return session->router().location() == "/player"; }, kWaitMs));
  const auto handoff = session->container().read(frame::livePreviewHandoffProvider);
  ASSERT_TRUE(handoff);
  EXPECT_EQ(handoff->stream.streamId, list[2].streamId);
  EXPECT_FALSE(handoff->controller->isDisposed());
  EXPECT_EQ(streamRequests(list[2].streamId), before);
  // The adopter of a real player stops it.
  support::blockingWait(handoff->controller->dispose());
  session->container().notifier(frame::livePreviewHandoffProvider).set(std::nullopt);
}

TEST_F(LiveTvScreenPixels, TheRowsAreDrawnAndAnIdlePaneIsNoChannel) {
  show();
  ASSERT_TRUE(tarvio::test::waitUntil([&] { return !streams().filtered.empty(); }, kWaitMs));
  tarvio::test::waitUntil([] { return false; }, 1500);
  // The current row's amber tint and its name's light text are on screen.
  auto* list = scene->root()->findChild<QQuickItem*>("channelList");
  ASSERT_TRUE(list);
  const QImage image = scene->window().grabWindow();
  const QRectF rows = list->mapRectToScene(QRectF(0, 0, list->width(), 78));
  int amber = 0;
  int light = 0;
  for (int y = int(rows.top()); y < int(rows.bottom()); ++y) {
    for (int x = int(rows.left()); x < int(rows.right()); ++x) {
      const QColor c = image.pixelColor(x, y);
      amber += c.red() > 40 && c.red() > c.blue() + 20 && c.green() > c.blue();
      light += c.lightness() > 200;
    }
  }
  EXPECT_GT(amber, int(rows.width() * 40)) << "no current-row tint";
  EXPECT_GT(light, 40) << "no row text";
  // No move, no preview: no channel colour anywhere in the pane.
  for (const auto& stream : streams().filtered) {
    EXPECT_FALSE(near(paneColour(), colourOf(stream.streamId))) << stream.streamId;
  }
}

// The panel's "Adult XXX" channels under parental control (PIN mode, no unlock).
class LiveTvScreenLockedPixels : public LiveTvScreenPixels {
 protected:
  void adjust(test::LiveScreenSession::Options& options) override {
    options.size.adultChannels = 2;
    options.parentalControl = true;
  }
};

TEST_F(LiveTvScreenLockedPixels, FocusingALockedChannelNeverShowsItsPicture) {
  show();
  ASSERT_TRUE(tarvio::test::waitUntil([&] { return !streams().filtered.empty(); }, kWaitMs));
  // "All Channels" lists the adult ones last and asks no gate.
  const auto& categories = session->container().notifier(frame::liveCategoriesProvider).state();
  const auto all = std::find_if(categories.categories.begin(), categories.categories.end(),
                                [](const auto& c) { return c.categoryId == "__all_channels__"; });
  ASSERT_NE(all, categories.categories.end());
  const data::LiveCategory allChannels = *all;
  auto selecting = std::make_shared<bool>(false);
  auto run = [](LiveTvScreenViewModel* s, data::LiveCategory category,
                std::shared_ptr<bool> done) -> QCoro::Task<void> {
    co_await s->selectCategory(std::move(category), false);
    *done = true;
  };
  auto task = run(state, allChannels, selecting);
  ASSERT_TRUE(tarvio::test::waitUntil([&] { return *selecting; }, kWaitMs));
  ASSERT_TRUE(tarvio::test::waitUntil(
      [&] {
        const auto& s = streams();
        return s.selectedCategoryId == "__all_channels__" && !s.isLoading &&
               std::any_of(s.filtered.begin(), s.filtered.end(),
                           [](const auto& c) { return c.isAdult; });
      },
      kWaitMs))
      << streams().filtered.size() << " channels";
  const auto list = streams().filtered;
  ASSERT_GE(list.size(), 3u);
  const auto adultAt =
      std::find_if(list.begin(), list.end(), [](const auto& s) { return s.isAdult; });
  ASSERT_NE(adultAt, list.end()) << "no adult channel in All Channels of " << list.size()
                                 << " from " << categories.categories.size() << " categories";
  const int locked = static_cast<int>(adultAt - list.begin());
  const auto& adult = *adultAt;
  ASSERT_TRUE(state->isLocked(adult));
  // An open channel whose colour differs from the locked one's.
  const auto openAt = std::find_if(list.begin(), list.end(), [&](const auto& s) {
    return !s.isAdult && !near(colourOf(s.streamId), colourOf(adult.streamId), 0);
  });
  ASSERT_NE(openAt, list.end());
  const int open = static_cast<int>(openAt - list.begin());
  ASSERT_FALSE(state->isLocked(*openAt));
  state->channelIndexFocused(open);
  const QColor openColour = colourOf(list[static_cast<std::size_t>(open)].streamId);
  ASSERT_TRUE(paneShows(openColour)) << paneColour().name().toStdString();
  // Onto the locked one: the open channel's picture goes, the locked one's never comes.
  state->channelIndexFocused(locked);
  const QColor lockedColour = colourOf(adult.streamId);
  bool lockedShown = false;
  const bool openGone = tarvio::test::waitUntil(
      [&] {
        const QColor now = paneColour();
        lockedShown = lockedShown || near(now, lockedColour);
        return !near(now, openColour);
      },
      kWaitMs);
  tarvio::test::waitUntil(
      [&] {
        lockedShown = lockedShown || near(paneColour(), lockedColour);
        return false;
      },
      3000);
  EXPECT_TRUE(openGone) << "the open channel went on playing under the locked one's name";
  EXPECT_FALSE(lockedShown) << "the locked channel's picture reached the pane";
  EXPECT_EQ(streamRequests(adult.streamId), 0);
}

// The panel names a pattern picture per channel as its logo.
class LiveTvScreenLogoPixels : public LiveTvScreenPixels {
 protected:
  void adjust(test::LiveScreenSession::Options& options) override {
    options.preparePanel = [routes = options.preparePanel](test_panel::TestPanel& panel) {
      routes(panel);
      panel.servePictureAddresses();
    };
  }
};

void collectLogos(QQuickItem* item, std::vector<QQuickItem*>& out) {
  if (!item || !item->isVisible()) return;
  if (QString::fromLatin1(item->metaObject()->className()).startsWith("ChannelLogo")) {
    out.push_back(item);
    return;
  }
  for (QQuickItem* child : item->childItems()) collectLogos(child, out);
}

TEST_F(LiveTvScreenLogoPixels, EachRowShowsItsChannelsLogo) {
  show();
  ASSERT_TRUE(tarvio::test::waitUntil([&] { return !streams().filtered.empty(); }, kWaitMs));
  auto* list = scene->root()->findChild<QQuickItem*>("channelList");
  ASSERT_TRUE(list);
  // Each drawn logo is its own channel's colour (above the band across the middle).
  int shown = 0;
  int checked = 0;
  tarvio::test::waitUntil(
      [&] {
        std::vector<QQuickItem*> logos;
        collectLogos(list, logos);
        const QImage image = scene->window().grabWindow();
        shown = 0;
        checked = 0;
        for (QQuickItem* logo : logos) {
          const QString url = logo->property("url").toString();
          if (!url.contains("/pictures/pattern/")) continue;
          const QPointF at = logo->mapToScene(QPointF(logo->width() / 2, logo->height() * 0.2));
          if (!QRectF(image.rect()).contains(at)) continue;
          const int id = url.section('/', -1).section('.', 0, 0).toInt();
          const QColor expected = QColor::fromRgb(test_panel::TestPictures::patternColor(id));
          ++checked;
          shown += near(image.pixelColor(at.toPoint()), expected);
        }
        return checked >= 3 && shown == checked;
      },
      kWaitMs);
  EXPECT_GE(checked, 3) << "no logo addresses on the rows";
  EXPECT_EQ(shown, checked) << "logos not drawn in their channel's colour";
}

// The panel's first category named with a right-to-left override, line breaks, a tab and a long
// tail; the second category is the current one, so the first and the third rail rows are drawn
// alike.
class LiveTvScreenOddNamePixels : public LiveTvScreenPixels {
 protected:
  void adjust(test::LiveScreenSession::Options& options) override {
    options.size.oddNames = true;
    options.rememberedCategory = "2";
    options.rememberedChannel = 1000 + 12 + 4;
  }
};

TEST_F(LiveTvScreenOddNamePixels, ANameThatWouldBreakItsRowDrawsAsItsNeighbourDoes) {
  show();
  const auto railTitle = [&](const QString& part) -> QQuickItem* {
    for (auto* item : tarvio::test::drawnItems(scene->root())) {
      if (!item->property("hasIcon").isValid()) continue;
      const auto titles = tarvio::test::drawnTextsHolding(item, part);
      if (!titles.empty()) return titles.front();
    }
    return nullptr;
  };
  ASSERT_TRUE(tarvio::test::waitUntil(
      [&] {
        return streams().selectedCategoryId == "2" && railTitle("Live 1") && railTitle("Live 3");
      },
      kWaitMs));
  tarvio::test::waitUntil([] { return false; }, 1500);
  // The first line of both titles from its start: "Live 1 …" and "Live 3" begin alike. A title
  // turned round, or broken where the panel put its line break, draws something else there.
  auto* oddTitle = railTitle("Live 1");
  auto* plainTitle = railTitle("Live 3");
  EXPECT_LE(oddTitle->property("lineCount").toInt(), 2);
  ASSERT_EQ(plainTitle->property("lineCount").toInt(), 1);
  // The plain title's one line, and as much of the odd title from its top.
  const int lineHeight = int(plainTitle->height());
  ASSERT_GT(lineHeight, 8);
  const auto firstLine = [&](QQuickItem* title) {
    const QPointF at = title->mapToScene(QPointF(0, 0));
    return QRect(int(at.x()), int(at.y()), 26, lineHeight);
  };
  const QRect odd = firstLine(oddTitle);
  const QRect plain = firstLine(plainTitle);
  const QImage image = scene->window().grabWindow();
  int light = 0;
  int different = 0;
  for (int y = 0; y < odd.height(); ++y) {
    for (int x = 0; x < odd.width(); ++x) {
      const QColor a = image.pixelColor(odd.x() + x, odd.y() + y);
      const QColor b = image.pixelColor(plain.x() + x, plain.y() + y);
      light += b.lightness() > 120;
      different += !near(a, b);
    }
  }
  EXPECT_GT(light, 20) << "no title drawn on the plain row";
  EXPECT_LT(different, odd.width() * odd.height() / 50)
      << different << " of " << odd.width() * odd.height() << " pixels differ";
}

}  // namespace
}  // namespace tarvio::live
