/*
 * Checks the live player's options menu, from its list of entries down to the sheets they open.
 * The fixture signs in, groups three qualities of one channel into a family and gives the menu a
 * context with a container, a sheet host and a snack bar. Tests either read the entries directly
 * or start a menu detached, find its content on top of the sheet host and answer it by row or by
 * dismissal. Callbacks write into shared records, so the order of calls and the tiers passed can
 * be compared afterwards.
 */
#include "live/player_options_menu.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/catalogue/live_rules_fixture.h"
#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/live_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/settings_providers.h"
#include "frame/settings/tv_settings_notifier.h"
#include "live/player_choice_sheet.h"
#include "live/player_decoder_info.h"
#include "live/player_options_sheet.h"
#include "playback/controllers/controller_steps.h"
#include "playback/surfaces/player_stats_snapshot.h"
#include "support/coro/blocking_wait.h"
#include "support/state/provider_container.h"

namespace tarvio::live {
namespace {

using catalogue::LiveQualityTier;
using catalogue::test::channel;
using data::LiveStream;
using support::blockingWait;

LiveStream weekOfArchive(LiveStream stream) {
  stream.tvArchive = true;
  stream.tvArchiveDuration = 7;
  return stream;
}

QStringList labelsOf(const std::vector<PlayerOptionItem>& items) {
  QStringList labels;
  for (const auto& i : items) labels << i.label;
  return labels;
}

// Returns the first entry with exactly this label, or null. The pointer leads into the caller's
// vector and holds only while that vector lives unchanged. Callers here dereference it at once, so
// the label must be in the list.
const PlayerOptionItem* find(const std::vector<PlayerOptionItem>& items, const QString& label) {
  for (const auto& i : items) {
    if (i.label == label) return &i;
  }
  return nullptr;
}

class PlayerOptionsMenuTest : public catalogue::test::LiveRulesTest {
 protected:
  void SetUp() override {
    LiveRulesTest::SetUp();
    // The panel's own archive flags decide.
    service.setOnOperatorPanel(false);
    container = fixture.makeContainer();
    ASSERT_TRUE(blockingWait(container->notifier(frame::authProvider)
                                 .loginFromResolvedCredentials(fixture.credentials())));
    family = {weekOfArchive(channel(1, "Pro TV FHD")), weekOfArchive(channel(2, "Pro TV HD")),
              weekOfArchive(channel(3, "Pro TV SD"))};
    // Consolidation comes before the lookup, since the group found for the first stream is
    // expected to hold all three qualities.
    service.consolidateForDisplay(family);
    group = service.groupForListStream(family.front());
    ASSERT_TRUE(group);
    context.container = container.get();
    context.sheets = &sheets;
    context.snack = &snack;
  }

  void TearDown() override {
    // Open sheets are closed before the container goes: a detached menu may still be waiting on
    // its sheet, and the context it was given holds a raw container pointer. Spinning lets its
    // last steps run while that pointer is still valid.
    while (sheets.closeTop()) {
    }
    frame::test::FrameFixture::spin(50);
    container.reset();
    LiveRulesTest::TearDown();
  }

  // Every entry and callback a live player gives, with a record of what was called.
  PlayerOptionsMenu::Live everything() {
    PlayerOptionsMenu::Live live;
    live.stream = family.front();
    live.channelGroup = group;
    live.qualityLabel = QStringLiteral("FHD");
    // Automatic arrives as an empty optional and is stored as an entry of its own, so only an
    // empty vector means that nothing was switched.
    live.onSwitchQuality = [this](std::optional<LiveQualityTier> tier) {
      switched.push_back(tier);
    };
    live.onOpenChannelList = [this] { calls.push_back("list"); };
    live.onOpenArchive = [this] { calls.push_back("archive"); };
    live.onOpenGuide = [this] { calls.push_back("guide"); };
    live.onEditGuideTransparency = [this] { calls.push_back("transparency"); };
    live.onToggleAudioOnly = [this] { calls.push_back("audio"); };
    live.onDiagnosticsChanged = [this](bool on) {
      calls.push_back(on ? "stats on" : "stats off");
      sheetOpenAtTap = sheets.hasSheet();
    };
    live.onClosed = [this] { calls.push_back("closed"); };
    return live;
  }

  // The device check has answered (this desktop counts as a TV device).
  void deviceChecked() {
    blockingWait(container->future(frame::isAndroidTvDeviceProvider));
    blockingWait(container->future(frame::isFireTvDeviceProvider));
  }

  // Gives null both when no sheet is open and when the top one holds another type, so a non-null
  // result also proves which sheet was opened.
  template <typename Content>
  Content* top() const {
    return qobject_cast<Content*>(sheets.topContent());
  }

  // Chooses row `row` of the top sheet (none: dismisses it) and lets the steps run.
  void answer(std::optional<int> row) {
    if (row) {
      sheets.finish(sheets.topId(), *row);
    } else {
      sheets.dismiss(sheets.topId());
    }
    frame::test::FrameFixture::spin(30);
  }

  frame::test::FrameFixture fixture;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::vector<LiveStream> family;
  catalogue::LiveChannelGroupService::GroupPtr group;
  ui::TvSheetHost sheets;
  ui::SnackBar snack;
  PlayerMenuContext context;
  std::vector<std::string> calls;
  std::vector<std::optional<LiveQualityTier>> switched;
  // Starts true, so a diagnostics callback that never ran can't pass for one that ran with the
  // panel closed.
  bool sheetOpenAtTap = true;
};

// This desktop counts as a TV device: no "Subtitles".
TEST_F(PlayerOptionsMenuTest, AFamilyChannelWithAWeekOfArchiveListsEveryEntryInOrder) {
  deviceChecked();
  const auto items = PlayerOptionsMenu::liveItems(context, everything());
  EXPECT_EQ(
      labelsOf(items),
      (QStringList{"Calitate stream", "Adaugă la Favorite", "Lista canale (OK)", "ARHIVĂ (Replay)",
                   "Ghid EPG", "Transparență bare EPG", "Doar audio", "Media Diagnostics",
                   "Audio Tracks", "Aspect Ratio", "HDR", "Video Scaling", "Decoder Information"}));
  QStringList subtitles;
  for (const auto& i : items) subtitles << i.subtitle;
  EXPECT_EQ(subtitles, (QStringList{"FHD", "", "", "7 zile disponibile", "", "Sus 70% · Jos 75%",
                                    "", "FPS, bitrate, codec, buffer", "Limba audio", "Auto",
                                    "HDR Auto", "Auto", ""}));
}

TEST_F(PlayerOptionsMenuTest, EntriesFollowWhatTheyAreGivenAndTheStateOfTheMoment) {
  // Makes the channel a favourite for all the cases below, then waits for the ids so that the
  // lists are built from the new state.
  blockingWait(container->read(frame::favoriteToggleProvider)(family.front()));
  blockingWait(container->future(frame::favoriteIdsProvider));
  struct Case {
    const char* name;
    std::function<void(PlayerOptionsMenu::Live&)> change;
    QStringList present;
    QStringList absent;
  };
  const Case cases[] = {
      {"no family: no quality entry",
       [](auto& l) { l.channelGroup = nullptr; },
       {},
       {"Calitate stream"}},
      {"no switch: no quality entry",
       [](auto& l) { l.onSwitchQuality = nullptr; },
       {},
       {"Calitate stream"}},
      {"no channel: no favourites entry",
       [](auto& l) { l.stream.reset(); },
       {"Lista canale (OK)"},
       {"Scoate de la Favorite", "Adaugă la Favorite"}},
      {"a favourite", [](auto&) {}, {"Scoate de la Favorite"}, {"Adaugă la Favorite"}},
      {"no archive or guide action",
       [](auto& l) {
         l.onOpenArchive = nullptr;
         l.onOpenGuide = nullptr;
       },
       {"Transparență bare EPG"},
       {"ARHIVĂ (Replay)", "Ghid EPG"}},
      {"sound only", [](auto& l) { l.audioOnly = true; }, {"Afișare video"}, {"Doar audio"}},
      {"diagnostics shown",
       [](auto& l) { l.diagnosticsShown = true; },
       {"Ascunde Media Diagnostics"},
       {"Media Diagnostics"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerOptionsMenu::Live live = everything();
    c.change(live);
    const QStringList labels = labelsOf(PlayerOptionsMenu::liveItems(context, live));
    for (const auto& label : c.present) EXPECT_TRUE(labels.contains(label)) << label.toStdString();
    // The comparison is on whole strings, so Media Diagnostics counts as absent while Ascunde
    // Media Diagnostics is in the list.
    for (const auto& label : c.absent) EXPECT_FALSE(labels.contains(label)) << label.toStdString();
  }

  // Hiding the diagnostics asks for them off.
  PlayerOptionsMenu::Live shown = everything();
  shown.diagnosticsShown = true;
  const auto items = PlayerOptionsMenu::liveItems(context, shown);
  // Tapping the entry directly runs its action without a panel, hence stats off alone and no
  // closed after it.
  find(items, "Ascunde Media Diagnostics")->onTap();
  EXPECT_EQ(calls, std::vector<std::string>{"stats off"});
}

TEST_F(PlayerOptionsMenuTest, ThePanelClosesBeforeTheChosenEntryRunsAndRunsNoneWhenDismissed) {
  deviceChecked();
  context.width = 1280;
  context.height = 720;
  playback::runDetached(PlayerOptionsMenu::showLive(context, everything()));
  auto* panel = top<PlayerOptionsSheet>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->title(), "Opțiuni player");
  EXPECT_DOUBLE_EQ(panel->dim(), 0.22);
  EXPECT_DOUBLE_EQ(panel->panelWidth(), 352);
  // Thirteen entries need 520: the list stops at 42 % of the height and scrolls.
  EXPECT_DOUBLE_EQ(panel->listHeight(), 0.42 * 720);
  // The row to answer with is the entry's place in the list, 7 here; a missing label would give
  // -1.
  const int diagnostics =
      static_cast<int>(labelsOf(panel->items()).indexOf(QStringLiteral("Media Diagnostics")));
  answer(diagnostics);
  // The entry's action comes before onClosed; with sheetOpenAtTap this fixes the order: panel
  // gone, action run, closing reported.
  EXPECT_EQ(calls, (std::vector<std::string>{"stats on", "closed"}));
  EXPECT_FALSE(sheetOpenAtTap);
  EXPECT_FALSE(sheets.hasSheet());

  calls.clear();
  playback::runDetached(PlayerOptionsMenu::showLive(context, everything()));
  ASSERT_NE(top<PlayerOptionsSheet>(), nullptr);
  answer(std::nullopt);
  EXPECT_EQ(calls, std::vector<std::string>{"closed"});
}

TEST_F(PlayerOptionsMenuTest, ThePanelKeepsWithinItsWidthsAndShortListsNeedNoScroll) {
  struct Case {
    double screenWidth;
    double width;
  };
  // A narrow screen gets the lower bound of 240, even when that is wider than the screen, and a
  // wide one the upper bound of 352. Between them the width follows the screen, 300 giving 268.
  for (const Case c : {Case{200, 240}, Case{300, 268}, Case{1920, 352}}) {
    EXPECT_DOUBLE_EQ(PlayerOptionsSheet::panelWidthFor(c.screenWidth), c.width) << c.screenWidth;
  }
  // Rows take 40 each: 3 × 40 = 120 is under 0.42 × 720 = 302.4, and 13 × 40 = 520 is under 0.42 ×
  // 1440 = 604.8, so both lists get their full height.
  EXPECT_DOUBLE_EQ(PlayerOptionsSheet::listHeightFor(3, 720), 120);
  EXPECT_DOUBLE_EQ(PlayerOptionsSheet::listHeightFor(13, 1440), 520);
}

TEST_F(PlayerOptionsMenuTest, TheQualitySheetMarksAutomaticOrTheChosenTierAndNothingElse) {
  auto& preferences = service.qualityPreferences();
  struct Case {
    const char* name;
    std::optional<LiveQualityTier> chosen;
    std::optional<int> marked;
  };
  // The mark is an index into the labels: 0 is Automat and the family's tiers follow, so HD is 2.
  // A stored tier that isn't among the labels gives no index rather than falling back to Automat.
  const Case cases[] = {
      {"automatic", std::nullopt, 0},
      {"HD chosen", LiveQualityTier::hd, 2},
      {"a tier the family lacks", LiveQualityTier::uhd4k, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The preference is stored under the group's key and outlasts the loop: the last case leaves
    // the 4K tier chosen, and the sheet shown below has no mark because of it.
    preferences.setPreference(group->key, c.chosen);
    const auto choice = PlayerOptionsMenu::qualityChoice(context, *group);
    EXPECT_EQ(choice.title, "Calitate — " + QString::fromStdString(group->displayName));
    EXPECT_EQ(choice.labels, (QStringList{"Automat", "FHD", "HD", "SD"}));
    EXPECT_EQ(choice.marked, c.marked);
  }

  // Shown with no mark: no row holds it and none takes the focus.
  playback::runDetached(PlayerOptionsMenu::showStreamQuality(
      context, group, [this](auto tier) { switched.push_back(tier); }));
  auto* sheet = top<PlayerChoiceSheet>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->markedRow(), -1);
  for (const auto& row : sheet->rows()) EXPECT_FALSE(row.checked) << row.label.toStdString();
  EXPECT_DOUBLE_EQ(sheet->maxListHeight(), 0.55 * 720);
  // The scroll: s × 56 less a quarter of the list's height, within the list.
  EXPECT_DOUBLE_EQ(sheet->scrollTarget(0, 500), 0);
  // A quarter of the list's 396 is 99, so row 5 gives 280 - 99 = 181. Row 0 would give -99 and is
  // raised to 0; row 30 would give 1581 and is cut to the maximum of 500.
  EXPECT_DOUBLE_EQ(sheet->scrollTarget(5, 500), 5 * 56 - 0.25 * 0.55 * 720);
  EXPECT_DOUBLE_EQ(sheet->scrollTarget(30, 500), 500);
  answer(std::nullopt);
  // Dismissal doesn't reach the callback, which keeps it apart from choosing Automat, where the
  // callback gets an empty optional.
  EXPECT_TRUE(switched.empty());

  // A tier, then automatic.
  for (const int row : {2, 0}) {
    playback::runDetached(PlayerOptionsMenu::showStreamQuality(
        context, group, [this](auto tier) { switched.push_back(tier); }));
    answer(row);
  }
  EXPECT_EQ(switched,
            (std::vector<std::optional<LiveQualityTier>>{LiveQualityTier::hd, std::nullopt}));
}

TEST_F(PlayerOptionsMenuTest, TheHdrSheetStoresTheChosenModeAndNothingWhenClosed) {
  const auto hdr = [this] { return container->read(frame::tvSettingsProvider).settings.hdrMode; };
  playback::runDetached(PlayerOptionsMenu::showHdrMode(context));
  auto* sheet = top<PlayerChoiceSheet>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->title(), "HDR");
  QStringList labels;
  for (const auto& row : sheet->rows()) labels << row.label;
  EXPECT_EQ(labels, (QStringList{"HDR Auto", "HDR Off", "Force SDR"}));
  EXPECT_EQ(sheet->markedRow(), 0);
  answer(std::nullopt);
  EXPECT_EQ(hdr(), data::HdrPlaybackMode::automatic);

  playback::runDetached(PlayerOptionsMenu::showHdrMode(context));
  answer(2);
  ASSERT_TRUE(
      frame::test::FrameFixture::waitFor([&] { return hdr() == data::HdrPlaybackMode::forceSdr; }));
  // The next menu shows it.
  deviceChecked();
  // The list is a temporary that lives until the end of the full expression, long enough for the
  // pointer that find returns.
  EXPECT_EQ(find(PlayerOptionsMenu::liveItems(context, everything()), "HDR")->subtitle,
            "Force SDR");
}

TEST_F(PlayerOptionsMenuTest, TrackEntriesSayTheyAreUnavailableAndDecoderInformationShowsDashes) {
  deviceChecked();
  const auto items = PlayerOptionsMenu::liveItems(context, everything());
  find(items, "Audio Tracks")->onTap();
  EXPECT_EQ(snack.text(), "Audio tracks: indisponibil pe această platformă");
  EXPECT_FALSE(sheets.hasSheet());
  // Called directly because the list for a TV device has no Subtitles entry to tap.
  PlayerOptionsMenu::showSubtitleTracks(context, nullptr);
  EXPECT_EQ(snack.text(), "Subtitles: indisponibil pe această platformă");

  // Without a monitor: the empty snapshot, every value a dash and estimated.
  find(items, "Decoder Information")->onTap();
  auto* info = top<PlayerDecoderInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->title(), "Decoder / Pipeline");
  EXPECT_FALSE(info->lines().isEmpty());
  EXPECT_EQ(info->lines(), PlayerDecoderInfo(playback::PlayerStatsSnapshot{}).lines());
  EXPECT_FALSE(info->estimatedMark().isEmpty());

  // Both format entries show the stored format and open the same picker.
  EXPECT_EQ(find(items, "Aspect Ratio")->subtitle, find(items, "Video Scaling")->subtitle);
  // With the decoder sheet still open, a tap that opened nothing would leave it on top and pass
  // the null check below.
  sheets.closeTop();
  find(items, "Video Scaling")->onTap();
  const QObject* scaling = sheets.topContent();
  ASSERT_NE(scaling, nullptr);
  // The type name is copied while the picker is open, so its content isn't needed after closeTop.
  // Comparing names shows that both entries open the same kind of sheet without naming the class
  // here.
  const QString pickerType = scaling->metaObject()->className();
  sheets.closeTop();
  frame::test::FrameFixture::spin(30);
  find(items, "Aspect Ratio")->onTap();
  ASSERT_NE(sheets.topContent(), nullptr);
  EXPECT_EQ(QString(sheets.topContent()->metaObject()->className()), pickerType);
}

}  // namespace
}  // namespace tarvio::live
