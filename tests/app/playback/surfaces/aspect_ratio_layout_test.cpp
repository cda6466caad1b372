#include "playback/surfaces/aspect_ratio_layout.h"

#include <gtest/gtest.h>

#include "playback/surfaces/surface_configuration.h"

using namespace tarvio;
using namespace tarvio::playback;

namespace {

const QRectF kArea(0, 0, 1280, 720);

}  // namespace

// Where a 16:9 and a 4:3 picture land in a 1280x720 area in every mode.
TEST(AspectRatioLayout, PictureRectInEveryMode) {
  struct Case {
    data::AspectRatioMode mode;
    QRectF box;
    QRectF widePicture;    // 1920x1080
    QRectF squarePicture;  // 640x480
  };
  const Case cases[] = {
      {data::AspectRatioMode::automatic, kArea, kArea, {160, 0, 960, 720}},
      {data::AspectRatioMode::original, kArea, kArea, {160, 0, 960, 720}},
      {data::AspectRatioMode::fitWidth, kArea, kArea, {0, -120, 1280, 960}},
      {data::AspectRatioMode::fitHeight, kArea, kArea, {160, 0, 960, 720}},
      {data::AspectRatioMode::stretch, kArea, kArea, kArea},
      {data::AspectRatioMode::fillScreen, kArea, kArea, {0, -120, 1280, 960}},
      {data::AspectRatioMode::ratio16x9, kArea, kArea, {160, 0, 960, 720}},
      {data::AspectRatioMode::ratio4x3,
       {160, 0, 960, 720},
       {160, 90, 960, 540},
       {160, 0, 960, 720}},
      {data::AspectRatioMode::zoom, kArea, kArea, {0, -120, 1280, 960}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(data::toStored(c.mode)));
    const QRectF box = aspectRatioModeBox(c.mode, kArea);
    EXPECT_EQ(box, c.box);
    const VideoFit fit = videoFitForMode(c.mode);
    EXPECT_EQ(fitPicture({1920, 1080}, box, fit), c.widePicture);
    EXPECT_EQ(fitPicture({640, 480}, box, fit), c.squarePicture);
  }
}

TEST(AspectRatioLayout, BoxesInOtherAreas) {
  // A centred 4:3 box in full HD; a 16:9 box in a portrait area is barred above and below.
  EXPECT_EQ(aspectRatioModeBox(data::AspectRatioMode::ratio4x3, {0, 0, 1920, 1080}),
            QRectF(240, 0, 1440, 1080));
  EXPECT_EQ(aspectRatioModeBox(data::AspectRatioMode::zoom, {0, 0, 1920, 1080}),
            QRectF(0, 0, 1920, 1080));
  EXPECT_EQ(aspectRatioModeBox(data::AspectRatioMode::ratio16x9, {0, 0, 720, 1280}),
            QRectF(0, 437.5, 720, 405));
  // fitHeight of a wide picture in a narrow box reaches outside it on both sides.
  EXPECT_EQ(fitPicture({1920, 1080}, {0, 0, 720, 720}, VideoFit::fitHeight),
            QRectF(-280, 0, 1280, 720));
  // Without a picture size the picture fills the box (it stays hidden until the size is known).
  EXPECT_EQ(fitPicture({0, 0}, kArea, VideoFit::contain), kArea);
}

TEST(AspectRatioLayout, TvLayoutAndSurfaceKey) {
  EXPECT_TRUE(shouldUseTvVideoLayout(true, 320));
  EXPECT_TRUE(shouldUseTvVideoLayout(false, 720));
  EXPECT_FALSE(shouldUseTvVideoLayout(false, 719.5));
  EXPECT_EQ(aspectRatioSurfaceKey("7", {1920, 1080}, data::AspectRatioMode::zoom),
            "7/1920x1080/zoom");
  EXPECT_NE(aspectRatioSurfaceKey("7", {1920, 1080}, data::AspectRatioMode::zoom),
            aspectRatioSurfaceKey("7", {1280, 720}, data::AspectRatioMode::zoom));
}

TEST(SurfaceConfiguration, SetsAndFramebufferSizes) {
  EXPECT_EQ(SurfaceConfiguration::full().fingerprint(), "no|false|1280|720");
  EXPECT_EQ(SurfaceConfiguration::reduced().fingerprint(), "no|false|854|480");
  struct Case {
    QSize output;
    QSizeF picture;
    QSize framebuffer;
  };
  const Case cases[] = {
      {{854, 480}, {640, 360}, {854, 480}},  // 853.3 wide: within a pixel of the output
      {{854, 480}, {0, 0}, {854, 480}},      // size not known yet
      {{1280, 720}, {1920, 1080}, {1280, 720}},
      {{1280, 720}, {640, 480}, {960, 720}},  // pillarboxed picture: the texture holds it only
      {{1280, 720}, {720, 1280}, {405, 720}},
      {{854, 480}, {2560, 1080}, {854, 360}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture.width());
    EXPECT_EQ(outputFramebufferSize(c.output, c.picture), c.framebuffer);
  }
}
