/*
 * Checks how EngineProject::fromFolder turns a folder into the library, ICU data and assets paths,
 * first with a given separator and then with the platform's default.
 */
#include "host/engine_project.h"

#include <string_view>

#include <gtest/gtest.h>

namespace tarvio::host {
namespace {

// An ASCII path in the host's own path characters (wide on Windows).
PathString path(std::string_view ascii) { return PathString(ascii.begin(), ascii.end()); }

#ifdef _WIN32
// A macro rather than a constant, because the table below joins it to "data/" as adjacent string
// literals.
#define TARVIO_LIBRARY "app.dll"
#else
#define TARVIO_LIBRARY "app.so"
#endif

TEST(EngineProject, JoinsTheFolderAndEachNameWithTheGivenSeparator) {
  struct Case {
    PathChar separator;
    const char* library;
    const char* icuData;
    const char* assets;
  };
  const Case cases[] = {
      {'/', "data/" TARVIO_LIBRARY, "data/icudtl.dat", "data/assets"},
      {'\\', "data\\" TARVIO_LIBRARY, "data\\icudtl.dat", "data\\assets"},
  };
  for (const Case& c : cases) {
    // Both separators are tried on each platform, since the separator is an argument here.
    const EngineProject project = EngineProject::fromFolder(path("data"), c.separator);
    EXPECT_EQ(project.libraryPath, path(c.library));
    EXPECT_EQ(project.icuDataPath, path(c.icuData));
    EXPECT_EQ(project.assetsPath, path(c.assets));
    // Only the folder was given, so the entry point and the options must keep their empty and zero
    // values.
    EXPECT_TRUE(project.entrypointName.empty());
    EXPECT_TRUE(project.entrypointArguments.empty());
    EXPECT_EQ(project.engineOptions, (std::array<std::int32_t, 3>{0, 0, 0}));
  }
#ifdef _WIN32
  EXPECT_EQ(EngineProject::fromFolder(path("data")).libraryPath, path("data\\app.dll"));
#else
  EXPECT_EQ(EngineProject::fromFolder(path("data")).libraryPath, path("data/app.so"));
#endif
}

}  // namespace
}  // namespace tarvio::host
