#pragma once

#include <memory>

#include <QCoro/QCoroTask>

#include "app/frame/frame_test_fixture.h"
#include "frame/common/service_scope.h"
#include "frame/home/cinema_shell_providers.h"
#include "support/state/provider_container.h"

namespace tarvio::home::test {

// The program's state for the classic home as its page gets it: a temporary database, the
// loopback panel, no one signed in and the cinematic home off, so the tests fill the lanes.
struct ClassicHomeProgram : frame::test::FrameFixture {
  ClassicHomeProgram()
      : container(std::make_unique<support::state::ProviderContainer>(
            overrides({frame::cosmicHomeEnabledProvider.overrideWith(
                [](support::state::Ref&) -> QCoro::Task<bool> { co_return false; })}))),
        scope(std::make_unique<frame::ServiceScope>(*container)) {}
  ~ClassicHomeProgram() {
    scope.reset();
    endAndSettle(container);
  }
  // The scene's initial properties: the page's `services`.
  QVariantMap page() { return frame::test::servicesOf(*scope); }

  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
};

}  // namespace tarvio::home::test
