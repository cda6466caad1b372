/*
 * Checks which launcher PluginUrlLauncher::fromServices picks and what reaches the plug-in. A
 * registry with one service hands out a UrlLauncher whose callback stands for the desktop, so an
 * address can be followed from open() to that callback without opening anything. Without a
 * registry, or without any services, the desktop launcher is chosen instead.
 */
#include "frame/device/plugin_url_launcher.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "playback/trailers/desktop_url_launcher.h"
#include "plugins/url_launcher/url_launcher.h"

namespace tarvio::frame {
namespace {

// The host's plug-in registry as the frame sees it, with one service.
class OneService : public PluginServices {
 public:
  // The service is not owned: the plug-in must outlive the registry, as it does in both tests by
  // being declared first.
  explicit OneService(PluginService* service) : m_service(service) {}
  PluginService* find(std::string_view name) const override {
    return name == UrlLaunchService::kRegistrarName ? m_service : nullptr;
  }
  std::vector<std::string> names() const override {
    return {std::string(UrlLaunchService::kRegistrarName)};
  }

 private:
  PluginService* m_service;
};

TEST(PluginUrlLauncher, HandsOnlyHttpsAddressesToThePlugin) {
  std::vector<QUrl> opened;
  plugins::UrlLauncher plugin([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  OneService registry(&plugin);
  const PlatformServices services{.invoke = {}, .plugins = &registry, .markStart = {}};
  const auto launcher = PluginUrlLauncher::fromServices(&services);
  // Stops the test here if another launcher was picked, since its open() would bypass the
  // recording callback.
  ASSERT_TRUE(dynamic_cast<PluginUrlLauncher*>(launcher.get()));

  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://www.youtube.com/watch?v=abcdefghijk", true},
      {"http://www.youtube.com/watch?v=abcdefghijk", false},
      {"file:///etc/passwd", false},
      {"https:///no-host", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Emptied for each case, so the count below is that case's own: one address when accepted,
    // none when refused.
    opened.clear();
    EXPECT_EQ(launcher->canOpen(c.url), c.opened);
    EXPECT_EQ(launcher->open(c.url), c.opened);
    // Must hold before front() is called, which is undefined on an empty vector.
    ASSERT_EQ(opened.size(), c.opened ? 1u : 0u);
    if (c.opened) {
      EXPECT_EQ(opened.front().toString().toStdString(), c.url);
    }
  }
}

TEST(PluginUrlLauncher, ADesktopThatCannotOpenIsReportedAndNoPluginMeansTheDesktopLauncher) {
  plugins::UrlLauncher refusing([](const QUrl&) { return false; });
  OneService registry(&refusing);
  const PlatformServices services{.invoke = {}, .plugins = &registry, .markStart = {}};
  // The address is a valid https one, so the false comes from the plug-in's callback.
  EXPECT_FALSE(PluginUrlLauncher::fromServices(&services)->open("https://example.org/a"));

  const PlatformServices none{};
  EXPECT_TRUE(
      dynamic_cast<playback::DesktopUrlLauncher*>(PluginUrlLauncher::fromServices(&none).get()));
  EXPECT_TRUE(
      dynamic_cast<playback::DesktopUrlLauncher*>(PluginUrlLauncher::fromServices(nullptr).get()));
}

}  // namespace
}  // namespace tarvio::frame
