#pragma once

#include <optional>
#include <string>

namespace tarvio::frame {

// What the diagnostics and the device flags know of this computer.
struct DeviceDiagnosticsInfo {
  std::string deviceName{};
  std::string deviceKind{};
  bool isFireTv = false;
  bool isTvDevice = false;
  std::string osVersion{};
  std::optional<std::string> playbackUserAgent{};
  std::string decoderLabel{};

  bool operator==(const DeviceDiagnosticsInfo&) const = default;
};

}  // namespace tarvio::frame
