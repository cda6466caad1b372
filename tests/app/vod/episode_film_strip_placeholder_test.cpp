// The film-strip placeholder's label box offscreen: its padding, text size and colours in both
// forms, a long label cut on one line, and the accent of the cosmic scaffold.
#include <gtest/gtest.h>

#include <QColor>
#include <QQuickItem>

#include "support/quick/qml_test_util.h"
#include "ui/theme/qml_theme_palette.h"
#include "vod/series_browse_colors.h"

namespace tarvio::vod {
namespace {

// What was measured of the drawn label and its box, copied out as plain values because the scene
// they come from is gone once labelBox returns.
struct Box {
  double width = 0;
  double height = 0;
  double textWidth = 0;
  double textHeight = 0;
  int pixelSize = 0;
  bool truncated = false;
  int lineCount = 0;
  double radius = 0;
  QColor fill;
  QColor border;
};

// Builds a one-off scene from QML text, reads the laid-out items and returns the numbers. The
// label is pasted unescaped into a QML string, so it must hold no double quotes or backslashes. On
// failure it returns a zeroed Box, whose pixel size of 0 then fails the caller's checks too.
Box labelBox(bool compact, const char* label, int width) {
  const QByteArray qml = QByteArray(
                             "import QtQuick\nimport Tarvio.Ui\nimport Tarvio.Vod\n"
                             "Item { AppPaletteScope.themeId: \"dark_premium\"\n"
                             "  EpisodeFilmStripPlaceholder { width: ") +
                         QByteArray::number(width) +
                         "; height: 88; animate: false; compact: " + (compact ? "true" : "false") +
                         "; label: \"" + label + "\" } }";
  // The bytes in qml must outlive this call, which takes a bare pointer into them.
  tarvio::test::QmlScene scene(qml.constData(), width, 88);
  EXPECT_NE(scene.root(), nullptr) << scene.error().toStdString();
  if (scene.root() == nullptr) return {};
  auto* chip = scene.root()->findChild<QQuickItem*>("filmStripChip");
  auto* text = scene.root()->findChild<QQuickItem*>("filmStripLabel");
  EXPECT_TRUE(chip && text);
  if (chip == nullptr || text == nullptr) return {};
  Box box;
  box.width = chip->width();
  box.height = chip->height();
  box.textWidth = text->width();
  box.textHeight = text->property("implicitHeight").toDouble();
  box.pixelSize = text->property("font").value<QFont>().pixelSize();
  box.truncated = text->property("truncated").toBool();
  box.lineCount = text->property("lineCount").toInt();
  box.radius = chip->property("radius").toDouble();
  box.fill = chip->property("color").value<QColor>();
  // border is a grouped QML property, so it comes back as an object whose own colour is read in a
  // second step.
  box.border = chip->property("border").value<QObject*>()->property("color").value<QColor>();
  return box;
}

TEST(EpisodeFilmStripPlaceholder, TheLabelBoxOfEachForm) {
  const Box compact = labelBox(true, "S01E02", 156);
  EXPECT_EQ(compact.pixelSize, 11);
  // The padding takes 16 across and 8 down in the compact form, against 24 and 12 in the full one.
  // Measuring it from the text keeps the check free of the font's metrics.
  EXPECT_DOUBLE_EQ(compact.width, compact.textWidth + 16);
  EXPECT_DOUBLE_EQ(compact.height, compact.textHeight + 8);
  EXPECT_FALSE(compact.truncated);
  EXPECT_DOUBLE_EQ(compact.radius, 6);
  // Alpha passes through a limited number of steps, so 0.55 may come back slightly off.
  EXPECT_NEAR(compact.fill.alphaF(), 0.55, 0.01);
  // rgb() sets the top byte to opaque, so it is masked away before comparing with black.
  EXPECT_EQ(compact.fill.rgb() & 0xFFFFFF, 0U) << "black";
  EXPECT_NEAR(compact.border.alphaF(), 0.45, 0.01);

  const Box full = labelBox(false, "S01E02", 320);
  EXPECT_EQ(full.pixelSize, 14);
  EXPECT_DOUBLE_EQ(full.width, full.textWidth + 24);
  EXPECT_DOUBLE_EQ(full.height, full.textHeight + 12);

  // Longer than the picture: one line, cut, the box inside the picture.
  const Box cut = labelBox(true, "S01E02 — a label far too long for a small tile", 90);
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.lineCount, 1);
  EXPECT_LE(cut.width, 90);
}

TEST(EpisodeFilmStripPlaceholder, TheAccentIsFixedOnTheCosmicScaffoldElseTheThemesGold) {
  // Opaque with red F5, green A6 and blue 23. The cosmic branch must not touch the palette, since
  // it is null here.
  EXPECT_EQ(SeriesBrowseColors::accent(true, nullptr).rgba(), 0xFFF5A623U);
  for (const auto id : {data::AppThemeId::darkPremium, data::AppThemeId::lightBlue}) {
    auto* palette = ui::QmlThemePalette::of(id);
    ASSERT_TRUE(palette);
    EXPECT_EQ(SeriesBrowseColors::accent(true, palette).rgba(), 0xFFF5A623U)
        << "whatever the palette";
    EXPECT_EQ(SeriesBrowseColors::accent(false, palette), palette->accentGold());
  }
}

}  // namespace
}  // namespace tarvio::vod
