/*
 * Works out everything a channel row draws in a single pass over its inputs. The flags build on
 * each other: the preview target comes first, then the highlight, the video and the starting strip
 * derive from it. Texts and the archive pill follow from the programme on air and the group
 * service.
 */
#include "live/channel_list_tile_values.h"

#include "catalogue/live_channel_group_service.h"
#include "live/live_channel_list_texts.h"
#include "support/text/text_functions.h"

namespace tarvio::live {

int ChannelListTileValues::numberFor(const data::LiveStream& stream, int position) {
  // Position counts from zero, so an unnumbered first channel shows 1.
  return stream.num >= 1 ? static_cast<int>(stream.num) : position + 1;
}

std::string ChannelListTileValues::loadableImageUrl(const std::string& address) {
  std::string url = support::text::trimmed(address);
  const std::string lower = support::text::lowerAscii(url);
  const bool web = (lower.starts_with("http://") && lower.size() > 7) ||
                   (lower.starts_with("https://") && lower.size() > 8);
  return web ? url : std::string();
}

ChannelListTileValues ChannelListTileValues::of(const Inputs& in,
                                                const catalogue::LiveChannelGroupService& groups) {
  ChannelListTileValues v;
  // The stream pointer must be set, while favoriteIds and nowEntry may be null.
  const data::LiveStream& stream = *in.stream;
  v.isFavorite = in.favoriteIds && in.favoriteIds->count(stream.streamId) > 0;
  v.isPreviewTarget =
      in.activeStreamId && *in.activeStreamId == stream.streamId && in.inlinePreview;
  v.highlighted = v.isPreviewTarget || in.focused;
  v.selectedOnly = in.selected && !v.isPreviewTarget;
  v.showVideo = in.inlinePreview && in.channelPreviewEnabled && v.isPreviewTarget &&
                in.previewedStreamId == stream.streamId && in.playerReady;
  // Excludes showVideo, so the strip and the video never show together.
  v.showStartingStrip = !v.showVideo && in.inlinePreview && v.isPreviewTarget &&
                        in.channelPreviewEnabled && in.hasPreviewController && in.previewStarting;
  v.focusSound = in.focusable && !in.compact && !in.livePreviewHoldsGate;
  v.listName = liveChannelListDisplayName(groups, stream);
  v.qualityLabel = liveChannelQualityBadgeLabel(stream);
  if (in.nowEntry && !in.nowEntry->title.empty()) {
    v.programmeTitle = in.nowEntry->title;
    v.timeRange = in.nowEntry->timeRangeDisplay();
    if (groups.hasArchiveForList(stream)) {
      const std::int64_t days = groups.archiveDurationDaysForList(stream);
      // A duration of 7 gives "7z"; an archive with less than one day known gives "ARH".
      v.archivePill = days >= 1 ? std::to_string(days) + "z" : "ARH";
    }
  } else {
    v.programmeTitle = "\u2014";
  }
  v.logoUrl = loadableImageUrl(stream.streamIcon);
  return v;
}

}  // namespace tarvio::live
