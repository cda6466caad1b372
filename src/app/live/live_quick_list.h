#pragma once

#include <cstdint>
#include <optional>

namespace tarvio::live {

// The live player's quick channel list while it shows over the picture (whether it shows is the
// overlay's top layer): its category picker and the channel it previews. The list itself comes
// next; the Back rules read these flags today. UI thread only.
class LiveQuickList {
 public:
  bool pickerOpen() const { return m_pickerOpen; }
  void setPickerOpen(bool open) { m_pickerOpen = open; }
  std::optional<std::int64_t> previewStreamId() const { return m_previewStreamId; }
  void setPreviewStreamId(std::optional<std::int64_t> id) { m_previewStreamId = id; }
  // Whether the player was ready when the list last looked; true: it changed.
  bool notePlayerReady(bool ready);
  // The list closes: the picker with it.
  void closed() { m_pickerOpen = false; }

 private:
  bool m_pickerOpen = false;
  std::optional<std::int64_t> m_previewStreamId;
  bool m_playerReady = false;
};

}  // namespace tarvio::live
