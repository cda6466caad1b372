/*
 * Checks the arithmetic that lays out the film strip, with no scene or painting involved. compute
 * turns a size, an animation phase and the compact flag into a band, a glow, a row of frames with
 * sprocket holes and the offset that moves the row. needsRepaint then tells from two sets of
 * inputs whether the strip has to be drawn again.
 */
#include "vod/film_strip_geometry.h"

#include <vector>

#include <gtest/gtest.h>

namespace tarvio::vod {
namespace {

std::vector<double> frameLefts(const FilmStripGeometry& g) {
  std::vector<double> lefts;
  for (const auto& frame : g.frames) lefts.push_back(frame.rect.left());
  return lefts;
}

TEST(FilmStripGeometry, ACompactTileHasTheBandAndFramesOfItsSize) {
  const auto g = FilmStripGeometry::compute({156, 88}, 0, true);
  // 0.38 of the height in the compact form: 88 * 0.38 = 33.44. The full form takes 0.48.
  EXPECT_NEAR(g.band.height(), 33.44, 1e-9);
  EXPECT_NEAR(g.band.top(), (88 - 33.44) / 2, 1e-9);
  EXPECT_EQ(g.band.width(), 156);
  EXPECT_NEAR(g.glow.top(), g.band.top() - 0.22 * 33.44, 1e-9);
  EXPECT_NEAR(g.glow.height(), 0.55 * 33.44, 1e-9);
  ASSERT_FALSE(g.frames.empty());
  // About 0.76 of the band: 33.44 * 0.76 = 25.4144, hence the wider tolerance.
  EXPECT_NEAR(g.frames[0].rect.height(), 25.41, 0.005);
  EXPECT_EQ(g.frames[0].rect.width(), 32);
  // A frame of 32 and a gap of 5; the full form has 42 and 7.
  EXPECT_EQ(g.pitch, 37);
  EXPECT_EQ(g.frames[1].rect.left() - g.frames[0].rect.left(), 37);
  // One whole pitch starts off the left edge, so a strip shifted left by less than a pitch leaves
  // no hole there.
  EXPECT_EQ(g.frames[0].rect.left(), -37);
  // Frames run until one starts at or past w + f.
  EXPECT_LT(g.frames.back().rect.left(), 156 + 32);
  // Lefts run -37, 0, 37 up to 185; the next, 222, is past 188.
  EXPECT_GE(g.frames.back().rect.left() + 37, 156 + 32);
  // Six holes: three 3 inside each edge at a quarter, half and three quarters of the frame.
  const auto& frame = g.frames[1];
  ASSERT_EQ(frame.sprockets.size(), 6U);
  EXPECT_EQ(frame.sprockets[0].x(), frame.rect.left() + 3);
  EXPECT_EQ(frame.sprockets[3].x(), frame.rect.right() - 3);
  EXPECT_NEAR(frame.sprockets[1].y(), frame.rect.top() + frame.rect.height() / 2, 1e-9);
  EXPECT_EQ(g.sprocketRadius, 2.2);

  const auto full = FilmStripGeometry::compute({420, 236}, 0, false);
  EXPECT_NEAR(full.band.height(), 236 * 0.48, 1e-9);
  EXPECT_EQ(full.frames[0].rect.width(), 42);
  EXPECT_EQ(full.pitch, 49);
  EXPECT_EQ(full.sprocketRadius, 2.8);
}

TEST(FilmStripGeometry, ThePhaseMovesTheStripByWholePitchesEveryEighth) {
  const auto rest = frameLefts(FilmStripGeometry::compute({156, 88}, 0, true));
  EXPECT_EQ(frameLefts(FilmStripGeometry::compute({156, 88}, 1, true)), rest);
  EXPECT_EQ(frameLefts(FilmStripGeometry::compute({156, 88}, 0.125, true)), rest);
  const auto half = FilmStripGeometry::compute({156, 88}, 0.0625, true);
  // The phase counts eight pitches per turn: 0.0625 * 8 is half a pitch, 18.5. At 0.125 it is one
  // whole pitch, which wraps back to 0.
  EXPECT_EQ(half.offset, 18.5);
  ASSERT_FALSE(half.frames.empty());
  EXPECT_EQ(half.frames[0].rect.left(), rest[0] - 18.5);
  EXPECT_TRUE(FilmStripGeometry::compute({0, 0}, 0, true).frames.empty());
}

TEST(FilmStripGeometry, RepaintsForPhaseAndFlagsOnly) {
  using I = FilmStripGeometry::Inputs;
  struct Case {
    I next;
    bool repaint;
  };
  const I previous{0.25, true, false};
  const std::vector<Case> cases{
      {{0.25, true, false}, false},
      {{0.26, true, false}, true},
      {{0.25, false, false}, true},
      {{0.25, true, true}, true},
  };
  // Each case after the first changes one input alone, so a forgotten comparison fails its own
  // row.
  for (const auto& c : cases) {
    EXPECT_EQ(FilmStripGeometry::needsRepaint(previous, c.next), c.repaint)
        << c.next.phase << c.next.compact << c.next.cosmic;
  }
}

}  // namespace
}  // namespace tarvio::vod
