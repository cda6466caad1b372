#include "vod/vod_detail_prefetch_scope.h"

#include "playback/vod_playback_prefetch_service.h"

namespace tarvio::vod {

VodDetailPrefetchScope::VodDetailPrefetchScope(QQuickItem* parent) : QQuickItem(parent) {
  playback::registerVodPlaybackPrefetchStopCallback();
}

VodDetailPrefetchScope::~VodDetailPrefetchScope() {
  playback::VodPlaybackPrefetchService::instance().cancel();
}

}  // namespace tarvio::vod
