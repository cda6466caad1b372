#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::playback {

// libmpv refused a request; code is libmpv's error code. The text never holds a stream address.
class MpvError : public std::runtime_error {
 public:
  MpvError(int code, const std::string& what) : std::runtime_error(what), m_code(code) {}
  int code() const { return m_code; }

 private:
  int m_code;
};

// An engine operation reached a player after its disposal.
class PlayerDisposedError : public std::runtime_error {
 public:
  PlayerDisposedError() : std::runtime_error("the player has been disposed") {}
};

}  // namespace tarvio::playback
