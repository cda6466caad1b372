#pragma once

#include <string_view>

namespace tarvio::data {

// The version of this build: the release name, "+" and the build number. The User-Agent, the
// version gates and the update check all read it from here.
inline constexpr std::string_view kAppVersion = "300.2.179+3257";
// The release name alone ("300.2.179"), as the platform's package information reports it.
inline constexpr std::string_view kAppVersionName = kAppVersion.substr(0, kAppVersion.find('+'));

}  // namespace tarvio::data
