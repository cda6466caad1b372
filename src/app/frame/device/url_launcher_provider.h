#pragma once

#include "frame/common/service_providers.h"
#include "playback/trailers/url_launcher.h"

namespace tarvio::frame {

// Opens addresses outside the program (the trailers): the desktop's launcher; tests put their
// own so nothing leaves the machine.
extern const ServiceProvider<playback::UrlLauncher> urlLauncherProvider;

}  // namespace tarvio::frame
