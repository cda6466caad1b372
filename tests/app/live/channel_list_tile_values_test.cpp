/*
 * Checks how the values of a channel list tile are worked out from its inputs. Most tests fill
 * ChannelListTileValues::Inputs, call of() with the fixture's service and compare the returned
 * fields. The inputs hold plain pointers to the stream, the current programme and the favourites,
 * so those objects must live until of() returns. The service carries state that changes results,
 * such as the operator panel flag, the display families and the list mode, so it is set up before
 * the values are read. The last test leaves the tile and asks the shared label functions directly.
 */
#include "live/channel_list_tile_values.h"

#include <gtest/gtest.h>

#include "app/catalogue/live_rules_fixture.h"
#include "live/live_channel_list_texts.h"

namespace tarvio::live {
namespace {

using catalogue::test::channel;
using data::LiveStream;

class ChannelListTileValuesTest : public catalogue::test::LiveRulesTest {
 protected:
  static data::EpgEntry programme(std::string title) {
    data::EpgEntry entry;
    entry.title = std::move(title);
    return entry;
  }
  // The day count is passed as it is; 0 describes a channel that has an archive but states no
  // length.
  static LiveStream archived(std::int64_t id, std::int64_t days) {
    LiveStream s = channel(id, "Film Now");
    s.tvArchive = true;
    s.tvArchiveDuration = days;
    return s;
  }
};

TEST_F(ChannelListTileValuesTest, ProgrammeBlockAndArchivePill) {
  const data::EpgEntry titled = programme("Știrile");
  const data::EpgEntry untitled = programme("");
  struct Case {
    const char* name;
    LiveStream stream;
    const data::EpgEntry* now;
    const char* title;
    const char* pill;
  };
  // The pill needs both an archive and a programme with a title: without a title the tile shows a
  // dash and no pill, even with seven days of archive. A length of 0 counts as 7 days, hence "7z".
  const Case cases[] = {
      {"archive, no programme", archived(1, 7), nullptr, "\u2014", ""},
      {"archive, untitled programme", archived(1, 7), &untitled, "\u2014", ""},
      {"seven archive days", archived(1, 7), &titled, "Știrile", "7z"},
      {"archive of unknown length: the default days", archived(1, 0), &titled, "Știrile", "7z"},
      {"no archive", channel(2, "Film Now"), &titled, "Știrile", ""},
  };
  service.setOnOperatorPanel(false);  // the panel's own archive flags
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChannelListTileValues::Inputs in;
    in.stream = &c.stream;
    in.nowEntry = c.now;
    const auto v = ChannelListTileValues::of(in, service);
    EXPECT_EQ(v.programmeTitle, c.title);
    EXPECT_EQ(v.archivePill, c.pill);
  }
}

TEST_F(ChannelListTileValuesTest, PreviewTargetSelectionAndVideo) {
  const LiveStream stream = channel(5, "Film Now");
  struct Case {
    const char* name;
    bool inlinePreview;
    std::optional<std::int64_t> active;
    bool selected;
    bool previewEnabled;
    bool starting;
    bool ready;
    bool target, selectedOnly, video, strip;
  };
  // A target needs inline preview and an active id equal to the tile's 5; `selectedOnly` is a
  // selection on a tile that is not the target. Row two is the target, enabled and ready, so it
  // shows video. Row three is still starting, so it shows the strip. Row four is the target too,
  // but with previews off it shows neither, although both starting and ready are set.
  const Case cases[] = {
      {"active but not inline: only the selection counts", false, 5, true, true, false, true, false,
       true, false, false},
      {"inline target with a ready player", true, 5, true, true, false, true, true, false, true,
       false},
      {"inline target while starting: the strip", true, 5, false, true, true, false, true, false,
       false, true},
      {"preview off: no video, no strip", true, 5, false, false, true, true, true, false, false,
       false},
      {"another channel active", true, 6, true, true, false, true, false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChannelListTileValues::Inputs in;
    in.stream = &stream;
    in.inlinePreview = c.inlinePreview;
    in.activeStreamId = c.active;
    in.selected = c.selected;
    in.channelPreviewEnabled = c.previewEnabled;
    // The preview controller exists and holds channel 5 in each row, so the differences come from
    // the inputs set above and below.
    in.hasPreviewController = true;
    in.previewedStreamId = 5;
    in.previewStarting = c.starting;
    in.playerReady = c.ready;
    const auto v = ChannelListTileValues::of(in, service);
    EXPECT_EQ(v.isPreviewTarget, c.target);
    // The highlight goes with the preview target, not with the selection: the first row is
    // selected and yet not highlighted.
    EXPECT_EQ(v.highlighted, c.target);
    EXPECT_EQ(v.selectedOnly, c.selectedOnly);
    EXPECT_EQ(v.showVideo, c.video);
    EXPECT_EQ(v.showStartingStrip, c.strip);
  }
}

TEST_F(ChannelListTileValuesTest, FavouritesFocusSoundAndNumbers) {
  const LiveStream stream = channel(5, "Film Now");
  ChannelListTileValues::Inputs in;
  in.stream = &stream;
  EXPECT_FALSE(ChannelListTileValues::of(in, service).isFavorite);  // no set yet: not a favourite
  // The set is passed by address, so it has to outlive the calls below that reuse `in`.
  const std::set<std::int64_t> favourites{5};
  in.favoriteIds = &favourites;
  EXPECT_TRUE(ChannelListTileValues::of(in, service).isFavorite);

  struct Sound {
    bool focusable, compact, previewHoldsGate, sound;
  };
  // The first row has all three conditions right: focusable, not compact, and no preview holding
  // the gate. Each later row breaks exactly one of them, and one is enough to silence the sound.
  for (const Sound s : {Sound{true, false, false, true}, Sound{true, true, false, false},
                        Sound{true, false, true, false}, Sound{false, false, false, false}}) {
    in.focusable = s.focusable;
    in.compact = s.compact;
    in.livePreviewHoldsGate = s.previewHoldsGate;
    EXPECT_EQ(ChannelListTileValues::of(in, service).focusSound, s.sound);
  }

  LiveStream numbered = stream;
  numbered.num = 12;
  // The channel's own number wins over the list position. A number of 0 means none, and the
  // zero-based index 3 then becomes 4.
  EXPECT_EQ(ChannelListTileValues::numberFor(numbered, 3), 12);
  numbered.num = 0;
  EXPECT_EQ(ChannelListTileValues::numberFor(numbered, 3), 4);
}

TEST_F(ChannelListTileValuesTest, OnlyWebAddressesLoad) {
  struct Case {
    const char* address;
    const char* url;
  };
  // Surrounding blanks are trimmed, and the scheme is matched whatever its case but returned as
  // written. An http address without a host gives nothing, as do local paths, resources and inline
  // data.
  const Case cases[] = {
      {"http://127.0.0.1:8080/logo.png", "http://127.0.0.1:8080/logo.png"},
      {"  HTTPS://cdn.example/a.png ", "HTTPS://cdn.example/a.png"},
      {"   ", ""},
      {"", ""},
      {"file:///etc/passwd", ""},
      {"qrc:/assets/x.png", ""},
      {"data:image/png;base64,AAAA", ""},
      {"/var/tmp/logo.png", ""},
      {"http://", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(ChannelListTileValues::loadableImageUrl(c.address), c.url);
    // The same address is sent through the channel's icon as well, to show that of() applies this
    // filter and does not hand the raw text to the view.
    LiveStream s = channel(1, "X");
    s.streamIcon = c.address;
    ChannelListTileValues::Inputs in;
    in.stream = &s;
    EXPECT_EQ(ChannelListTileValues::of(in, service).logoUrl, c.url);
  }
}

TEST_F(ChannelListTileValuesTest, NameAndQualityFollowTheSharedFamilies) {
  // No tier in the name and no family: the standard tier.
  EXPECT_EQ(liveChannelQualityBadgeLabel(channel(15, "Film Now")), "SD");
  // A resolution or codec mark in the name becomes the badge: "H265" is shown as it is, without
  // falling back to "SD".
  EXPECT_EQ(liveChannelQualityBadgeLabel(channel(12, "Digi Sport 1 4K")), "4K");
  EXPECT_EQ(liveChannelQualityBadgeLabel(channel(17, "Film Now H265")), "H265");
  // Must come before the display name is asked for, since it builds the families in the service
  // that the lookup uses.
  service.consolidateForDisplay(
      {channel(3, "Antena 3 HD", "antena3.ro"), channel(4, "Antena 3 CNN SD")});
  // The name passed is empty, so the text can only come from the family found by id 4. "HD" is
  // carried by channel 3 alone, which shows that the two channels were joined.
  EXPECT_EQ(liveChannelListDisplayName(service, channel(4, "")), "Antena 3 CNN HD");
  // The list mode of the one service changes the names every list shows.
  service.setListMode(data::LiveListMode::normal);
  // Here the real name has to be passed, as normal mode works from the channel's own name: it
  // keeps the "SD" and turns "CNN" into "Cnn".
  EXPECT_EQ(liveChannelListDisplayName(service, channel(4, "Antena 3 CNN SD")), "Antena 3 Cnn SD");
}

}  // namespace
}  // namespace tarvio::live
