#pragma once

#include <functional>
#include <string_view>

#include <QUrl>

#include "frame/device/url_launch_service.h"
#include "plugins/plugin_names.h"
#include "plugins/plugin_registrar.h"

namespace tarvio::plugins {

// Opens web addresses in the user's browser. Nothing else: no files, no other schemes, so an
// address from outside never starts a program.
class UrlLauncher : public frame::UrlLaunchService {
 public:
  using Opener = std::function<bool(const QUrl&)>;

  // `opener` is the desktop's own by default.
  explicit UrlLauncher(Opener opener = {});

  // False without opening anything unless `url` is http or https with a host.
  bool launch(const QUrl& url) const override;

 private:
  Opener m_opener;
};

void registerUrlLauncherPlugin(PluginRegistrar& registrar);

}  // namespace tarvio::plugins
