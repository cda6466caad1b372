/*
 * Checks the settings code at three levels: the section and retry rules as plain functions, the
 * two row view models against their database columns, and the whole page driven by keys. The
 * fixtures build a container over a temporary database, and the page and playback ones also sign
 * in to the panel. A test then changes a value or presses a key and waits for the column, the
 * provider or the focus to follow. Where nothing may happen, it lets a fixed time or some frames
 * pass instead. Teardown drops the model or page before it ends the container they were built
 * over.
 */
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "app/settings/settings_page_scene.h"
#include "data/local/parental_settings_dao.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/parental/parental_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"
#include "settings/settings_playback_view_model.h"
#include "settings/settings_section_scroller.h"
#include "settings/settings_sections.h"
#include "settings/settings_view_model.h"
#include "support/http/http_client.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "support/sqlite/database.h"
#include "ui/controls/qml_pin_entry_presenter.h"
#include "ui/controls/snack_messages.h"

// The settings page: its section rules, its preference rows over a temporary database, and the
// page itself on an offscreen window signed in to the loopback panel, driven by keys.
namespace {

using namespace tarvio;
using frame::test::FrameFixture;
using settings::SettingsSections;
using settings::SettingsViewModel;
using support::blockingWait;

// The one value a query reads, as text: numbers as the database holds them, "<none>" without
// a row.
template <typename... Args>
std::string storedText(data::DatabaseHelper& helper, const std::string& sql, const Args&... args) {
  // A missing row is told apart from a row whose value is none of the three types, which gives
  // "<other>". A real goes through QString::number, so 1.0 comes out as "1" and 1.25 as "1.25";
  // the playback speed rows expect their column in that form.
  auto db = blockingWait(helper.database());
  const auto value = db->queryValue(sql, args...);
  if (!value) return "<none>";
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  if (const auto* number = std::get_if<std::int64_t>(&*value)) return std::to_string(*number);
  if (const auto* real = std::get_if<double>(&*value)) return QString::number(*real).toStdString();
  return "<other>";
}

// Compares a missing anchor or target with the empty string, so the table's null stands for "no
// value".
TEST(SettingsSections, EachSectionHasItsBlockAndFocusTarget) {
  struct Case {
    const char* id;
    bool narrow;
    const char* anchor;  // null: none
    const char* focus;   // null: focus stays
  };
  // "aspect", "playback" and "video" have blocks of their own but share one focus target. "mobile"
  // is listed twice because its block exists only in the narrow layout; unknown and empty ids must
  // give neither an anchor nor a target.
  const Case cases[] = {
      {"updates", false, "settings_anchor_updates", "settings_updates"},
      {"aspect", false, "settings_anchor_aspect", "settings_playback"},
      {"playback", false, "settings_anchor_playback", "settings_playback"},
      {"video", false, "settings_anchor_video", "settings_playback"},
      {"language", false, "settings_anchor_language", nullptr},
      {"appearance", false, "settings_anchor_appearance", "settings_appearance"},
      {"epg", false, "settings_anchor_epg", "settings_epg_download"},
      {"parental", false, "settings_anchor_parental", "settings_parental"},
      {"network", false, "settings_anchor_network", "settings_network"},
      {"cache", false, "settings_anchor_cache", "settings_cache"},
      {"mobile", false, nullptr, nullptr},
      {"mobile", true, "settings_anchor_mobile", nullptr},
      {"bogus", true, nullptr, nullptr},
      {"", false, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const auto anchor = SettingsSections::anchorName(QString::fromLatin1(c.id), c.narrow);
    const auto focus = SettingsSections::focusTarget(QString::fromLatin1(c.id));
    EXPECT_EQ(anchor.value_or(QString()), QString::fromLatin1(c.anchor ? c.anchor : ""))
        << c.id << " narrow " << c.narrow;
    EXPECT_EQ(focus.value_or(QString()), QString::fromLatin1(c.focus ? c.focus : "")) << c.id;
  }
  EXPECT_EQ(SettingsSections::chipIds(false),
            (QStringList{"updates", "aspect", "playback", "video", "language", "appearance", "epg",
                         "parental", "network", "cache"}));
  // The ten wide chips plus "mobile", which is put in second place, right after "updates".
  EXPECT_EQ(SettingsSections::chipIds(true).size(), 11);
  EXPECT_EQ(SettingsSections::chipIds(true).at(1), QStringLiteral("mobile"));
  // Narrow chips take short labels: "aspect" is "Format" there, while the wide layout uses the
  // longer section string.
  const ui::AppStrings ro;
  EXPECT_EQ(SettingsSections::chipLabel("aspect", true, ro), QStringLiteral("Format"));
  EXPECT_EQ(SettingsSections::chipLabel("video", true, ro), QStringLiteral("Video"));
  EXPECT_EQ(SettingsSections::chipLabel("aspect", false, ro), ro.sectionFormatImage());
  EXPECT_EQ(SettingsSections::chipLabel("cache", false, ro), ro.dropCache());
}

TEST(SettingsSections, RetriesWaitAFrameThenFortyThenEightyMsAndStopAtTwentyFour) {
  // Runs past the limit to prove that 24 and everything after it stop. Attempts 0 to 3 wait a
  // frame, the eight from 4 to 11 wait 40 ms (320 ms) and the twelve from 12 to 23 wait 80 ms (960
  // ms), so a section that can't be reached is given up after about 1.3 s and four frames.
  for (int attempt = 0; attempt <= 30; ++attempt) {
    const int expected = attempt >= 24   ? SettingsSections::kStop
                         : attempt <= 3  ? SettingsSections::kNextFrame
                         : attempt <= 11 ? 40
                                         : 80;
    EXPECT_EQ(SettingsSections::retryDelayMs(attempt), expected) << attempt;
  }
}

TEST(SettingsSections, OneAttemptRetriesJumpsOrAnimates) {
  using Move = SettingsSections::Move;
  // After the flag that the block is laid out come the block's offset, the 40 and 600 that enter
  // the alignment as 600 - 40, the end of the scroll range and the current position. `near`
  // differs from `far` in its position alone: 972 is exactly where `far` should end up.
  const SettingsSections::Layout far{true, 1000, 40, 600, 3000, 0};
  const SettingsSections::Layout top{true, 0, 40, 600, 3000, 0};
  const SettingsSections::Layout flat{true, 0, 40, 600, 0, 0};
  const SettingsSections::Layout near{true, 1000, 40, 600, 3000, 972};
  struct Case {
    const char* id;
    int attempt;
    SettingsSections::Layout layout;
    Move move;
  };
  // With the same `far` layout the move depends on the attempt: 0 and 3 animate, 1 and 2 jump.
  // `near` jumps at attempt 0, where `far` animates, because its position already equals the
  // target of 972.
  const Case cases[] = {
      {"epg", 0, {}, Move::Retry},       // not laid out
      {"epg", 0, flat, Move::Retry},     // nothing to scroll
      {"updates", 0, flat, Move::Jump},  // the first block needs no scroll
      {"epg", 0, top, Move::Retry},      // offset under 8 px: the layout is not done
      {"epg", 20, top, Move::Jump},      // late attempts take any offset
      {"epg", 0, far, Move::Animate},   {"epg", 1, far, Move::Jump},  {"epg", 2, far, Move::Jump},
      {"epg", 3, far, Move::Animate},   {"epg", 0, near, Move::Jump},  // within 2 px
  };
  // `plan` gets all it needs as arguments, so the cases don't depend on one another and need no
  // page.
  for (const auto& c : cases) {
    const auto step = SettingsSections::plan(QString::fromLatin1(c.id), c.attempt, c.layout);
    EXPECT_EQ(step.move, c.move) << c.id << " attempt " << c.attempt;
  }
  // 5 % from the top of the viewport, clamped to the range.
  EXPECT_DOUBLE_EQ(SettingsSections::alignedOffset(far), 1000 - 0.05 * (600 - 40));
  // Without the clamp the result would be 2990 - 28 = 2962, past the end of the range at 2900. The
  // line above has room to spare and gives 1000 - 28 = 972.
  EXPECT_DOUBLE_EQ(SettingsSections::alignedOffset({true, 2990, 40, 600, 2900, 0}), 2900.0);
}

// Works on the view model alone, without a page or a sign-in: the preferences live in one row
// shared by the whole app, not in a row per account.
class SettingsPreferencesTest : public ::testing::Test, public FrameFixture {
 protected:
  // The preferences load asynchronously. The model is built after the load has ended, so the tests
  // start from the stored values and not from a loading state.
  void SetUp() override {
    container = makeContainer();
    ASSERT_TRUE(waitFor([&] { return !container->read(frame::appPreferencesProvider).isLoading; }));
    model = std::make_unique<SettingsViewModel>(*container);
  }
  // The model goes first because it was built over the container. The null check covers a SetUp
  // that ended before there was a container.
  void TearDown() override {
    model.reset();
    if (container) {
      EXPECT_TRUE(endAndSettle(container));
    }
  }
  // A column name can't be bound as a query parameter, so it is joined into the text; the callers
  // pass fixed names from their tables.
  std::string column(const char* name) {
    return storedText(*database,
                      std::string("SELECT ") + name + " FROM app_preferences WHERE id = 1");
  }

  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<SettingsViewModel> model;
};

// Every choice row: the next value (OK, Right) and then the previous one (Left) land in the
// row's column as their stored texts, wrapping at the ends.
TEST_F(SettingsPreferencesTest, EachRowStoresTheNextAndThePreviousValueInItsColumn) {
  // `field` is both the model's property name and the key for `change` and `valuesOf`; `values`
  // must be in the row's own order, since the next value is taken from it by index.
  struct Case {
    const char* field;
    const char* column;
    QStringList values;
  };
  const Case cases[] = {
      {"liveListMode", "live_list_mode", {"compact", "normal"}},
      {"metadataLanguage", "metadata_language", {"ro", "en", "auto"}},
      {"overlayTimeout", "overlay_timeout", {"3", "5", "10", "never"}},
      {"themeMode", "theme_mode", {"light", "dark", "system"}},
      {"appTheme",
       "app_theme",
       {"dark_premium", "dark_blue", "dark_purple", "light_premium", "light_blue", "amoled"}},
      {"focusHighlight", "focus_highlight", {"normal", "strong", "extra_strong"}},
      {"dpadChannelMode", "dpad_channel_mode", {"vertical", "horizontal", "both"}},
      {"playerQuickListOkMode",
       "player_quick_list_ok_mode",
       {"preview_then_fullscreen", "direct_fullscreen"}},
      {"mobileVodBrowseLayout", "mobile_vod_browse_layout", {"grid", "list"}},
  };
  // A value from outside the list would give index -1, which the assertion stops. The modulo wraps
  // the end: with overlayTimeout at "never", index 3 of 4, (3 + 1) % 4 = 0 leads to "3". The step
  // back simply restores the value read at the start, so a row leaves its own column as it found
  // it.
  for (const auto& c : cases) {
    const QString field = QString::fromLatin1(c.field);
    ASSERT_EQ(SettingsViewModel::valuesOf(field), c.values) << c.field;
    const QString current = model->property(c.field).toString();
    const auto at = c.values.indexOf(current);
    ASSERT_GE(at, 0) << c.field;
    const QString next = c.values.at((at + 1) % c.values.size());
    model->change(field, next);
    ASSERT_TRUE(waitFor([&] { return column(c.column) == next.toStdString(); }))
        << c.field << ": " << column(c.column);
    // The column is waited for first; by then the model's property must show the new value too,
    // without a further wait.
    EXPECT_EQ(model->property(c.field).toString(), next);
    model->change(field, current);
    ASSERT_TRUE(waitFor([&] { return column(c.column) == current.toStdString(); })) << c.field;
  }
  struct Switch {
    const char* field;
    const char* column;
  };
  // These are on at the start, so the first write has to be "off": writing "on" first would pass
  // even if nothing were stored. The database holds them as 0 and 1.
  const Switch switches[] = {{"confirmExit", "confirm_exit_enabled"},
                             {"touchGestures", "touch_gestures_enabled"},
                             {"fastScroll", "fast_scroll_enabled"}};
  for (const auto& s : switches) {
    EXPECT_TRUE(model->property(s.field).toBool()) << s.field << " is on by default";
    model->setSwitch(QString::fromLatin1(s.field), false);
    ASSERT_TRUE(waitFor([&] { return column(s.column) == "0"; })) << s.field;
    model->setSwitch(QString::fromLatin1(s.field), true);
    ASSERT_TRUE(waitFor([&] { return column(s.column) == "1"; })) << s.field;
  }
}

// The mode and the theme are two columns, but choosing a theme writes both, while choosing a mode
// leaves the theme alone.
TEST_F(SettingsPreferencesTest, ATHemeChoiceAlsoStoresItsModeAndTheSubtitleFollows) {
  EXPECT_EQ(model->themeSubtitle(), QStringLiteral("Dark · Dark Premium"));
  // Moves the mode off "dark" first, so the "light" read below can only come from the theme
  // choice.
  model->change("themeMode", "system");
  ASSERT_TRUE(waitFor([&] { return column("theme_mode") == "system"; }));
  model->change("appTheme", "light_blue");
  ASSERT_TRUE(waitFor([&] { return column("app_theme") == "light_blue"; }));
  // Read at once, with no wait of its own: the mode has to be stored by the time the theme's
  // column shows the new value.
  EXPECT_EQ(column("theme_mode"), "light");
  EXPECT_EQ(model->themeSubtitle(), QStringLiteral("Light · Light Blue"));
  model->change("appTheme", "amoled");
  ASSERT_TRUE(waitFor([&] { return column("app_theme") == "amoled"; }));
  EXPECT_EQ(column("theme_mode"), "dark");
  model->change("themeMode", "bogus");
  // A refused value gives no event to wait for, so the test lets 50 ms pass in which a wrong write
  // would show up.
  spin(50);
  EXPECT_EQ(column("theme_mode"), "dark") << "an unknown text changes nothing";
}

TEST_F(SettingsPreferencesTest, TheResetRowClearsTheDontAskAgainFlag) {
  // The flag is raised through the notifier, not through the model, which also shows that the
  // model follows changes made elsewhere.
  blockingWait(container->notifier(frame::appPreferencesProvider).setSkipExitConfirm(true));
  ASSERT_TRUE(waitFor([&] { return model->skipExitConfirm(); }));
  EXPECT_EQ(column("skip_exit_confirm"), "1");
  model->resetSkipExitConfirm();
  ASSERT_TRUE(waitFor([&] { return column("skip_exit_confirm") == "0"; }));
  EXPECT_FALSE(model->skipExitConfirm());
  // Only the two ends of the subtitle are compared; the text between them may change freely.
  EXPECT_TRUE(model->aboutSubtitle().startsWith(QStringLiteral("Tarvio Pro ")));
  EXPECT_TRUE(model->aboutSubtitle().endsWith(QStringLiteral(" — HOTFIX Live TV stabilitate")));
}

// The page signed in, at a location of the router.
class SettingsScreenTest : public ::testing::Test, public FrameFixture {
 protected:
  // The sign-in and the two ready marks come before the router is read and used. show() insists
  // that the router stays at exactly the location it was sent to, so a redirect would fail the
  // test there.
  void SetUp() override {
    container = makeContainer();
    ASSERT_TRUE(blockingWait(
        container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    frame::markContentCacheReady(*container);
    frame::markSplashExitReady(*container);
    router = container->read(frame::appRouterProvider);
  }
  // The page reads the container through its scope, so it must be gone before the container ends;
  // the test's hold on the router is dropped in between.
  void TearDown() override {
    page.reset();
    router.reset();
    if (container) {
      EXPECT_TRUE(endAndSettle(container));
    }
  }
  // The location is set before the page is built, so the page finds its section when it starts, as
  // with a real deep link. `scroller` and `list` are looked up again for each new page.
  void show(const std::string& location) {
    router->go(location);
    ASSERT_EQ(router->location(), location);
    page = std::make_unique<settings::test::ShownSettingsPage>(*container, "SettingsScreen");
    // A page that didn't load prints its error here; the next line also fails a page that loaded
    // but left QML warnings.
    ASSERT_TRUE(page->page()) << page->problems();
    EXPECT_EQ(page->problems(), "");
    scroller = page->page()->findChild<settings::SettingsSectionScroller*>();
    ASSERT_TRUE(scroller);
    // value(0) gives null when no item has the name, so the assertion catches a missing list
    // instead of an access past the end.
    list = tarvio::test::visualItemsNamed(page->page(), "settingsList").value(0);
    ASSERT_TRUE(list);
  }
  // The objectNames from the focused item up to the page.
  QStringList focusPath() const {
    // The innermost name comes first, and unnamed items are left out. The walk stops below the
    // page, so the page's own name isn't in the list. With the focus in a dialog outside the page
    // it runs up to the top of the item tree, and with no focus it is empty.
    QStringList names;
    for (QQuickItem* at = page->window().activeFocusItem(); at && at != page->page();
         at = at->parentItem()) {
      if (!at->objectName().isEmpty()) names.append(at->objectName());
    }
    return names;
  }
  // Matches a name anywhere on the path, because the names asked for are often those of a wrapper
  // while the item inside it has the focus. It waits, since the focus may come some frames after
  // the key or the new location.
  bool focusIn(const char* name) {
    return waitFor([&] { return focusPath().contains(QString::fromLatin1(name)); });
  }
  double position() const { return list->property("contentY").toReal(); }
  void press(int key) { tarvio::test::pressKey(page->window(), key); }

  std::unique_ptr<support::state::ProviderContainer> container;
  std::shared_ptr<support::router::Router> router;
  std::unique_ptr<settings::test::ShownSettingsPage> page;
  // Both point into the current page and don't own anything; they are valid only until `page` is
  // reset.
  settings::SettingsSectionScroller* scroller = nullptr;
  QQuickItem* list = nullptr;
};

TEST_F(SettingsScreenTest, WithoutASectionTheFirstChipHasTheFocusAndNothingScrolls) {
  show("/settings");
  ASSERT_TRUE(focusIn("settings_chip_updates")) << focusPath().join(' ').toStdString();
  // A pending jump would run within a few frames. Without this wait the two checks below could
  // pass simply because it was too early.
  ASSERT_TRUE(tarvio::test::waitForFrames(page->window(), 3));
  EXPECT_EQ(position(), 0.0);
  // -1 is the scroller's value while no section has been served; 0 and above is the attempt that
  // succeeded.
  EXPECT_EQ(scroller->servedAttempt(), -1);
}

// Each deep link: the section's block near the top, its focus target focused ("video" focuses
// the recovery row further down).
TEST_F(SettingsScreenTest, ADeepLinkScrollsItsBlockNearTheTopAndFocusesItsTarget) {
  // `focused` is the row inside the focus target. "video" and "playback" expect the same row but
  // different blocks at the top.
  struct Case {
    const char* section;
    const char* anchor;
    const char* focused;
  };
  const Case cases[] = {
      {"appearance", "settings_anchor_appearance", "settings_themeMode"},
      {"video", "settings_anchor_video", "settings_autoStreamRecovery"},
      {"playback", "settings_anchor_playback", "settings_autoStreamRecovery"},
      {"parental", "settings_anchor_parental", "settings_parentalRow"},
  };
  for (const auto& c : cases) {
    // The old page goes before show() moves the router; otherwise it would still be there to react
    // to the next section's location.
    page.reset();
    show(std::string("/settings?section=") + c.section);
    ASSERT_TRUE(focusIn(c.focused)) << c.section << ": " << focusPath().join(' ').toStdString();
    EXPECT_EQ(scroller->servedSection(), QString::fromLatin1(c.section));
    auto* anchor = tarvio::test::visualItemsNamed(page->page(), c.anchor).value(0);
    ASSERT_TRUE(anchor) << c.section;
    // The scroll can be animated, so the position is polled until it fits instead of being read
    // once.
    ASSERT_TRUE(waitFor([&] {
      // Measured against the list's visible area: 0 is its top edge, and a negative y means the
      // block has scrolled out above it.
      const double y = anchor->mapToItem(list, QPointF(0, 0)).y();
      // The largest contentY the list can reach. Blocks near the end can't be brought to the top,
      // so they need only be in view once the list is within a pixel of that end. The 15 % limit
      // leaves room around the 5 % the scroller aims for: in a list 700 high it allows up to 105
      // where the aim is about 35.
      const double end = list->property("contentHeight").toReal() - list->height();
      // Near the top, or in view with the list at its end.
      return y >= 0 && (y < 0.15 * list->height() || (position() >= end - 1 && y < list->height()));
    })) << c.section
        << " sits near the top";
  }
}

TEST_F(SettingsScreenTest, UpdatesIsServedAtOnceAndLanguageLeavesTheFocus) {
  show("/settings?section=updates");
  ASSERT_TRUE(waitFor([&] { return scroller->servedAttempt() >= 0; }));
  // The first block needs no scroll, so it is served on the first attempt even if there is nothing
  // to scroll yet.
  EXPECT_EQ(scroller->servedAttempt(), 0);

  // A later location's section runs again; the language block has no target.
  press(Qt::Key_Up);
  const QString before = tarvio::test::activeFocusName(page->window());
  // The router moves under the page already shown, without show(), so the section has to be picked
  // up from the location change.
  router->go("/settings?section=language");
  ASSERT_TRUE(waitFor([&] { return scroller->servedSection() == QStringLiteral("language"); }));
  // Gives a wrong focus move time to happen before the names are compared.
  ASSERT_TRUE(tarvio::test::waitForFrames(page->window(), 3));
  EXPECT_EQ(tarvio::test::activeFocusName(page->window()), before);
  EXPECT_GT(position(), 0.0);
}

TEST_F(SettingsScreenTest, AChipChangesTheLocationThenTheFocusFollows) {
  show("/settings?section=parental");
  ASSERT_TRUE(focusIn("settings_parentalRow")) << focusPath().join(' ').toStdString();
  auto* chip = tarvio::test::visualItemsNamed(page->page(), "settings_chip_appearance").value(0);
  ASSERT_TRUE(chip);
  // The focus is put on the chip directly; the way there by keys is not part of the test.
  chip->forceActiveFocus();
  press(Qt::Key_Return);
  // No wait here: the location must have changed by the time the key press returns, and the focus
  // follows later.
  EXPECT_EQ(router->location(), "/settings?section=appearance");
  ASSERT_TRUE(focusIn("settings_themeMode")) << focusPath().join(' ').toStdString();

  // The chip of the section the location names: no new location, no focus move.
  auto* same = tarvio::test::visualItemsNamed(page->page(), "settings_chip_appearance").value(0);
  // The focus is taken off the row and put back on the chip, so if the second press wrongly ran
  // the section again, the focus would leave the chip.
  same->forceActiveFocus();
  press(Qt::Key_Return);
  ASSERT_TRUE(tarvio::test::waitForFrames(page->window(), 4));
  EXPECT_EQ(router->location(), "/settings?section=appearance");
  EXPECT_TRUE(focusPath().contains("settings_chip_appearance"));
}

TEST_F(SettingsScreenTest, UnknownSectionsAndALeavingPageEndQuietly) {
  show("/settings?section=bogus");
  ASSERT_TRUE(tarvio::test::waitForFrames(page->window(), 3));
  // An unknown id has no block, so no attempt is ever counted as served and the list stays at the
  // top.
  EXPECT_EQ(scroller->servedAttempt(), -1);
  EXPECT_EQ(position(), 0.0);
  page.reset();
  // Gone before its first frame: the pending jump goes with it.
  router->go("/settings?section=parental");
  page = std::make_unique<settings::test::ShownSettingsPage>(*container, "SettingsScreen");
  page.reset();
  // Long enough for a frame callback or a 40 ms retry that outlived the page to fire. The test
  // passes if nothing touches the destroyed page.
  spin(200);
}

TEST_F(SettingsScreenTest, DownFromTheChipsReachesTheAboutRowWithoutATrap) {
  show("/settings");
  ASSERT_TRUE(focusIn("settings_chip_updates"));
  // Collects the focus path after each press, both for the checks below and to show in a failure
  // where the focus got stuck.
  QStringList seen;
  // The limit of 120 presses ends the loop if the focus is caught in one place; the exit row must
  // be reached before that.
  for (int i = 0; i < 120 && !focusPath().contains("settings_exit"); ++i) {
    press(Qt::Key_Down);
    seen.append(focusPath().join('/'));
  }
  EXPECT_TRUE(focusPath().contains("settings_exit")) << seen.join(' ').toStdString();
  // Searches the joined text, so the prefix matches any tile of the language grid.
  EXPECT_TRUE(seen.join(' ').contains("ui_lang_")) << "the language grid is passed through";
  for (const char* row : {"settings_liveListMode", "settings_account", "settings_themeMode",
                          "settings_fastScroll", "settings_parentalRow", "settings_appInfo"}) {
    EXPECT_TRUE(seen.join(' ').contains(QString::fromLatin1(row))) << row;
  }
  // The list must have scrolled along with the focus, or the last rows would be focused out of
  // view.
  EXPECT_GT(position(), 0.0);
}

// A wrong settings PIN keeps the parental page shut; the right one opens it over the page, and
// its Back brings the focus back to the parental row.
TEST_F(SettingsScreenTest, TheParentalRowAsksTheSettingsPinFirst) {
  // The PIN is written straight to the database for the signed-in account, so the provider has to
  // load it before the protection and the PIN for the settings are turned on. All of it is done
  // before the page is shown.
  const auto accountId = container->read(frame::authProvider).session->account.id;
  data::ParentalSettingsDao dao(*database);
  blockingWait(dao.setPin(accountId, "1234"));
  auto& parental = container->notifier(frame::parentalConfigProvider);
  blockingWait(parental.load());
  blockingWait(parental.setEnabled(true));
  blockingWait(parental.updateSettings({.requirePinForSettings = true}));
  show("/settings?section=parental");
  // Needs the scene's root item, so it comes after show(). As a local it is destroyed before
  // TearDown drops the page it was built on.
  ui::QmlPinEntryPresenter presenter(page->root());
  ASSERT_TRUE(focusIn("settings_parentalRow"));
  auto* row = tarvio::test::visualItemsNamed(page->page(), "settings_parentalRow").value(0);
  EXPECT_EQ(row->property("subtitle").toString(), ui::AppStrings().parentalActive());

  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return presenter.isOpen(); }));
  // The digits go to whatever has the focus, so typing waits until one of the keypad's keys has
  // it.
  ASSERT_TRUE(waitFor([&] {
    return tarvio::test::activeFocusName(page->window()).startsWith(QStringLiteral("pinKey"));
  }));
  // No confirming key follows: the fourth digit alone submits the PIN and closes the dialog.
  for (int key : {Qt::Key_9, Qt::Key_9, Qt::Key_9, Qt::Key_9}) press(key);
  ASSERT_TRUE(waitFor([&] { return !presenter.isOpen(); }));
  spin(100);
  EXPECT_TRUE(tarvio::test::visualItemsNamed(page->root(), "parentalTitle").isEmpty())
      << "a wrong PIN opens nothing";

  // The next Return must land on the row, so the focus has to be back there first.
  ASSERT_TRUE(focusIn("settings_parentalRow"));
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return presenter.isOpen(); }));
  ASSERT_TRUE(waitFor([&] {
    return tarvio::test::activeFocusName(page->window()).startsWith(QStringLiteral("pinKey"));
  }));
  for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4}) press(key);
  ASSERT_TRUE(waitFor(
      [&] { return !tarvio::test::visualItemsNamed(page->root(), "parentalTitle").isEmpty(); }));
  // The focus must have left the row, or Escape would not go to the parental page.
  ASSERT_TRUE(waitFor([&] { return !focusPath().contains("settings_parentalRow"); }));
  // Closing the page loads each category list once (the changed filters reach the lists).
  ASSERT_TRUE(waitFor([&] {
    return !container->read(frame::liveCategoriesProvider).isLoading &&
           !container->read(frame::vodCategoriesProvider).isLoading &&
           !container->read(frame::seriesCategoriesProvider).isLoading;
  }));
  // Counting starts after the running loads have ended, so they can't be taken for loads caused by
  // closing the page.
  int loads[3] = {0, 0, 0};
  // Counts the step into loading, not each update while loading: idle, loading, loading, done adds
  // one. A first notice with no previous state counts if it is loading.
  const auto counting = [&](int which) {
    return [&loads, which](const auto& previous, const auto& next) {
      if (next.isLoading && !(previous && previous->isLoading)) ++loads[which];
    };
  };
  // The three handles stay in locals until the test ends and are declared after `loads`, so they
  // are destroyed before the counters their callbacks write to.
  auto liveWatch = container->listen(frame::liveCategoriesProvider, counting(0));
  auto vodWatch = container->listen(frame::vodCategoriesProvider, counting(1));
  auto seriesWatch = container->listen(frame::seriesCategoriesProvider, counting(2));
  press(Qt::Key_Escape);
  ASSERT_TRUE(waitFor(
      [&] { return tarvio::test::visualItemsNamed(page->root(), "parentalTitle").isEmpty(); }));
  EXPECT_TRUE(focusIn("settings_parentalRow")) << focusPath().join(' ').toStdString();
  // Waits for at least one load of each list and for all three to finish; that alone would still
  // accept a second load.
  ASSERT_TRUE(waitFor([&] {
    return loads[0] >= 1 && loads[1] >= 1 && loads[2] >= 1 &&
           !container->read(frame::liveCategoriesProvider).isLoading &&
           !container->read(frame::vodCategoriesProvider).isLoading &&
           !container->read(frame::seriesCategoriesProvider).isLoading;
  }));
  // A repeated load may start a little later, so the exact counts are compared after another 300
  // ms.
  spin(300);
  EXPECT_EQ(loads[0], 1) << "live";
  EXPECT_EQ(loads[1], 1) << "movies";
  EXPECT_EQ(loads[2], 1) << "series";
}

TEST_F(SettingsScreenTest, NoInTheExitQuestionKeepsThePageAndItsFocus) {
  show("/settings?section=parental");
  ASSERT_TRUE(focusIn("settings_parentalRow"));
  auto* exit = tarvio::test::visualItemsNamed(page->page(), "settings_exit").value(0);
  ASSERT_TRUE(exit);
  // The focus belongs on the row inside the exit block, so that row is looked up within the block;
  // its name alone would not say which block is meant.
  auto* exitRow = tarvio::test::visualItemsNamed(exit, "navRow").value(0);
  ASSERT_TRUE(exitRow);
  exitRow->forceActiveFocus();
  press(Qt::Key_Return);
  // The question opens with the focus on "no", so a second Return declines without any move.
  ASSERT_TRUE(waitFor([&] { return tarvio::test::activeFocusName(page->window()) == "exitNo"; }));
  press(Qt::Key_Return);
  ASSERT_TRUE(focusIn("settings_exit")) << focusPath().join(' ').toStdString();
  EXPECT_EQ(router->location(), "/settings?section=parental");
}

// Below 720 px: the title, eleven chips, the "mobile" block, the backend block, no exit row.
TEST_F(SettingsScreenTest, TheNarrowLayout) {
  // The page opens 1280 wide, where "mobile" has no block, and only then becomes narrow. The test
  // therefore also covers the switch of layout on a living page.
  show("/settings?section=mobile");
  // The window and the root item are both set to 700, below the limit of 720; the wait further
  // down lets the model notice it.
  page->window().resize(700, 800);
  page->root()->setWidth(700);
  auto* model = page->model<SettingsViewModel>();
  ASSERT_TRUE(model);
  ASSERT_TRUE(waitFor([&] { return model->narrow(); }));
  EXPECT_EQ(model->chips()->rowCount(), 11);
  auto* aspect = tarvio::test::visualItemsNamed(page->page(), "settings_chip_aspect").value(0);
  ASSERT_TRUE(aspect);
  EXPECT_EQ(tarvio::test::visualItemsNamed(aspect, "chipLabel").value(0)->property("text"),
            QStringLiteral("Format"));
  // Says that the item exists and neither it nor a parent is hidden. It may still lie outside the
  // scrolled area.
  auto visible = [&](const char* name) {
    const auto items = tarvio::test::visualItemsNamed(page->page(), QString::fromLatin1(name));
    return !items.isEmpty() && items.first()->isVisible();
  };
  ASSERT_TRUE(waitFor([&] { return visible("settings_anchor_mobile"); }));
  EXPECT_TRUE(visible("settings_quickListOkMode"));
  EXPECT_TRUE(visible("backendAdaptiveSwitch"));
  EXPECT_FALSE(visible("settings_exit"));
  EXPECT_TRUE(visible("settings_about"));
  // The chip of the mobile block jumps there in this layout.
  scroller->jump("mobile", false, 0);
  EXPECT_EQ(scroller->servedSection(), QStringLiteral("mobile"));
}

// The playback rows over the signed-in account's TV settings, read back from its row.
class SettingsPlaybackRowsTest : public ::testing::Test, public FrameFixture {
 protected:
  // The rows belong to an account, so the sign-in comes first, and the model is built once that
  // account's settings have loaded.
  void SetUp() override {
    container = makeContainer();
    ASSERT_TRUE(blockingWait(
        container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    accountId = container->read(frame::authProvider).session->account.id;
    ASSERT_TRUE(waitFor([&] { return !container->read(frame::tvSettingsProvider).isLoading; }));
    model = std::make_unique<settings::SettingsPlaybackViewModel>(*container);
  }
  void TearDown() override {
    model.reset();
    if (container) {
      EXPECT_TRUE(endAndSettle(container));
    }
  }
  // The account id is bound as a parameter; only the column name is joined into the text.
  std::string column(const char* name) {
    return storedText(
        *database,
        std::string("SELECT ") + name + " FROM tv_experience_settings WHERE account_id = ?",
        accountId);
  }

  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<settings::SettingsPlaybackViewModel> model;
  std::int64_t accountId = 0;
};

TEST_F(SettingsPlaybackRowsTest, EachRowStoresTheNextAndThePreviousValueInItsColumn) {
  // `labels` and `stored` run parallel to the model's own value list, so index i means the same
  // choice in all three.
  struct Case {
    const char* field;
    const char* column;
    QStringList labels;               // in the row's order
    std::vector<std::string> stored;  // the column's text for each value
  };
  // What is shown and what is stored differ: "5s" is stored as 5, and "16:9" as "ratio16x9". The
  // speed "1.0x" reads back as "1", because storedText prints a real without trailing zeros.
  const Case cases[] = {
      {"lastChannelTrigger",
       "last_channel_trigger",
       {"Long OK / Select", "Long Back"},
       {"long_ok", "long_back"}},
      {"channelZapMapping",
       "channel_zap_mapping",
       {"Standard", "Inversat"},
       {"standard", "inverted"}},
      {"aspectRatio",
       "aspect_ratio_mode",
       {"Auto", "Original", "Fit Width", "Fit Height", "Stretch", "Fill Screen", "16:9", "4:3",
        "Zoom"},
       {"auto", "original", "fitWidth", "fitHeight", "stretch", "fillScreen", "ratio16x9",
        "ratio4x3", "zoom"}},
      {"recoveryTimeout",
       "recovery_timeout_sec",
       {"5s", "10s", "15s", "30s"},
       {"5", "10", "15", "30"}},
      {"recoveryMode", "recovery_mode", {"Normal", "Aggressive"}, {"normal", "aggressive"}},
      {"decoder",
       "decoder_mode",
       {"Auto", "Hardware", "Software"},
       {"auto", "hardware", "software"}},
      {"renderer",
       "renderer_mode",
       {"Auto", "SurfaceView", "TextureView"},
       {"auto", "surfaceView", "textureView"}},
      {"streamPreference",
       "stream_preference",
       {"Auto (fast start)", "Prefer HLS", "Prefer TS"},
       {"auto", "preferHls", "preferTs"}},
      {"bufferProfile",
       "buffer_profile",
       {"Auto (device default)", "Low Latency", "Balanced", "Large Buffer", "Maximum Stability"},
       {"auto", "low_latency", "balanced", "large_buffer", "maximum_stability"}},
      {"audioOutput",
       "audio_output_mode",
       {"Auto", "Stereo", "Passthrough", "Legacy ExoPlayer (+78)"},
       {"auto", "stereo", "passthrough", "legacy_exo"}},
      {"playbackSpeed",
       "playback_speed",
       {"0.5x", "0.75x", "1.0x", "1.25x", "1.5x", "1.75x", "2.0x"},
       {"0.5", "0.75", "1", "1.25", "1.5", "1.75", "2"}},
  };
  // This row starts at its last value, so its next one wraps: (1 + 1) % 2 = 0, "standard".
  EXPECT_EQ(model->valueOf("channelZapMapping"), QStringLiteral("inverted"))
      << "a fresh account has the inverted mapping";
  for (const auto& c : cases) {
    const QString field = QString::fromLatin1(c.field);
    const QStringList values = settings::SettingsPlaybackViewModel::valuesOf(field);
    QStringList labels;
    for (const QString& v : values)
      labels.append(settings::SettingsPlaybackViewModel::labelOf(field, v));
    EXPECT_EQ(labels, c.labels) << c.field;
    // The stored texts are taken by the model's indexes below, so the two lists must be equally
    // long.
    ASSERT_EQ(static_cast<std::size_t>(values.size()), c.stored.size()) << c.field;
    const auto at = values.indexOf(model->valueOf(field));
    ASSERT_GE(at, 0) << c.field;
    const auto next = (at + 1) % values.size();
    // Adding the size before taking one away keeps the index from going negative: at index 0 of
    // the nine aspect values, (0 + 9 - 1) % 9 = 8, "zoom". In a row of two values the next and the
    // previous one are the same.
    const auto previous = (at + values.size() - 1) % values.size();
    model->change(field, values.at(next));
    ASSERT_TRUE(waitFor([&] { return column(c.column) == c.stored.at(next); }))
        << c.field << ": " << column(c.column);
    EXPECT_EQ(model->valueOf(field), values.at(next));
    // Two changes follow each other with no wait between them, so the column must end at the
    // second one; writes landing in the wrong order would leave the start value.
    model->change(field, values.at(at));
    model->change(field, values.at(previous));
    ASSERT_TRUE(waitFor([&] { return column(c.column) == c.stored.at(previous); })) << c.field;
  }
}

TEST_F(SettingsPlaybackRowsTest, RecoveryOffFreezesItsRowsAndTheSortIsStored) {
  // Sets 30 first, so that the refused 5 below can be told from both the kept value and a write
  // that went through.
  model->change("recoveryTimeout", "30");
  ASSERT_TRUE(waitFor([&] { return column("recovery_timeout_sec") == "30"; }));
  model->setSwitch("autoStreamRecovery", false);
  ASSERT_TRUE(waitFor([&] { return column("auto_stream_recovery") == "0"; }));
  model->change("recoveryTimeout", "5");
  model->change("recoveryMode", "aggressive");
  // Refused changes give nothing to wait for, so time passes before the columns are read.
  spin(100);
  EXPECT_EQ(column("recovery_timeout_sec"), "30") << "kept while recovery is off";
  EXPECT_EQ(column("recovery_mode"), "normal");
  // Turned off one after another without waiting, then awaited together: a write that carried an
  // old copy of the row would bring one of the others back.
  for (const char* field : {"channelPreview", "homeLastActivity", "preferHls"}) {
    model->setSwitch(QString::fromLatin1(field), false);
  }
  ASSERT_TRUE(waitFor([&] {
    return column("channel_preview_enabled") == "0" &&
           column("cosmic_hero_idle_dock_enabled") == "0" && column("prefer_hls") == "0";
  }));
  EXPECT_EQ(model->homeLastActivitySubtitle(),
            QStringLiteral("Cronometru 10s: banda se ascunde; ↓ o readuce, apoi ↓ încă o dată "
                           "pentru focus"));

  // The sort flag has its own load and its own table, apart from the account's TV settings, so it
  // is awaited separately before it is changed.
  ASSERT_TRUE(waitFor([&] { return model->alphaSortLoaded(); }));
  model->setAlphaSort(true);
  ASSERT_TRUE(waitFor([&] {
    return storedText(*database,
                      "SELECT alphabetical_sort FROM user_agent_settings WHERE id = 1") == "1";
  }));
  EXPECT_TRUE(model->alphaSort());
  // Lets the category lists finish, so that teardown doesn't start in the middle of a load.
  ASSERT_TRUE(waitFor([&] {
    return !container->read(frame::liveCategoriesProvider).isLoading &&
           !container->read(frame::vodCategoriesProvider).isLoading &&
           !container->read(frame::seriesCategoriesProvider).isLoading;
  }));
}

// "network" focuses the Auto row; Down walks the mode rows to Custom, OK there shows the field,
// whose text typed and submitted becomes the stored custom value; Up leaves the field.
TEST_F(SettingsScreenTest, TheNetworkRowsByKeysStoreACustomUserAgent) {
  show("/settings?section=network");
  ASSERT_TRUE(focusIn("settings_userAgent_auto")) << focusPath().join(' ').toStdString();
  // One Down per row, with the focus awaited after each, so a skipped row fails at its own name.
  for (const char* next : {"settings_userAgent_tivimate", "settings_userAgent_exoPlayer",
                           "settings_userAgent_vlc", "settings_userAgent_custom"}) {
    press(Qt::Key_Down);
    ASSERT_TRUE(focusIn(next)) << focusPath().join(' ').toStdString();
  }
  // The field isn't merely hidden: until the custom mode is chosen, no item of that name exists in
  // the page.
  EXPECT_TRUE(tarvio::test::visualItemsNamed(page->page(), "settings_customUserAgent").isEmpty());
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] {
    return container->read(frame::userAgentSettingsProvider).mode == data::UserAgentMode::custom;
  }));
  ASSERT_TRUE(focusIn("settings_userAgent_custom")) << "the choice keeps the focus";
  // The field comes with the next layout of the column.
  ASSERT_TRUE(waitFor([&] {
    // Looked up again on every poll, because the item is created at some point during the wait. A
    // height above 0 shows that the column has given it a place.
    auto* field = tarvio::test::visualItemsNamed(page->page(), "settings_customUserAgent").value(0);
    return field && field->isVisible() && field->height() > 0;
  }));
  ASSERT_TRUE(tarvio::test::waitForFrames(page->window(), 2));
  press(Qt::Key_Down);
  ASSERT_TRUE(focusIn("settings_customUserAgent")) << focusPath().join(' ').toStdString();
  // The first Return goes from the field's frame into its text editor; before that, typed
  // characters would not reach the text.
  press(Qt::Key_Return);
  ASSERT_TRUE(
      waitFor([&] { return tarvio::test::activeFocusName(page->window()) == "tvTextField"; }));
  // The blanks around the text must be gone from the stored value, "MyPlayer/2".
  tarvio::test::typeText(page->window(), " MyPlayer/2 ");
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] {
    const auto ua = container->read(frame::userAgentSettingsProvider);
    // Waits for the saving to end as well, not only for the new value to appear in the provider's
    // state.
    return !ua.isSaving && ua.customValue == std::string("MyPlayer/2");
  }));
  ASSERT_TRUE(focusIn("settings_customUserAgent")) << focusPath().join(' ').toStdString();
  press(Qt::Key_Down);
  ASSERT_TRUE(focusIn("settings_saveCustomUserAgent")) << focusPath().join(' ').toStdString();
  // Two steps up: from the save button to the field, then out of the field to the custom row.
  press(Qt::Key_Up);
  press(Qt::Key_Up);
  ASSERT_TRUE(focusIn("settings_userAgent_custom")) << focusPath().join(' ').toStdString();
}

// The guide block by keys: Down from the download row reaches the address field, the path
// field, the test and save buttons and the fall-back switch, whose OK stores the flag.
TEST_F(SettingsScreenTest, TheGuideSourceRowsByKeys) {
  show("/settings?section=epg");
  ASSERT_TRUE(focusIn("settings_downloadEpg")) << focusPath().join(' ').toStdString();
  for (const char* next : {"settings_xmltvUrl", "settings_xmltvLocalPath", "settings_testXmltv"}) {
    press(Qt::Key_Down);
    ASSERT_TRUE(focusIn(next)) << focusPath().join(' ').toStdString();
  }
  // The save button stands beside the test button, so it is reached with Right, and Down from it
  // goes on to the switch.
  press(Qt::Key_Right);
  ASSERT_TRUE(focusIn("settings_saveXmltv")) << focusPath().join(' ').toStdString();
  press(Qt::Key_Down);
  ASSERT_TRUE(focusIn("settings_internetEpg")) << focusPath().join(' ').toStdString();
  // The switch has to be on beforehand, or the wait below would be met without the key doing
  // anything.
  ASSERT_TRUE(container->read(frame::epgSettingsProvider).settings.internetEpgEnabled);
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor(
      [&] { return !container->read(frame::epgSettingsProvider).settings.internetEpgEnabled; }));
  press(Qt::Key_Down);
  // Asks only that some named item still has the focus, not which one.
  EXPECT_FALSE(focusPath().isEmpty()) << "the rows after it take the focus on";
}

// "cache" from the guide's location: the location changes, then the drop-cache row has the
// focus; its question answered no changes nothing, yes drops the caches, reloads the lists and
// says so.
TEST_F(SettingsScreenTest, TheCacheChipThenTheDropCacheQuestion) {
  // Collects the messages that would appear on screen. The presenter is set for the whole program
  // and writes into this local vector, so it is taken out again at the end of the test.
  std::vector<QString> snacks;
  ui::SnackMessages::setPresenter(
      [&](const QString& text, std::chrono::milliseconds) { snacks.push_back(text); });
  show("/settings?section=epg");
  ASSERT_TRUE(focusIn("settings_downloadEpg")) << focusPath().join(' ').toStdString();
  auto* chip = tarvio::test::visualItemsNamed(page->page(), "settings_chip_cache").value(0);
  ASSERT_TRUE(chip);
  chip->forceActiveFocus();
  press(Qt::Key_Return);
  EXPECT_EQ(router->location(), "/settings?section=cache");
  ASSERT_TRUE(focusIn("settings_dropCache")) << focusPath().join(' ').toStdString();

  const ui::AppStrings ro;
  press(Qt::Key_Return);
  // The question opens on "no", so the next Return declines.
  ASSERT_TRUE(
      waitFor([&] { return tarvio::test::activeFocusName(page->window()) == "dropCacheNo"; }));
  // The sign-in's own list loads end first.
  ASSERT_TRUE(waitFor(
      [&] {
        // The panel's requests are about to be counted, so the loads begun by the sign-in must be
        // over: both the providers and the HTTP client have to be idle, with a limit of 10000 for
        // the slower start.
        return !container->read(frame::liveCategoriesProvider).isLoading &&
               !container->read(frame::vodCategoriesProvider).isLoading &&
               !container->read(frame::seriesCategoriesProvider).isLoading &&
               support::http::HttpClient::requestsInFlight() == 0;
      },
      10000));
  spin(300);
  // Sets the count back to nothing, so any list request seen after "no" would come from that
  // answer.
  panel.clearRequests();
  press(Qt::Key_Return);
  ASSERT_TRUE(focusIn("settings_dropCache"));
  // Leaves time for a message or a request that should not come.
  spin(200);
  EXPECT_TRUE(snacks.empty());
  const auto asked = panel.requestsPerAction();
  for (const char* action :
       {"get_live_categories", "get_vod_categories", "get_series_categories"}) {
    EXPECT_EQ(asked.count(action), 0u) << action << ": no answers no reload";
  }

  press(Qt::Key_Return);
  ASSERT_TRUE(
      waitFor([&] { return tarvio::test::activeFocusName(page->window()) == "dropCacheNo"; }));
  // "Yes" takes a deliberate move to the right; the focus is checked before the Return that drops
  // the caches.
  press(Qt::Key_Right);
  ASSERT_EQ(tarvio::test::activeFocusName(page->window()), QStringLiteral("dropCacheYes"));
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return !snacks.empty(); }));
  // Compares the whole list, so a second message would fail as well as a wrong one.
  EXPECT_EQ(snacks, std::vector<QString>{ro.cacheClearedReloading()});
  // An action without requests reads as 0 here, so the poll goes on until the first one arrives.
  EXPECT_TRUE(waitFor([&] { return panel.requestsPerAction()["get_live_categories"] >= 1; }))
      << "the lists load again";
  // Removes the callback while the vector it refers to is still alive.
  ui::SnackMessages::setPresenter({});
  // The reload runs on after the message, so it is left to finish before the page and the
  // container are taken down.
  ASSERT_TRUE(waitFor([&] {
    return !container->read(frame::liveCategoriesProvider).isLoading &&
           !container->read(frame::vodCategoriesProvider).isLoading &&
           !container->read(frame::seriesCategoriesProvider).isLoading;
  }));
}

}  // namespace
