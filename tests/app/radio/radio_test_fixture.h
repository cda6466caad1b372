#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "radio/directory/radio_browser_api_client.h"
#include "radio_directory_panel.h"
#include "support/time/clock.h"

namespace tarvio::radio::test {

// 2026-03-01 12:00 UTC: a pinned "now" far from 0.
inline constexpr std::int64_t kNowMs = 1'772'366'400'000;
inline constexpr std::int64_t kHourMs = 3'600'000;

// A temporary database and support folder, a pinned clock and the loopback directory (six https
// mirrors). The client options name mirrors 0..2 as the built-in bases (mirror 2 is also the
// discovery address) and use short time-outs.
class RadioFixture {
 public:
  RadioFixture() {
    directory.trustInThisProcess();
    directory.start();
  }

  RadioBrowserApiClient::Options options(std::vector<int> builtIn = {0, 1, 2},
                                         int discovery = 2) const {
    RadioBrowserApiClient::Options o;
    for (const int i : builtIn) o.builtInBases.push_back(directory.base(i));
    o.blockedHosts = {"blocked.example", "127.0.0.7"};
    o.discoveryBase = discovery >= 0 ? directory.base(discovery) : std::string();
    o.appSupportFolder = dir.filePath(QStringLiteral("support"));
    o.clock = &clock;
    o.connectTimeout = std::chrono::milliseconds(1500);
    o.receiveTimeout = std::chrono::milliseconds(700);
    o.discoveryReceiveTimeout = std::chrono::milliseconds(700);
    return o;
  }

  // Puts the mirrors' shared port on every loopback address the client asks.
  std::function<void(support::http::HttpRequest&)> toPanel() const {
    return [port = directory.port()](support::http::HttpRequest& request) {
      if (request.url.host().startsWith(QLatin1String("127.0.0."))) request.url.setPort(port);
    };
  }

  std::unique_ptr<RadioBrowserApiClient> client(RadioBrowserApiClient::Options o) const {
    auto c = std::make_unique<RadioBrowserApiClient>(std::move(o));
    c->addRequestInterceptor(toPanel());
    return c;
  }
  std::unique_ptr<RadioBrowserApiClient> client() const { return client(options()); }

  QString mirrorFile() const {
    return dir.filePath(QStringLiteral("support/") +
                        QLatin1String(RadioBrowserApiClient::kPreferredMirrorFileName));
  }

  static bool waitFor(const std::function<bool()>& condition, int limitMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
      if (timer.elapsed() > limitMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }

  QTemporaryDir dir;
  support::ManualClock clock{kNowMs};
  std::shared_ptr<data::DatabaseHelper> database =
      std::make_shared<data::DatabaseHelper>(dir.path());
  test_panel::RadioDirectoryPanel directory;
};

}  // namespace tarvio::radio::test
