#include <gtest/gtest.h>

#include "app/panel/panel_test_util.h"
#include "data/errors/user_agent_rejected_exception.h"
#include "support/coro/blocking_wait.h"
#include "support/http/http_error.h"

using namespace tarvio;
using namespace tarvio::panel;
using data::UserAgentMode;
using support::blockingWait;

namespace {

class UserAgentServiceTest : public ::testing::Test, public test::PanelFixture {};

TEST_F(UserAgentServiceTest, HeaderTextPerMode) {
  const std::string automatic = UserAgentService::tarvioPlayerUserAgent();
  EXPECT_TRUE(automatic.starts_with("TARVIOPlayer/")) << automatic;
  struct Case {
    const char* name;
    UserAgentMode mode;
    std::optional<std::string> custom;
    std::string header;
  };
  const Case cases[] = {
      {"auto", UserAgentMode::automatic, std::nullopt, automatic},
      {"tivimate", UserAgentMode::tivimate, "ignored", "TiviMate/5.1.0 (Android TV)"},
      {"exoplayer", UserAgentMode::exoPlayer, std::nullopt, "ExoPlayer"},
      {"vlc", UserAgentMode::vlc, std::nullopt, "VLC/3.0.20 LibVLC/3.0.20"},
      {"custom trimmed", UserAgentMode::custom, "  MyBox/2.0  ", "MyBox/2.0"},
      {"custom blank", UserAgentMode::custom, "   ", automatic},
      {"custom none", UserAgentMode::custom, std::nullopt, automatic},
      {"custom with a line break", UserAgentMode::custom, "a\r\nX-Evil: 1", automatic},
      {"custom not ASCII", UserAgentMode::custom, "Agent/ü", automatic},
      {"custom of 257 characters", UserAgentMode::custom, std::string(257, 'a'), automatic},
      {"custom of 256 characters", UserAgentMode::custom, std::string(256, 'a'),
       std::string(256, 'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    userAgent.applySettings(c.custom, c.mode);
    EXPECT_EQ(userAgent.resolve(), c.header);
  }
}

TEST_F(UserAgentServiceTest, BlanksAreStoredAsGivenButNotUsed) {
  EXPECT_EQ(blockingWait(userAgent.save("  ", UserAgentMode::custom)), std::nullopt);
  EXPECT_EQ(userAgent.customValue(), std::nullopt);
  EXPECT_EQ(blockingWait(settings.getUserAgentSettings()).customValue, "  ");

  UserAgentService restarted(&settings);
  blockingWait(restarted.load());
  EXPECT_EQ(restarted.mode(), UserAgentMode::custom);
  EXPECT_EQ(restarted.resolve(), UserAgentService::tarvioPlayerUserAgent());
}

TEST_F(UserAgentServiceTest, ARefusedCustomValueFallsBackToAutoOnSaveAndOnLoad) {
  const auto message = blockingWait(userAgent.save("Evil\r\nX-Injected: 1", UserAgentMode::custom));
  ASSERT_TRUE(message);
  EXPECT_EQ(*message, UserAgentService::kCustomRefused);
  EXPECT_EQ(userAgent.mode(), UserAgentMode::automatic);
  EXPECT_EQ(blockingWait(settings.getUserAgentSettings()).mode, UserAgentMode::automatic);

  // A row written elsewhere (a backup, another device) is checked on load as well.
  blockingWait(settings.saveUserAgentSettings(std::string(300, 'x'), UserAgentMode::custom));
  UserAgentService restarted(&settings);
  blockingWait(restarted.load());
  EXPECT_EQ(restarted.mode(), UserAgentMode::automatic);
  EXPECT_EQ(restarted.fallbackMessage(), UserAgentService::kCustomRefused);
  EXPECT_EQ(restarted.resolve(), UserAgentService::tarvioPlayerUserAgent());
}

TEST_F(UserAgentServiceTest, ClientsSendTheModeCurrentAtEachRequest) {
  HttpClientFactory factory(userAgent, test::quickProfiles());
  auto api = factory.createForApi();
  auto request =
      support::http::HttpRequest::get(QUrl(QString::fromStdString(url("/player_api.php"))));
  request.headers.set("User-Agent", "request-own/1.0");
  blockingWait(api->send(request));
  userAgent.applySettings(std::nullopt, UserAgentMode::tivimate);  // after the client was made
  blockingWait(api->send(request));

  const auto seen = panel.requests("/player_api.php");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header("User-Agent"), UserAgentService::tarvioPlayerUserAgent());
  EXPECT_EQ(seen[1].header("User-Agent"), "TiviMate/5.1.0 (Android TV)");
  EXPECT_EQ(seen[1].header("Accept"), "application/json");
}

TEST_F(UserAgentServiceTest, A461BecomesARejectionAndOtherStatusesPassUnchanged) {
  HttpClientFactory factory(userAgent, test::quickProfiles());
  auto resolverClient = factory.createForPlaybackResolver();
  panel.setFault("/refused", test_panel::PanelFault::withStatus(461));
  panel.setFault("/forbidden", test_panel::PanelFault::withStatus(403));
  const auto fail = [&](const std::string& path) {
    try {
      blockingWait(resolverClient->get(QUrl(QString::fromStdString(url(path)))));
    } catch (const support::http::HttpError& e) {
      return e;
    }
    throw std::runtime_error("no failure");
  };
  const auto rejected = fail("/refused");
  EXPECT_EQ(rejected.kind(), support::http::HttpErrorKind::badResponse);
  EXPECT_EQ(rejected.statusCode(), 461);
  EXPECT_TRUE(rejected.innerIs<data::UserAgentRejectedException>());
  EXPECT_EQ(rejected.message(), "Serverul a respins User-Agent-ul aplicației.");
  const auto forbidden = fail("/forbidden");
  EXPECT_EQ(forbidden.statusCode(), 403);
  EXPECT_FALSE(forbidden.inner());
  EXPECT_TRUE(forbidden.message().isEmpty());
}

}  // namespace
