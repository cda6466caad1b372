#include "host/engine_project.h"

#include <gtest/gtest.h>

namespace tarvio::host {
namespace {

TEST(EngineProject, JoinsTheFolderAndEachNameWithTheGivenSeparator) {
  struct Case {
    PathChar separator;
    const char* library;
    const char* icuData;
    const char* assets;
  };
  const Case cases[] = {
      {'/', "data/app.so", "data/icudtl.dat", "data/assets"},
      {'\\', "data\\app.so", "data\\icudtl.dat", "data\\assets"},
  };
  for (const Case& c : cases) {
    const EngineProject project = EngineProject::fromFolder("data", c.separator);
    EXPECT_EQ(project.libraryPath, c.library);
    EXPECT_EQ(project.icuDataPath, c.icuData);
    EXPECT_EQ(project.assetsPath, c.assets);
    EXPECT_TRUE(project.entrypointName.empty());
    EXPECT_TRUE(project.entrypointArguments.empty());
    EXPECT_EQ(project.engineOptions, (std::array<std::int32_t, 3>{0, 0, 0}));
  }
  EXPECT_EQ(EngineProject::fromFolder("data").libraryPath, "data/app.so");
}

}  // namespace
}  // namespace tarvio::host
