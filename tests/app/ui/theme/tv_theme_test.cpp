/*
 * Checks the cosmic look twice: as theme data made by CosmicShellLook::wrapTheme, and on real
 * controls inside a QML scope with cosmic switched on. The first test compares the overridden
 * values with a table and then confirms that a sample of other fields passes through unchanged.
 * The second places the same controls inside the scope and beside it, so each cosmic colour has an
 * ordinary counterpart. It finally switches the scope off and expects the inner controls to return
 * to the built theme.
 */
#include "ui/theme/tv_theme.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include "support/quick/qml_test_util.h"
#include "ui/theme/app_palette_scope.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/cosmic_shell_look.h"

namespace tarvio::ui {
namespace {

using data::AppThemeId;

QRgb rgba(const QColor& colour) { return colour.rgba(); }
// Rounds the alpha to the nearest 8-bit step: 0.22 * 255 is 56.1 and becomes 56.
QRgb amberAt(double alpha) { return qRgba(0xF5, 0xA6, 0x23, qRound(alpha * 255)); }

TEST(CosmicShellTheme, WrapsTheCurrentThemeWithTheCosmicValues) {
  // A light base makes leftovers easy to spot, because its colours are far from the near-black
  // cosmic ones.
  const AppThemeData current = AppThemeData::from(ThemePalette::of(AppThemeId::lightBlue));
  const AppThemeData cosmic = CosmicShellLook::wrapTheme(current);
  const struct {
    const char* part;
    QColor value;
    QRgb expected;
  } table[] = {
      {"scaffold", cosmic.scaffoldBackground, 0x00000000},
      {"focus", cosmic.focusColor, amberAt(0.22)},
      {"hover", cosmic.hoverColor, amberAt(0.14)},
      {"highlight", cosmic.highlightColor, amberAt(0.12)},
      {"splash", cosmic.splashColor, amberAt(0.08)},
      {"card", cosmic.cardColor, 0x55100814},
      {"dialog", cosmic.dialogBackground, 0xEE100814},
      {"app bar", cosmic.appBarBackground, 0x99050810},
      {"app bar text", cosmic.appBarForeground, 0xFFF5F5F7},
      {"tabs", cosmic.navigationBarBackground, 0xCC050508},
      {"tab indicator", cosmic.navigationBarIndicator, amberAt(0.22)},
      {"tab label, selected", cosmic.navigationBarSelectedLabel, 0xFFFFE9A8},
      {"tab label", cosmic.navigationBarLabel, 0xFF94A8C4},
      {"tab icon, selected", cosmic.navigationBarSelectedIcon, 0xFFF5A623},
      {"tab icon", cosmic.navigationBarIcon, 0xFF94A8C4},
      {"list tile", cosmic.listTileColor, 0x00000000},
      {"list tile, selected", cosmic.listTileSelectedColor, amberAt(0.16)},
      {"input fill", cosmic.inputFill, 0x33F5A623},
      {"input border, focused", cosmic.inputFocusedBorder, amberAt(0.65)},
      {"input border", cosmic.inputBorder, amberAt(0.22)},
      {"primary", cosmic.primary, 0xFFF5A623},
      {"surface", cosmic.surface, 0x00000000},
      {"surface container, highest", cosmic.surfaceContainerHighest, 0x00000000},
      {"surface container, high", cosmic.surfaceContainerHigh, 0x33F5A623},
      {"surface container", cosmic.surfaceContainer, 0x22F5A623},
  };
  for (const auto& row : table) {
    // Alphas of a fraction round either way.
    EXPECT_EQ(rgba(row.value) & 0xFFFFFF, row.expected & 0xFFFFFF) << row.part;
    // Hue must match exactly, but alpha may be one step off: 0.14 * 255 is 35.7, which is 36 when
    // rounded and 35 when cut.
    EXPECT_NEAR(qAlpha(rgba(row.value)), qAlpha(row.expected), 1) << row.part;
  }
  EXPECT_EQ(cosmic.navigationBarLabelSize, 11);
  EXPECT_EQ(cosmic.navigationBarSelectedLabelWeight, 600);
  EXPECT_EQ(cosmic.navigationBarLabelWeight, 500);
  EXPECT_EQ(cosmic.appBarScrolledUnderElevation, 0);
  EXPECT_EQ(cosmic.inputRadius, 10);
  // Compares addresses: the wrapped theme must refer to the shared cosmic palette, not to an equal
  // copy.
  EXPECT_EQ(&cosmic.paletteExtension.palette(), &CosmicShellLook::palette());
  // Whatever the table leaves alone stays the current theme's.
  EXPECT_EQ(cosmic.dark, current.dark);
  // These fields guard the other half of the contract: an override added to wrapTheme for one of
  // them would fail here and needs a deliberate change to the test.
  EXPECT_EQ(cosmic.buttonRadius, current.buttonRadius);
  EXPECT_EQ(cosmic.filledButtonBackground, current.filledButtonBackground);
  EXPECT_EQ(cosmic.railBackground, current.railBackground);
  EXPECT_EQ(cosmic.headlineLarge.color, current.headlineLarge.color);
  EXPECT_EQ(cosmic.cardRadius, current.cardRadius);
}

// Returns null after recording a failure, so the caller has to assert before it uses the root.
std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& qml) {
  QString error;
  std::unique_ptr<QObject> root = test::createQml(engine, qml, &error);
  EXPECT_TRUE(root) << error.toStdString();
  return root;
}

// The same controls inside the cosmic scope and beside it.
TEST(TvTheme, ControlsInsideTheCosmicScopeShowTheCosmicLookAndOthersTheirTheme) {
  test::WarningCollector warnings;
  auto engine = test::makeQmlEngine();
  warnings.watch(*engine);
  // The second column sits in no scope of its own, so its controls show this theme. It must be
  // built before the expected colours are read from AppTheme.
  AppTheme::build(AppThemeId::darkPremium);
  auto root = create(*engine, R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  width: 800; height: 600
  Column {
    objectName: "cosmicScope"
    AppPaletteScope.cosmic: true
    TvPrimaryButton { objectName: "innerButton"; label: "In"; action: function() {} }
    TvDeferredTextField { objectName: "innerField"; width: 200 }
    TvFocusable { objectName: "innerFocusable"; width: 50; height: 50 }
    ExitConfirmDialog { objectName: "innerDialog" }
  }
  Column {
    y: 300
    TvPrimaryButton { objectName: "outerButton"; label: "Out"; action: function() {} }
    TvDeferredTextField { objectName: "outerField"; width: 200 }
    TvFocusable { objectName: "outerFocusable"; width: 50; height: 50 }
    ExitConfirmDialog { objectName: "outerDialog" }
  }
}
)");
  ASSERT_TRUE(root);
  // Searches below the given object, which matters for part names such as textDecoration that
  // occur in both fields; starting from the root could find the wrong one. A missing child is
  // recorded and returned as null.
  const auto child = [&](QObject* in, const char* name) {
    auto* found = in->findChild<QObject*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  };
  const auto colour = [&](QObject* in, const char* name) {
    QObject* item = child(in, name);
    // Zero for a missing item lets the comparison fail and the test go on, instead of
    // dereferencing null.
    return item ? rgba(item->property("color").value<QColor>()) : 0u;
  };
  const auto border = [&](QObject* in, const char* name) {
    QObject* item = child(in, name);
    if (!item) return 0u;
    // The border is a grouped property: an object of its own, whose colour has to be read through
    // it.
    return rgba(item->property("border").value<QObject*>()->property("color").value<QColor>());
  };
  const auto dialogBackground = [&](const char* name) {
    QObject* dialog = child(root.get(), name);
    return rgba(
        dialog->property("background").value<QObject*>()->property("color").value<QColor>());
  };
  // rgb() reports full alpha, so this value is masked wherever it is compared with a masked,
  // translucent colour.
  const QRgb red = AppTheme::primaryRed().rgb();

  // The button's box: the scope's primary colour at 88 %.
  QObject* innerButton = child(root.get(), "innerButton");
  QObject* outerButton = child(root.get(), "outerButton");
  // The mask drops the alpha, which leaves the hue as the thing tested and not the 88 % opacity.
  EXPECT_EQ(colour(innerButton, "primaryBox") & 0xFFFFFF, 0xF5A623u);
  EXPECT_EQ(colour(outerButton, "primaryBox") & 0xFFFFFF, red & 0xFFFFFF);
  // The text field: the cosmic fill and border.
  EXPECT_EQ(colour(child(root.get(), "innerField"), "textDecoration"), 0x33F5A623u);
  // Outside the scope the fill is the theme's opaque card colour, so here the complete value is
  // compared, alpha included.
  EXPECT_EQ(colour(child(root.get(), "outerField"), "textDecoration"),
            rgba(AppTheme::surfaceCard()));
  EXPECT_EQ(border(child(root.get(), "innerField"), "textDecoration") & 0xFFFFFF, 0xF5A623u);
  // The focus ring.
  EXPECT_EQ(child(root.get(), "innerFocusable")->property("ringColor").value<QColor>().rgb(),
            QColor::fromRgba(0xFFF5A623).rgb());
  EXPECT_EQ(child(root.get(), "outerFocusable")->property("ringColor").value<QColor>().rgb(), red);
  // Dialogs, whose pictures hang under the window's overlay, belong where they are declared.
  EXPECT_EQ(dialogBackground("innerDialog"), 0xEE100814u);
  // The two dialogs are declared alike and differ in the column around them, so different
  // backgrounds prove that the declaring scope is found.
  EXPECT_EQ(dialogBackground("outerDialog"), rgba(AppTheme::surfaceCard()));

  // The scope switched off: everything inside goes back to the theme.
  qmlAttachedPropertiesObject<AppPaletteScope>(child(root.get(), "cosmicScope"))
      ->setProperty("cosmic", false);
  // (The box eases to its new colour.)
  EXPECT_TRUE(test::waitUntil(
      [&] { return (colour(innerButton, "primaryBox") & 0xFFFFFF) == (red & 0xFFFFFF); }, 2000));
  // Read after the wait for the button's animation, so the scope's change has already reached the
  // controls.
  EXPECT_EQ(colour(child(root.get(), "innerField"), "textDecoration"),
            rgba(AppTheme::surfaceCard()));
  // Covers the switch-off as well: a binding that broke while the scope changed would have left a
  // message.
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

}  // namespace
}  // namespace tarvio::ui
