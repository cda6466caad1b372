/*
 * Checks a web address and passes it on to an opener, by default the desktop's browser service.
 */
#include "plugins/url_launcher/url_launcher.h"

#include <QDesktopServices>

namespace tarvio::plugins {

// The frame finds the service under its own copy of the name.
static_assert(kUrlLauncherRegistrarName == frame::UrlLaunchService::kRegistrarName);

// An empty opener is replaced here, so launch() can call m_opener without a check.
UrlLauncher::UrlLauncher(Opener opener) : m_opener(std::move(opener)) {
  if (!m_opener) {
    m_opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  }
}

bool UrlLauncher::launch(const QUrl& url) const {
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
    return false;
  }
  // The result is the opener's own, so false can also mean that an accepted address did not open.
  return m_opener(url);
}

void registerUrlLauncherPlugin(PluginRegistrar& registrar) {
  registrar.publish(std::make_unique<UrlLauncher>());
}

}  // namespace tarvio::plugins
