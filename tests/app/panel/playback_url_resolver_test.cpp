#include "panel/playback_url_resolver.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QUrl>

#include "app/panel/panel_test_util.h"
#include "data/errors/user_agent_rejected_exception.h"
#include "data/records/playback_urls.h"
#include "support/coro/blocking_wait.h"
#include "support/http/http_error.h"
#include "support/http/url_format_error.h"

using namespace tarvio;
using namespace tarvio::panel;
using namespace std::chrono_literals;
using support::blockingWait;
using support::http::HttpError;
using support::http::HttpErrorKind;
using test_panel::PanelFault;
using test_panel::RedirectForm;

namespace {

class PlaybackUrlResolverTest : public ::testing::Test, public test::PanelFixture {
 protected:
  HttpError failure(const std::string& address) {
    try {
      blockingWait(resolver.resolveDetailed(address));
    } catch (const HttpError& e) {
      return e;
    }
    ADD_FAILURE() << "the resolve did not fail";
    return HttpError(HttpErrorKind::unknown, {});
  }

  PlaybackUrlResolver resolver{&userAgent, test::quickProfiles(), 1s};
};

TEST_F(PlaybackUrlResolverTest, AnAddressThatAnswersAtOnceIsOneHop) {
  userAgent.applySettings(std::nullopt, data::UserAgentMode::vlc);
  const std::string movie = url(streamPath("movie", "20001.mkv"));
  const auto result = blockingWait(resolver.resolveDetailed(movie));
  ASSERT_EQ(result.hops.size(), 1u);
  EXPECT_EQ(result.hops[0].status, 206);
  EXPECT_EQ(result.redirectCount(), 0);
  EXPECT_EQ(result.finalUrl, movie);
  const auto seen = panel.requests().back();
  EXPECT_EQ(seen.header("Range"), "bytes=0-0");
  EXPECT_EQ(seen.header("User-Agent"), "VLC/3.0.20 LibVLC/3.0.20");
}

TEST_F(PlaybackUrlResolverTest, EveryStreamAddressFormOfTheAccountAnswers) {
  const data::PlaybackUrls urls(url() + "/", test::kUser, test::kPassword);
  for (const std::string& address :
       {urls.liveTs(1001), urls.liveHls(1002), urls.vod(20001, "mkv"),
        urls.seriesEpisode(40001, "mkv"), urls.catchup(1001, "2024-03-01:20-30", 30)}) {
    SCOPED_TRACE(address.substr(address.size() - 12));
    const auto result = blockingWait(resolver.resolveDetailed(address));
    ASSERT_EQ(result.hops.size(), 1u);
    EXPECT_LT(result.hops[0].status, 300);
  }
  const data::PlaybackUrls wrong(url(), test::kUser, "not-the-password");
  EXPECT_EQ(failure(wrong.vod(20001, "mkv")).statusCode(), 403);
}

TEST_F(PlaybackUrlResolverTest, CredentialsWithAnyCharacterReachThePanelInEveryForm) {
  // Each character in a user name and a password: every address form is one a network player
  // opens (a strict address) and the panel decodes it to the account's own texts.
  const char* const characters[] = {"\"", "<", ">", "\\", "^", "`", "{", "|", "}", "'", "[",
                                    "]",  " ", "ü", "&",  "=", "+", "/", "%", "#", "?", ";"};
  for (const std::string c : characters) {
    SCOPED_TRACE(c);
    const std::string user = "u" + c + "1";
    const std::string password = "p" + c + "\"'<b>\\ü€😀x";
    panel.addAccount({.username = user, .password = password});
    const data::PlaybackUrls urls(url(), user, password);
    for (const std::string& address :
         {urls.liveTs(1001), urls.liveHls(1002), urls.vod(20001, "mkv"),
          urls.seriesEpisode(40001, "mkv"), urls.catchup(1001, "2024-03-01:20-30", 30)}) {
      const QUrl strict(QString::fromStdString(address), QUrl::StrictMode);
      EXPECT_TRUE(strict.isValid()) << strict.errorString().toStdString();
      const auto result = blockingWait(resolver.resolveDetailed(address));
      ASSERT_EQ(result.hops.size(), 1u);
      EXPECT_LT(result.hops[0].status, 300);  // 403 for texts that do not match the account
    }
  }
}

TEST_F(PlaybackUrlResolverTest, RedirectsAreFollowedByHandInEveryForm) {
  struct Case {
    const char* name;
    int hops;
    int status;
    RedirectForm form;
  };
  const Case cases[] = {
      {"absolute path", 1, 302, RedirectForm::absolutePath},
      {"two hops, relative", 2, 301, RedirectForm::relativePath},
      {"three hops, absolute URL", 3, 307, RedirectForm::absoluteUrl},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string start = std::string("/start-") + std::to_string(c.hops);
    const auto paths = panel.addRedirectChain(start, c.hops, c.status, c.form);
    const auto result = blockingWait(resolver.resolveDetailed(url(start)));
    ASSERT_EQ(result.hops.size(), static_cast<std::size_t>(c.hops + 1));
    EXPECT_EQ(result.redirectCount(), c.hops);
    EXPECT_EQ(result.hops[0].status, c.status);
    EXPECT_EQ(result.hops.back().status, 206);
    EXPECT_EQ(result.finalUrl, url(paths.back()));
    EXPECT_EQ(result.hops[0].toString().substr(0, 4), std::to_string(c.status) + " ");
  }
}

TEST_F(PlaybackUrlResolverTest, NineRedirectsStopAfterEightHops) {
  const auto paths = panel.addRedirectChain("/long", 9);
  const auto result = blockingWait(resolver.resolveDetailed(url("/long")));
  EXPECT_EQ(result.hops.size(), 8u);
  EXPECT_EQ(result.redirectCount(), 8);
  EXPECT_EQ(result.finalUrl, url(paths[8]));  // the ninth address, never asked
  EXPECT_TRUE(panel.requests(paths[8]).empty());
}

TEST_F(PlaybackUrlResolverTest, ARedirectWithoutLocationEndsAtTheRedirectingAddress) {
  panel.setRedirect("/nowhere", "", 302);
  const auto result = blockingWait(resolver.resolveDetailed(url("/nowhere")));
  ASSERT_EQ(result.hops.size(), 1u);
  EXPECT_EQ(result.hops[0].location, std::nullopt);
  EXPECT_EQ(result.finalUrl, url("/nowhere"));
}

TEST_F(PlaybackUrlResolverTest, ANewResolveSupersedesTheRunningOne) {
  panel.setFault("/slow", PanelFault::hanging());
  auto first = resolver.resolveDetailed(url("/slow"));
  const std::string movie = url(streamPath("movie", "20002.mp4"));
  std::optional<QCoro::Task<PlaybackResolveResult>> second;
  // Started while the first waits for its headers.
  QTimer::singleShot(100ms, [&] { second.emplace(resolver.resolveDetailed(movie)); });
  try {
    blockingWait(std::move(first));
    ADD_FAILURE() << "the first resolve was not superseded";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpErrorKind::cancelled);
    EXPECT_EQ(e.message(), "superseded");
  }
  ASSERT_TRUE(second);
  EXPECT_EQ(blockingWait(std::move(*second)).finalUrl, movie);

  // And a stop cancels the running one.
  auto third = resolver.resolveDetailed(url("/slow"));
  QTimer::singleShot(50ms, [&] { resolver.cancelActiveResolve(); });
  EXPECT_EQ(
      [&] {
        try {
          blockingWait(std::move(third));
        } catch (const HttpError& e) {
          return e.message().toStdString();
        }
        return std::string("finished");
      }(),
      "superseded");
  panel.releaseHangs();
}

TEST_F(PlaybackUrlResolverTest, AResolverThatGoesAwayCancelsItsResolve) {
  panel.setFault("/slow", PanelFault::hanging());
  auto own = std::make_unique<PlaybackUrlResolver>(&userAgent, test::quickProfiles(), 1s);
  auto pending = own->resolveDetailed(url("/slow"));
  QTimer::singleShot(50ms, [&] { own.reset(); });
  try {
    blockingWait(std::move(pending));
    ADD_FAILURE() << "the resolve finished";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpErrorKind::cancelled);
  }
  panel.releaseHangs();
}

TEST_F(PlaybackUrlResolverTest, AFailingHopFailsTheResolve) {
  panel.setRedirect("/to-forbidden", "/forbidden", 302);
  panel.setFault("/forbidden", PanelFault::withStatus(403));
  const auto forbidden = failure(url("/to-forbidden"));
  EXPECT_EQ(forbidden.kind(), HttpErrorKind::badResponse);
  EXPECT_EQ(forbidden.statusCode(), 403);

  panel.setFault("/agent", PanelFault::withStatus(461));
  EXPECT_TRUE(failure(url("/agent")).innerIs<data::UserAgentRejectedException>());

  panel.setFault("/silent", PanelFault::hanging());
  EXPECT_EQ(failure(url("/silent")).kind(), HttpErrorKind::receiveTimeout);
  panel.releaseHangs();
}

TEST_F(PlaybackUrlResolverTest, AnHttpsStreamIsNotFollowedDownToHttp) {
  const test_panel::TlsIdentity identity;
  identity.trustInThisProcess();
  test_panel::TestPanel secure(identity);
  secure.start();
  const std::string movie = streamPath("movie", "20001.mkv");
  secure.setRedirect("/down.mkv", url(movie), 302);
  const HttpError refused = failure(secure.baseUrl() + "/down.mkv");
  EXPECT_EQ(refused.kind(), HttpErrorKind::badResponse);
  EXPECT_EQ(refused.statusCode(), 302);
  EXPECT_EQ(refused.message(), "Redirect from https to http refused");
  EXPECT_TRUE(panel.requests().empty());
}

TEST_F(PlaybackUrlResolverTest, OnlyHttpAndHttpsAddressesAreFollowed) {
  panel.setRedirect("/to-file", "file:///etc/passwd", 302);
  panel.setRedirect("/to-rtmp", "rtmp://127.0.0.1/live", 301);
  for (const char* path : {"/to-file", "/to-rtmp"}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(blockingWait(resolver.resolveDetailed(url(path))), support::http::UrlFormatError);
  }
  EXPECT_THROW(blockingWait(resolver.resolveDetailed("av://lavfi:testsrc")),
               support::http::UrlFormatError);
  EXPECT_THROW(blockingWait(resolver.resolveDetailed("http://[::1")),
               support::http::UrlFormatError);
}

}  // namespace
