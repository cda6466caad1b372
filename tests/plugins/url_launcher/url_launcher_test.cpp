/*
 * Feeds addresses to a launcher whose opener is a lambda, so no desktop is involved, and checks
 * both the result and whether the opener was reached.
 */
#include "plugins/url_launcher/url_launcher.h"

#include <vector>

#include <gtest/gtest.h>

namespace tarvio::plugins {
namespace {

TEST(UrlLauncher, OpensOnlyWebAddressesWithAHost) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://example.org/a?b=c", true},
      {"file:///etc/passwd", false},
      {"ftp://example.org/x", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"https:///no-host", false},
      {"/usr/bin/xterm", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<QUrl> opened;
    const UrlLauncher launcher([&opened](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
    // The opener here returns true whenever it runs, so a false result has to come from the
    // launcher; the count shows that a refused address never got to the opener.
    EXPECT_EQ(launcher.launch(QUrl(c.url)), c.opened);
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
  }
}

TEST(UrlLauncher, ReportsADesktopThatCouldNotOpenTheAddress) {
  const UrlLauncher launcher([](const QUrl&) { return false; });
  EXPECT_FALSE(launcher.launch(QUrl("https://example.org")));
}

}  // namespace
}  // namespace tarvio::plugins
