#pragma once

#include <string>

#include "support/json/value.h"

namespace tarvio::data {

// One update manifest as the operator's update server publishes it. Package addresses are kept
// as read: the update check judges them (only https is ever fetched).
struct AppUpdateManifest {
  std::string version{};  // dotted numbers, optionally "+" and a build number
  std::string apk{};      // Android package address
  std::string sha256{};   // lower-cased on reading
  std::string changelog{};
  std::string exe{};       // Windows installer address
  std::string zip{};       // zip package address
  std::string platform{};  // "windows" for a Windows manifest

  // Throws JsonTypeError when a text key (also "msix", also inside an object under "beta")
  // holds another kind of value; "size_bytes" is never a reason to fail.
  static AppUpdateManifest fromJson(const support::json::Value& object);

  // The installer, else the Android package, else the zip package, else "".
  const std::string& packageUrl() const;
  bool isWindows() const;
  // The digest is exactly 64 hexadecimal characters.
  bool hasValidSha256() const;

  bool operator==(const AppUpdateManifest&) const = default;
};

}  // namespace tarvio::data
