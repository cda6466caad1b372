#pragma once

#include <memory>

#include "app/frame/frame_test_fixture.h"
#include "app/settings/update_test_fixture.h"
#include "settings/app_update_providers.h"
#include "support/state/provider_container.h"

namespace tarvio::settings::test {

// The loopback panel and the loopback update server, and a container whose update repository
// reads that server; the container ends (and settles) with the fixture.
class PanelAndUpdatesFixture : public frame::test::FrameFixture, public UpdateFixture {
 public:
  PanelAndUpdatesFixture()
      : container(std::make_unique<support::state::ProviderContainer>(
            overrides({appUpdateRepositoryProvider.overrideWithValue(repository())}))) {}
  ~PanelAndUpdatesFixture() { endAndSettle(container); }

  std::unique_ptr<support::state::ProviderContainer> container;
};

}  // namespace tarvio::settings::test
