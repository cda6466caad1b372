#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::radio {

// A directory request that no mirror answered. Its text is the one sentence the radio screens
// show.
class RadioBrowserApiException : public std::runtime_error {
 public:
  static constexpr const char* kMessage =
      "Catalogul Radio Browser nu este disponibil momentan. Verificați conexiunea și apăsați "
      "Reîncarcă.";

  RadioBrowserApiException() : std::runtime_error(kMessage) {}
  std::string message() const { return what(); }
};

}  // namespace tarvio::radio
