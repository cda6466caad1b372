#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QTemporaryDir>

#include "shifted_clock.h"
#include "support/state/provider_override.h"

class QQmlEngine;
class QQuickWindow;

namespace tarvio::frame {
class AppEntry;
class QuickDesktopWindow;
}  // namespace tarvio::frame
namespace tarvio::test_panel {
class SportsHubSeeder;
class TestPanel;
}  // namespace tarvio::test_panel

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::shot {

// The program's own root in a window, signed in to a loopback test panel of its generated
// catalogue over a temporary database and an in-memory keyring: the screens as a user sees
// them, with the panel's channels, movies and series behind global search.
class SignedInSession {
 public:
  SignedInSession(QQmlEngine& engine, QQuickWindow& window);
  ~SignedInSession();

  // Replaces a provider of the program; before start().
  void addOverride(support::state::ProviderOverride override) {
    m_extra.push_back(std::move(override));
  }
  // The panel's sport line-up with its matches on air now, and a seeded sports cache; before
  // start().
  void useSports() { m_sports = true; }
  // The same with the program's clock pinned at `nowMs` (the World Cup window, say) and the
  // competitions carrying every kind of picture a card meets; before start().
  void useSportsAt(std::int64_t nowMs);
  // Before start(), with the sports cache: more rows written over the seeded hub once the panel
  // runs (given the cache, the hub's "now" and the panel's address for pictures).
  using SportsSeed = std::function<void(test_panel::SportsHubSeeder&, std::int64_t nowMs,
                                        const std::string& pictureBase)>;
  void seedSportsWith(SportsSeed seed) { m_sportsSeed = std::move(seed); }
  // Before start(): the panel's guide around the wall clock, so its ended programmes lie
  // within the archive days.
  void useGuideAroundNow() { m_guideAroundNow = true; }
  // The panel's first category, channel, movie and series named as a badly made panel names
  // them (TestCatalogue::oddName); before start().
  void useOddNames() { m_oddNames = true; }
  // The panel takes the sign-in but answers 500 to every list (categories and their items), as a
  // broken panel would at start; before start().
  void useDeadLists() { m_deadLists = true; }
  // A panel of this many live channels over six categories (the benchmarks' crowded
  // catalogue); before start().
  void useLiveChannels(int channels) { m_liveChannels = channels; }
  // Signs in to this panel as demo / demo (a test_panel_server, the demo's) instead of a
  // loopback panel of its own; before start().
  void usePanel(std::string url) { m_outsidePanel = std::move(url); }
  // Starts the root and signs in; false with the reason when either fails.
  bool start(QString* error);
  // "/" stays on the splash; any other path waits for the splash to leave first.
  bool go(const std::string& path, QString* error);
  // The root's provider container (after start).
  support::state::ProviderContainer& container();
  // For the backend controls (after start): a second answering backend and a dead one in the
  // route catalogue, probed, and a few start-up samples of this device through the active one.
  bool seedBackends(QString* error);

 private:
  QTemporaryDir m_dir;
  std::unique_ptr<test_panel::TestPanel> m_panel;
  std::unique_ptr<test_panel::TestPanel> m_secondBackend;
  std::unique_ptr<frame::QuickDesktopWindow> m_desktop;
  std::unique_ptr<frame::AppEntry> m_entry;
  QQmlEngine& m_engine;
  std::vector<support::state::ProviderOverride> m_extra;
  bool m_sports = false;
  std::unique_ptr<ShiftedClock> m_sportsClock;
  SportsSeed m_sportsSeed;
  bool m_guideAroundNow = false;
  bool m_oddNames = false;
  bool m_deadLists = false;
  int m_liveChannels = 0;
  std::string m_outsidePanel;
};

}  // namespace tarvio::shot
