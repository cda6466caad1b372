#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvio::host {

// Wide paths on Windows (the system's own encoding there), narrow UTF-8 paths elsewhere.
#ifdef _WIN32
using PathChar = wchar_t;
inline constexpr PathChar kPathSeparator = L'\\';
#else
using PathChar = char;
inline constexpr PathChar kPathSeparator = '/';
#endif
using PathString = std::basic_string<PathChar>;

// What the UI engine is started with. The paths stay relative to the program's folder; each
// host resolves them against that folder, never against the working directory.
struct EngineProject {
  PathString assetsPath;
  PathString icuDataPath;
  PathString libraryPath;
  // Empty: the application library's default entry.
  std::string entrypointName;
  // UTF-8, without the program path.
  std::vector<std::string> entrypointArguments;
  std::array<std::int32_t, 3> engineOptions{};

  // The project of the application code in `folder` ("data"), its paths joined with `separator`.
  static EngineProject fromFolder(const PathString& folder, PathChar separator = kPathSeparator);
};

}  // namespace tarvio::host
