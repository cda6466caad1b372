/*
 * Builds the container that movie and series screen tests run on, from the loopback panel up to
 * the router and the service scope, and takes it down again. The steps depend on each other: the
 * overrides must exist before the container does, and the remembered browse positions are stored
 * only after sign-in and listing. A failed sign-in or listing adds a test failure and returns
 * early, which leaves the router and the scope null, so router() and services() may be used only
 * once ready() is true.
 */
#include "vod_screen_session.h"

#include <gtest/gtest.h>

#include "catalogue/metadata_service.h"
#include "data/config/operator_settings.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/service_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_providers.h"

namespace tarvio::vod::test {

using frame::test::FrameFixture;
using support::blockingWait;

VodScreenSession::VodScreenSession(Options options)
    : m_fixture(std::make_unique<FrameFixture>(options.size)) {
  if (options.preparePanel) options.preparePanel(m_fixture->panel);
  auto yes = [](support::state::Ref&) -> QCoro::Task<bool> { co_return true; };
  auto no = [](support::state::Ref&) -> QCoro::Task<bool> { co_return false; };
  std::vector<support::state::ProviderOverride> overrides{
      frame::catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles()),
      frame::isAndroidTvDeviceProvider.overrideWith(yes),
      frame::isFireTvDeviceProvider.overrideWith(no),
  };
  for (auto& o : options.overrides) overrides.push_back(std::move(o));
  m_container = std::make_unique<support::state::ProviderContainer>(
      m_fixture->overrides(std::move(overrides)));
  auto& c = *m_container;
  // The results are dropped: the reads are made for their effect on the container, ahead of the
  // sign-in, and the wait below looks at the two category states.
  c.read(frame::vodCategoriesProvider);
  c.read(frame::vodMoviesProvider);
  c.read(frame::seriesCategoriesProvider);
  c.read(frame::seriesListProvider);
  c.notifier(frame::contentCacheReadyProvider).set(true);
  if (!blockingWait(
          c.notifier(frame::authProvider).loginFromResolvedCredentials(m_fixture->credentials()))) {
    ADD_FAILURE() << "the sign-in to the loopback panel failed";
    return;
  }
  // A loaded machine (the whole suite at once) takes its time over the first lists.
  const bool listed = FrameFixture::waitFor(
      [&] {
        return !c.notifier(frame::vodCategoriesProvider).state().categories.empty() &&
               !c.notifier(frame::seriesCategoriesProvider).state().categories.empty();
      },
      30000);
  if (!listed) {
    ADD_FAILURE() << "the movie and series categories were not listed";
    return;
  }
  // The device answer comes from a coroutine, so it may have no value at the first read.
  FrameFixture::waitFor([&] { return c.read(frame::isAndroidTvDeviceProvider).hasValue(); });
  auto& preferences = c.notifier(frame::appPreferencesProvider);
  // A remembered movie counts only together with its category; given alone, it is not stored.
  if (options.rememberedMovieCategory) {
    blockingWait(preferences.setLastVodMovieBrowse(options.rememberedMovieCategory,
                                                   options.rememberedMovie));
  }
  // Options has no remembered series, so 0 goes in beside the category.
  if (options.rememberedSeriesCategory) {
    blockingWait(preferences.setLastSeriesBrowse(options.rememberedSeriesCategory, 0));
  }
  m_router = c.read(frame::appRouterProvider);
  m_router->go("/movies");  // the session's first stop is home
  m_router->go("/movies");
  m_scope = std::make_unique<frame::ServiceScope>(*m_container);
  // Set last, so true means that neither early return was taken.
  m_ready = true;
}

support::state::ProviderOverride VodScreenSession::localMetadata() {
  // The metadata service keeps the session's own database but gets an empty TVmaze address and a
  // TMDB address on the loopback interface.
  return frame::metadataServiceProvider.overrideWith([](support::state::Ref& ref) {
    data::OperatorSettings settings;
    settings.tvmazeBaseUrl.clear();
    return std::make_shared<catalogue::MetadataService>(
        *ref.read(frame::databaseHelperProvider), settings,
        catalogue::MetadataService::Options{.tmdbBaseUrl = "http://127.0.0.1:9"});
  });
}

VodScreenSession::~VodScreenSession() {
  FrameFixture::spin(300);
  // The scope refers to the container, and the container works against the fixture's panel, so
  // they go in that order.
  m_scope.reset();
  m_router.reset();
  FrameFixture::endAndSettle(m_container);
  m_fixture.reset();
}

}  // namespace tarvio::vod::test
