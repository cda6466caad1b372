#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QTemporaryDir>

class QQuickItem;
class QQuickWindow;

namespace tarvio::support::state {
class ProviderContainer;
}
namespace tarvio::test_panel {
class MediaLibrary;
class MediaServer;
class TestPanel;
}  // namespace tarvio::test_panel

namespace tarvio::shot {

// The live player's scene: signed in to a loopback test panel whose channels play from a media
// server of solid colours, one per stream id, with the panel's channel list as the session.
class LivePlayerShot {
 public:
  LivePlayerShot();
  ~LivePlayerShot();

  // Signs in and stores the session; false with the reason when that fails.
  bool start(QString* error);
  // Once the scene shows: waits for the first picture, then types "12".
  void settle(QQuickWindow& window);

 private:
  QTemporaryDir m_dir;
  std::unique_ptr<test_panel::TestPanel> m_panel;
  std::unique_ptr<test_panel::MediaLibrary> m_media;
  std::unique_ptr<test_panel::MediaServer> m_server;
  std::unique_ptr<support::state::ProviderContainer> m_container;
};

}  // namespace tarvio::shot
