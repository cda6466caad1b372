#pragma once

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::frame {

// The state container of the running program, for the QML-made view models of the frame. The
// app entry sets it for the life of the window; nothing else does.
class FrameScope {
 public:
  static support::state::ProviderContainer* container() { return s_container; }
  static void setContainer(support::state::ProviderContainer* container) {
    s_container = container;
  }

 private:
  static inline support::state::ProviderContainer* s_container = nullptr;
};

}  // namespace tarvio::frame
