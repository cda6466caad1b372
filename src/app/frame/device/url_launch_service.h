#pragma once

#include <string_view>

#include <QUrl>

#include "frame/plugin_services.h"

namespace tarvio::frame {

// The host's opener of web addresses (its url_launcher plug-in publishes it under this name).
class UrlLaunchService : public PluginService {
 public:
  static constexpr std::string_view kRegistrarName = "tarvio.url_launcher";

  // False without opening anything unless `url` is http or https with a host, or when the
  // desktop could not open it.
  virtual bool launch(const QUrl& url) const = 0;
};

}  // namespace tarvio::frame
