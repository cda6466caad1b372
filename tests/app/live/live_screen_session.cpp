/*
 * Builds the signed-in state for live screen tests in its constructor, where each step relies on
 * the ones before: fixture, provider container, login, categories, settings, router and service
 * scope. The ready flag is set last. If the login fails or no categories arrive in time, the
 * constructor returns early with router and scope still null, so callers must check ready() before
 * scene() or router(), which dereference them.
 */
#include "live_screen_session.h"

#include "data/local/parental_settings_dao.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/common/service_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"

namespace tarvio::live::test {

using frame::test::FrameFixture;
using support::blockingWait;

LiveScreenSession::LiveScreenSession(Options options)
    : m_fixture(options.guideNowSec
                    ? std::make_unique<FrameFixture>(options.size, *options.guideNowSec)
                    : std::make_unique<FrameFixture>(options.size)) {
  if (options.preparePanel) options.preparePanel(m_fixture->panel);
  auto yes = [](support::state::Ref&) -> QCoro::Task<bool> { co_return true; };
  m_container = std::make_unique<support::state::ProviderContainer>(m_fixture->overrides({
      frame::catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles()),
      frame::isAndroidTvDeviceProvider.overrideWith(yes),
  }));
  auto& c = *m_container;
  c.read(frame::liveCategoriesProvider);
  c.read(frame::liveStreamsProvider);
  c.read(frame::channelEpgProvider);
  c.notifier(frame::contentCacheReadyProvider).set(true);
  if (!blockingWait(
          c.notifier(frame::authProvider).loginFromResolvedCredentials(m_fixture->credentials()))) {
    return;
  }
  if (!FrameFixture::waitFor(
          [&] { return !c.notifier(frame::liveCategoriesProvider).state().categories.empty(); })) {
    return;
  }
  auto settings = c.notifier(frame::tvSettingsProvider).state().settings;
  // Changes one field of a copy of the current settings and writes the whole back, so the others
  // keep their values.
  settings.channelPreviewEnabled = options.channelPreview;
  blockingWait(c.notifier(frame::tvSettingsProvider).update(settings));
  if (options.parentalControl) {
    data::ParentalConfig config;
    config.enabled = true;
    config.adultMode = data::AdultContentMode::pin;
    data::ParentalSettingsDao dao(*c.read(frame::databaseHelperProvider));
    // The configuration is stored per account id, which exists only once the login above has made
    // a session.
    blockingWait(dao.saveConfig(c.read(frame::authProvider).session->account.id, config));
  }
  if (options.rememberedCategory) {
    blockingWait(c.notifier(frame::appPreferencesProvider)
                     .setLastLiveBrowse(options.rememberedCategory, options.rememberedChannel));
  }
  m_router = c.read(frame::appRouterProvider);
  m_router->go("/live");  // the session's first stop is home
  m_router->go("/live");
  m_scope = std::make_unique<frame::ServiceScope>(c);
  m_ready = true;
}

LiveScreenSession::~LiveScreenSession() {
  FrameFixture::spin(1300);  // the waits of a gone screen end
  // Users go before what they use: router and scope come from the container, and the container was
  // built with the fixture's overrides.
  m_router.reset();
  m_scope.reset();
  m_container.reset();
  m_fixture.reset();
}

}  // namespace tarvio::live::test
