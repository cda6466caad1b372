/*
 * Checks how QML items get their colours, either from the AppPaletteScope attached around them or
 * from the AppTheme singleton. Each QML test loads a small scene, changes a theme from C++ and
 * reads the item's properties again, which proves that the bindings follow without a reload. A
 * WarningCollector watches the engine, because a broken binding is reported as a warning and does
 * not stop the scene from loading. AppTheme's current theme is shared by the whole process, so
 * tests that depend on it build a known one first.
 */
#include "ui/theme/app_palette_scope.h"

#include <utility>

#include <gtest/gtest.h>

#include <QQuickItem>

#include "support/quick/qml_test_util.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/qml_app_theme.h"

namespace tarvio::ui {
namespace {

using data::AppThemeId;

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. A
// failed load returns null, so callers assert on the result before using it.
std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& qml) {
  QString error;
  std::unique_ptr<QObject> root = test::createQml(engine, qml, &error);
  EXPECT_TRUE(root) << error.toStdString();
  return root;
}

TEST(AppPaletteScope, ItemsReadTheNearestThemeAroundThem) {
  // Declaration order is also lifetime order: the root goes first, then the engine, and the
  // collector last, so it outlives the engine it watches.
  test::WarningCollector warnings;
  auto engine = test::makeQmlEngine();
  warnings.watch(*engine);
  auto root = create(*engine, R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  AppPaletteScope.themeId: "light_blue"
  Rectangle { objectName: "outer"; color: AppPaletteScope.appPalette.backgroundDark }
  Item {
    objectName: "innerScope"
    AppPaletteScope.themeId: "amoled"
    Rectangle {
      objectName: "inner"
      color: AppPaletteScope.appPalette.primaryRed
      property bool cosmic: AppPaletteScope.isCosmicScaffold
      property color panel: AppPaletteScope.cosmicPanelFill
    }
  }
}
)");
  ASSERT_TRUE(root);
  auto* outer = root->findChild<QQuickItem*>(QStringLiteral("outer"));
  auto* inner = root->findChild<QQuickItem*>(QStringLiteral("inner"));
  auto* innerScope = root->findChild<QQuickItem*>(QStringLiteral("innerScope"));
  const auto colourOf = [](QObject* item) {
    return item->property("color").value<QColor>().rgba();
  };
  EXPECT_EQ(colourOf(outer), 0xFFF0F9FFu);
  EXPECT_EQ(colourOf(inner), 0xFFE50914u);
  // Several themes share the primary 0xFFE50914, so the colour alone does not prove which palette
  // was found. Comparing addresses does, and it relies on ThemePalette::of returning the same
  // object for a theme on each call.
  EXPECT_EQ(&AppPaletteScope::paletteAround(inner), &ThemePalette::of(AppThemeId::amoledBlack));

  // The scope's theme changes: its items follow.
  qmlAttachedPropertiesObject<AppPaletteScope>(root.get())->setProperty("themeId", "dark_blue");
  EXPECT_EQ(colourOf(outer), 0xFF0B1020u);
  qmlAttachedPropertiesObject<AppPaletteScope>(innerScope)->setProperty("themeId", "dark_purple");
  EXPECT_EQ(colourOf(inner), 0xFFA855F7u);

  // Moved out of the inner scope, an item reads the outer one.
  inner->setParentItem(qobject_cast<QQuickItem*>(root.get()));
  // setParentItem changes the visual parent and leaves the QObject parent alone, so the lookup has
  // to follow the item tree. The result is dark_blue's primary, from the root scope.
  EXPECT_EQ(colourOf(inner), 0xFF3B82F6u);

  // A transparent scaffold is the cosmic backdrop.
  AppTheme::build(AppThemeId::darkPremium);
  // With an opaque scaffold the panel is expected to match surfaceDark of the theme just built,
  // darkPremium, although the surrounding scope is set to dark_blue.
  EXPECT_FALSE(inner->property("cosmic").toBool());
  EXPECT_EQ(inner->property("panel").value<QColor>(), AppTheme::surfaceDark());
  qmlAttachedPropertiesObject<AppPaletteScope>(root.get())
      ->setProperty("scaffoldColor", QColor(Qt::transparent));
  EXPECT_TRUE(inner->property("cosmic").toBool());
  EXPECT_EQ(inner->property("panel").value<QColor>().rgba(), 0x55100814u);
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

TEST(AppPaletteScope, ReadingOutsideEveryScopeWarns) {
  test::WarningCollector warnings;
  auto engine = test::makeQmlEngine();
  warnings.watch(*engine);
  auto root = create(*engine, R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Rectangle { color: AppPaletteScope.appPalette.primaryRed }
)");
  ASSERT_TRUE(root);
  // The scene still loads, as the assertion above requires; the misuse is reported through a
  // warning.
  EXPECT_TRUE(
      warnings.messages().join(u'\n').contains(QStringLiteral("outside every theme scope")));
}

TEST(QmlAppTheme, FollowsTheLastBuild) {
  test::WarningCollector warnings;
  auto engine = test::makeQmlEngine();
  warnings.watch(*engine);
  // Built before the scene is created, so the first values read by the bindings are known.
  AppTheme::build(AppThemeId::darkPremium);
  auto root = create(*engine, R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Rectangle {
  color: AppTheme.palette.backgroundDark
  property string id: AppTheme.themeId
  property color hover: AppTheme.hoverColor
  property real radius: AppTheme.cardRadius
}
)");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->property("color").value<QColor>().rgba(), 0xFF0B1426u);
  AppTheme::build(AppThemeId::darkPurple);
  // Nothing in the scene was touched: the second build alone has to notify the bindings.
  EXPECT_EQ(root->property("color").value<QColor>().rgba(), 0xFF100818u);
  EXPECT_EQ(root->property("id").toString(), QStringLiteral("dark_purple"));
  // Compares without alpha, because the hover colour is the primary at a low opacity.
  EXPECT_EQ(root->property("hover").value<QColor>().rgb(), QColor::fromRgba(0xFFA855F7).rgb());
  EXPECT_EQ(root->property("radius").toDouble(), 16);
  // Puts the shared theme back to darkPremium for whatever runs next.
  AppTheme::build(AppThemeId::darkPremium);
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

// The theme's alpha helpers must draw what Qt.rgba drew before them: the same colour, exactly.
TEST(QmlAppTheme, AColourAtAnOpacityIsTheOneQtRgbaGives) {
  test::WarningCollector warnings;
  auto engine = test::makeQmlEngine();
  warnings.watch(*engine);
  // The opacity replaces the colour's own alpha and does not multiply it: "transparent" at 0.55
  // must equal black at 0.55. The inputs include an HSL colour and one with channels between 8-bit
  // steps (0.886 * 255 is about 225.9), so rounding or a lost colour model would show.
  auto root = create(*engine, R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
QtObject {
  property color red: AppTheme.palette.primaryRed
  property color ring: FixedColors.focusRing
  property color hsl: Qt.hsla(0.6, 0.5, 0.4, 1)
  property color clear: "transparent"
  property color fine: Qt.rgba(0.886, 0.91, 0.941, 0.5)
  function mismatches() {
    const bad = []
    for (const a of [0, 0.04, 0.45 * 0.5, 0.55, 0.92, 1]) {
      for (const c of [red, ring, hsl, clear, fine]) {
        if (!Qt.colorEqual(AppTheme.withAlpha(c, a), Qt.rgba(c.r, c.g, c.b, a)))
          bad.push(c + " at " + a)
      }
      if (!Qt.colorEqual(FixedColors.light(a), Qt.rgba(1, 1, 1, a))) bad.push("light at " + a)
      if (!Qt.colorEqual(FixedColors.shade(a), Qt.rgba(0, 0, 0, a))) bad.push("shade at " + a)
    }
    return bad.join(", ")
  }
}
)");
  ASSERT_TRUE(root);
  // An untyped QML function returns its result as a QVariant, so the return argument must have
  // that type for the call to match.
  QVariant mismatches;
  ASSERT_TRUE(
      QMetaObject::invokeMethod(root.get(), "mismatches", Q_RETURN_ARG(QVariant, mismatches)));
  // The text lists each failing colour with its opacity, so a failure names the pairs at once.
  EXPECT_EQ(mismatches.toString().toStdString(), "");
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

TEST(QmlAppTheme, TheWindowIsNearWhiteInALightThemeAndNearBlackElse) {
  // The window colour depends on light or dark, not on the palette: light_blue gets 0xFFF4F4F8
  // though its own background is 0xFFF0F9FF. An empty id counts as dark.
  const std::pair<const char*, QRgb> cases[] = {
      {"light_premium", 0xFFF4F4F8}, {"light_blue", 0xFFF4F4F8}, {"dark_premium", 0xFF050508},
      {"dark_purple", 0xFF050508},   {"amoled", 0xFF050508},     {"", 0xFF050508}};
  for (const auto& [id, expected] : cases) {
    EXPECT_EQ(QmlAppTheme::windowBackground(QString::fromLatin1(id)).rgba(), expected) << id;
  }
}

}  // namespace
}  // namespace tarvio::ui
