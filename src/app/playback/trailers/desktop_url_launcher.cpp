/*
 * Passes an address to the desktop only after a strict parse finds the https scheme and a host;
 * http and file addresses give false and open nothing.
 */
#include "playback/trailers/desktop_url_launcher.h"

#include <QDesktopServices>
#include <QUrl>

namespace tarvio::playback {

bool DesktopUrlLauncher::canOpen(const std::string& url) const {
  const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
  return parsed.isValid() && parsed.scheme() == u"https" && !parsed.host().isEmpty();
}

bool DesktopUrlLauncher::open(const std::string& url) {
  return canOpen(url) && QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace tarvio::playback
