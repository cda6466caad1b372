#pragma once

#include <initializer_list>
#include <string_view>

#include "data/app_version.h"

namespace tarvio::data {

// The version gates of the cinema shell, as plain functions of a version text (the running
// build's by default). Whoever exposes them asynchronously counts a gate that is still loading
// or failed as off.

// The part before the first "+" (the build number is ignored), trimmed and split at "."; a
// piece that is no decimal integer counts 0, missing pieces count 0. Compared position by
// position over the minimum's length only; equal is enough.
bool versionAtLeast(std::string_view version, std::initializer_list<int> minimum);

// Starts with "2.9." and is at least 2.9.633.
bool isAndroidCosmicLine(std::string_view version);

// The cinematic home on the home route: the "300." line.
bool cosmicHomeEnabled(std::string_view version = kAppVersion);
// Cinema backdrops in the main shell and on the home screen: the "300." line.
bool cinemaBackdropEnabled(std::string_view version = kAppVersion);
// The cosmic shell backdrop: the "300." line, or the 2.9 line from 2.9.633.
bool cosmicShellBackdropEnabled(std::string_view version = kAppVersion);

}  // namespace tarvio::data
