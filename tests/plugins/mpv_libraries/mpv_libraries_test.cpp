/*
 * Checks the rule for accepting a loaded libmpv, first on made-up version pairs, then on the
 * library and headers actually in use.
 */
#include "plugins/mpv_libraries/mpv_libraries.h"

#include <mpv/client.h>

#include <gtest/gtest.h>

namespace tarvio::plugins {
namespace {

// Packs a version as libmpv does, major in the high bits: 2.1 is 0x20001.
constexpr unsigned long version(unsigned long major, unsigned long minor) {
  return major << 16 | minor;
}

TEST(MpvLibraries, AcceptsTheSameMajorVersionAtLeastAsNewAsTheBuild) {
  struct Case {
    unsigned long loaded;
    bool compatible;
  };
  // Judged against a build for 2.1: 2.3 passes, 2.0 is too old, and 3.0 fails although newer,
  // because its major differs.
  const Case cases[] = {
      {version(2, 1), true},    {version(2, 3), true},  {version(2, 0), false},
      {version(1, 109), false}, {version(3, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loaded);
    EXPECT_EQ(MpvLibraries(c.loaded, version(2, 1)).isCompatible(), c.compatible);
  }
}

TEST(MpvLibraries, TheLibraryLoadedHereMatchesItsHeaders) {
  EXPECT_TRUE(MpvLibraries(mpv_client_api_version(), MPV_CLIENT_API_VERSION).isCompatible());
  // The plug-in's own, which reads the version once asked: libmpv opens then.
  const MpvLibraries published(MPV_CLIENT_API_VERSION);
  EXPECT_TRUE(published.isCompatible());
  EXPECT_EQ(published.loadedVersion(), mpv_client_api_version());
}

}  // namespace
}  // namespace tarvio::plugins
