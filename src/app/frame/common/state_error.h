#pragma once

#include <stdexcept>

namespace tarvio::frame {

// A provider asked for in a state that cannot give it ("Not authenticated").
class StateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tarvio::frame
