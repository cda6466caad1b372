#pragma once

namespace tarvio::live {

// The live player's options menu (Menu outside catch-up). Only whether it was asked for is kept
// today; its entries come next. UI thread only.
class LivePlayerOptionsMenu {
 public:
  bool visible() const { return m_visible; }
  void show() { m_visible = true; }

 private:
  bool m_visible = false;
};

}  // namespace tarvio::live
