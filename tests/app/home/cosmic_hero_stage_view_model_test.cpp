/*
 * Gives the hero stage's view model one set of inputs at a time and reads back which layers are
 * visible and what badge, title and picture they get. The inputs are plain values, so no player,
 * scene or provider is needed.
 */
#include "home/cosmic_hero_stage_view_model.h"

#include <gtest/gtest.h>

using namespace tarvio;
using namespace tarvio::home;
using Inputs = CosmicHeroStageViewModel::Inputs;

namespace {

CosmicCoverItem channel(const char* name, const char* icon) {
  data::LiveStream stream;
  stream.name = name;
  stream.streamIcon = icon;
  return CosmicLiveCover{stream, std::nullopt};
}

// A series with a name only, so the expected picture address is empty.
CosmicCoverItem bareSeries(const char* name) {
  data::SeriesListItem series;
  series.name = name;
  return CosmicSeriesCover{series};
}

}  // namespace

TEST(CosmicHeroStageViewModel, ModesPickTheLayersBadgeTitleAndPicture) {
  CosmicHeroMetadata lastActivity;
  lastActivity.title = "Episode hero";
  lastActivity.overview = "S1E2";
  // Two spaces, not an empty string: a blank address has to count as missing, so that the focused
  // item's picture is used.
  lastActivity.backdropUrl = "  ";
  struct Case {
    const char* what;
    Inputs in;
    bool cover, metadata, live;
    const char* badge;
    const char* title;
    const char* backdrop;
  };
  // In live mode the cover stays up until previewReady is set, so the hero is not empty while the
  // channel loads; the live layer shows in both cases. In the last case the title comes from the
  // metadata and the picture from the focused channel, whose address is also expected without its
  // surrounding spaces where it had some.
  const Case cases[] = {
      {"idle without hint", {}, false, false, false, "", "QOR CINEMA", ""},
      {"bare series cover",
       {.mode = CosmicHeroMode::coverBackdrop, .focused = bareSeries("Dark")},
       true,
       false,
       false,
       "DETALII",
       "Dark",
       ""},
      {"live before its first picture",
       {.mode = CosmicHeroMode::livePreview,
        .hasPreview = true,
        .heroLiveName = QString("Pro TV"),
        .focused = channel("Pro TV", " http://p/logo.png ")},
       true,
       false,
       true,
       "LIVE",
       "Pro TV",
       "http://p/logo.png"},
      {"live with its picture",
       {.mode = CosmicHeroMode::livePreview,
        .previewReady = true,
        .hasPreview = true,
        .heroLiveName = QString("Pro TV"),
        .focused = channel("Pro TV", "http://p/logo.png")},
       false,
       false,
       true,
       "LIVE",
       "Pro TV",
       "http://p/logo.png"},
      {"blank metadata picture: the focused item's",
       {.mode = CosmicHeroMode::coverBackdrop,
        .focused = channel("Digi 24", "http://p/digi.png"),
        .metadata = lastActivity},
       true,
       true,
       false,
       "DETALII",
       "Episode hero",
       "http://p/digi.png"},
  };
  for (const auto& c : cases) {
    // A fresh model for each case, so nothing carries over from the one before.
    CosmicHeroStageViewModel model;
    model.setInputs(c.in);
    EXPECT_EQ(model.showCover(), c.cover) << c.what;
    EXPECT_EQ(model.showMetadata(), c.metadata) << c.what;
    EXPECT_EQ(model.showLive(), c.live) << c.what;
    EXPECT_EQ(model.badge().toStdString(), c.badge) << c.what;
    EXPECT_EQ(model.title().toStdString(), c.title) << c.what;
    EXPECT_EQ(model.backdropUrl().toStdString(), c.backdrop) << c.what;
  }
  // Without a hint the idle text is the built-in one; a hint given through the inputs replaces it.
  CosmicHeroStageViewModel idle;
  EXPECT_EQ(idle.idleText(), QString::fromUtf8("ACASĂ"));
  idle.setInputs({.hint = QString::fromUtf8("Citește detaliile…")});
  EXPECT_EQ(idle.idleText(), QString::fromUtf8("Citește detaliile…"));
}
