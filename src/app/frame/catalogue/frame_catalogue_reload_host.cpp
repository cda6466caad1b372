/*
 * Carries out the steps of a catalogue reload and a cache drop against the providers of one
 * container. The two free functions at the end each build a host, hand it to CatalogueCacheActions
 * and await it; the host's methods then read or drive the live, movie and series notifiers by
 * kind. Category loads are started without being awaited, while the refresh of a selected list and
 * the guide's clearing are awaited. The container is held by reference and must outlive the task.
 */
#include "frame/catalogue/frame_catalogue_reload_host.h"

#include <QCoro/QCoroTask>

#include "catalogue/catalogue_cache_actions.h"
#include "catalogue/live_channel_group_service.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/background_load.h"
#include "frame/common/service_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/playback/controller_services_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/session/auth_state.h"
#include "ui/images/picture_loader.h"

namespace tarvio::frame {

using catalogue::CatalogueCacheActions;

FrameCatalogueReloadHost::FrameCatalogueReloadHost(support::state::ProviderContainer& container)
    : m_container(container) {}

FrameCatalogueReloadHost::~FrameCatalogueReloadHost() = default;

std::optional<std::int64_t> FrameCatalogueReloadHost::sessionAccountId() const {
  // An account counts only while the status is authenticated; in any other status the answer is
  // none, whatever account the state still carries.
  const auto auth = m_container.read(authProvider);
  if (auth.status != AuthStatus::authenticated) return std::nullopt;
  return accountIdOf(auth);
}

void FrameCatalogueReloadHost::startCategoriesLoad(Kind kind) {
  // Returns once the load is started, so the caller can't learn its outcome here. The watch handed
  // over is on this host's life, not on the notifier's.
  switch (kind) {
    case Kind::live:
      startBackgroundLoad(m_container.notifier(liveCategoriesProvider).load(true), m_life.watch(),
                          "live categories reload");
      break;
    case Kind::vod:
      startBackgroundLoad(m_container.notifier(vodCategoriesProvider).load(true), m_life.watch(),
                          "movie categories reload");
      break;
    case Kind::series:
      startBackgroundLoad(m_container.notifier(seriesCategoriesProvider).load(true), m_life.watch(),
                          "series categories reload");
      break;
  }
}

bool FrameCatalogueReloadHost::hasSelectedCategory(Kind kind) const {
  switch (kind) {
    case Kind::live:
      return m_container.read(liveStreamsProvider).selectedCategoryId.has_value();
    case Kind::vod:
      return m_container.read(vodMoviesProvider).selectedCategoryId.has_value();
    case Kind::series:
      return m_container.read(seriesListProvider).selectedCategoryId.has_value();
  }
  // Reached only by a value outside the three kinds; it then counts as nothing selected.
  return false;
}

QCoro::Task<void> FrameCatalogueReloadHost::refreshSelectedCategory(Kind kind) {
  switch (kind) {
    case Kind::live:
      // With no category selected the live notifier returns at once, and a failed load ends as an
      // error in its state.
      co_await m_container.notifier(liveStreamsProvider).refreshCategory();
      break;
    case Kind::vod:
      co_await m_container.notifier(vodMoviesProvider).refreshCategory();
      break;
    case Kind::series:
      co_await m_container.notifier(seriesListProvider).refreshCategory();
      break;
  }
}

QCoro::Task<void> FrameCatalogueReloadHost::clearEpgCache() {
  // The namespace is needed: a bare clearEpgCache would name this method, which takes no argument.
  co_await frame::clearEpgCache(m_container);
}

void FrameCatalogueReloadHost::clearPictureCaches() {
  // The provider may hold an empty function, and calling one would throw.
  if (const auto clear = m_container.read(clearPictureCachesProvider)) clear();
}

void FrameCatalogueReloadHost::invalidateCatalogueProviders() {
  // The repository providers are not among the six. The live notifiers look their repository up at
  // each call.
  m_container.invalidate(liveCategoriesProvider);
  m_container.invalidate(liveStreamsProvider);
  m_container.invalidate(vodCategoriesProvider);
  m_container.invalidate(vodMoviesProvider);
  m_container.invalidate(seriesCategoriesProvider);
  m_container.invalidate(seriesListProvider);
}

const support::state::Provider<ClearPictureCaches> clearPictureCachesProvider(
    "clearPictureCachesProvider", [](support::state::Ref&) {
      // The loader is looked up when the function is called, not when the provider is built.
      return ClearPictureCaches([] { ui::PictureLoader::programLoader().clearCaches(); });
    });

QCoro::Task<void> reloadAllCatalogLists(support::state::ProviderContainer& container) {
  // The host is a local of this coroutine, so it stays alive until the awaited action ends.
  FrameCatalogueReloadHost host(container);
  co_await CatalogueCacheActions::reloadAllCatalogLists(host);
}

QCoro::Task<void> dropAppCache(support::state::ProviderContainer& container) {
  FrameCatalogueReloadHost host(container);
  // Both are held in locals across the await, since the action gets only what they point to.
  auto database = container.read(databaseHelperProvider);
  auto groups = container.read(liveChannelGroupServiceProvider);
  co_await CatalogueCacheActions::dropAppCache(host, *database, *groups);
}

}  // namespace tarvio::frame
