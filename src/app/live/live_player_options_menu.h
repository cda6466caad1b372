#pragma once

namespace tarvio::live {

// Whether the live player's options panel is open: the screen opens one at a time and shows its
// overlay again once it has closed. UI thread only.
class LivePlayerOptionsMenu {
 public:
  bool visible() const { return m_visible; }
  void show() { m_visible = true; }
  void closed() { m_visible = false; }

 private:
  bool m_visible = false;
};

}  // namespace tarvio::live
