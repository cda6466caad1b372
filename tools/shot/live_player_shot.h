#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "data/records/live_stream.h"
#include "frame/common/service_scope.h"
#include "media_panel_session.h"

class QQuickItem;
class QQuickWindow;

namespace tarvio::live {
class LivePlayerScreenViewModel;
}

namespace tarvio::shot {

// The live player's scene: signed in to a loopback test panel whose channels play from a media
// server of solid colours, one per stream id, with the panel's channel list as the session.
class LivePlayerShot {
 public:
  // `hls`: the channels play as live HLS instead of MPEG-TS.
  explicit LivePlayerShot(bool hls = false);
  ~LivePlayerShot();

  // Signs in and stores the session; false with the reason when that fails.
  bool start(QString* error);
  // Once the scene shows: waits for the first picture, then types "12" ("" view), shows the
  // programme details over the guide bar ("details") or opens the guide transparency sheet
  // ("transparency"), the picture-format picker ("picker"), the guide and archive panel
  // ("archive"), or replays a programme with the catch-up bar ("catchup-bar"), the stop question
  // ("catchup-stop") or a failed replay ("catchup-error"), or opens the quick channel list with
  // its second row previewed ("quick-list") or its category picker ("quick-picker").
  void settle(QQuickWindow& window);
  void setView(QString view) { m_view = std::move(view); }
  // Waits until the player's keys have the focus (the start has ended).
  static bool waitForStart(QQuickWindow& window, int timeoutMs);
  // The session's channels, and the address of a channel's stream on the media server.
  const std::vector<data::LiveStream>& channels() const { return m_channels; }
  std::string streamUrl(std::int64_t streamId) const;
  // The signed-in container as the player's page takes it (`services`); null before start().
  frame::ServiceScope* services() const { return m_session.services(); }

 private:
  void settleCatchup(QQuickWindow& window);
  static live::LivePlayerScreenViewModel* screenOf(QQuickWindow& window);

  bool m_hls;
  QString m_view;
  MediaPanelSession m_session;
  std::vector<data::LiveStream> m_channels;
};

}  // namespace tarvio::shot
