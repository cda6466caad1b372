#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/frame/frame_test_fixture.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::live::test {

// A signed-in program state on the loopback panel for the live TV screen as QML makes it: the
// container a page's `services` hands it (scene()), the panel's categories loaded, the remembered
// browse position, and a router past the session's first stop at home.
class LiveScreenSession {
 public:
  struct Options {
    test_panel::CatalogueSize size{.liveCategories = 3, .channelsPerCategory = 12};
    bool channelPreview = false;
    std::optional<std::string> rememberedCategory{"2"};
    std::optional<std::int64_t> rememberedChannel{1000 + 12 + 6};
    // Parental control on in PIN mode, with no unlock: restricted channels are locked.
    bool parentalControl = false;
    // The panel's guide puts each channel's second programme on air at this time (epoch
    // seconds); none: the panel's fixed time.
    std::optional<std::int64_t> guideNowSec{};
    // Called on the panel before it is used (extra routes).
    std::function<void(test_panel::TestPanel&)> preparePanel{};
  };

  explicit LiveScreenSession(Options options);
  ~LiveScreenSession();

  bool ready() const { return m_ready; }
  frame::test::FrameFixture& fixture() { return *m_fixture; }
  support::state::ProviderContainer& container() { return *m_container; }
  // The initial properties of a scene whose root binds `services` into the screen.
  QVariantMap scene() { return frame::test::servicesOf(*m_scope); }
  support::router::Router& router() { return *m_router; }

 private:
  std::unique_ptr<frame::test::FrameFixture> m_fixture;
  std::unique_ptr<support::state::ProviderContainer> m_container;
  std::unique_ptr<frame::ServiceScope> m_scope;
  std::shared_ptr<support::router::Router> m_router;
  bool m_ready = false;
};

}  // namespace tarvio::live::test
