/*
 * Reads an update manifest from JSON and answers which package it offers, whether it is meant for
 * Windows, and whether its digest is well formed.
 */
#include "data/records/app_update_manifest.h"

#include "data/records/package_fields.h"
#include "support/json/lenient.h"
#include "support/text/text_functions.h"

namespace tarvio::data {

using namespace support::json;

AppUpdateManifest AppUpdateManifest::fromJson(const Value& o) {
  requireObject(o, "AppUpdateManifest");
  AppUpdateManifest m{
      .version = text(o, "version"),
      .apk = text(o, "apk"),
      .sha256 = support::text::lowerAscii(text(o, "sha256")),
      .changelog = text(o, "changelog"),
      .exe = text(o, "exe"),
      .zip = text(o, "zip"),
      .platform = text(o, "platform"),
  };
  (void)text(o, "msix");  // type-checked only
  // Read for its type checks alone: a wrongly typed text inside "beta" throws from here, and the
  // nested manifest is dropped, so the outer fields stay as read.
  if (const Value beta = o["beta"]; beta.isObject()) (void)fromJson(beta);
  return m;
}

const std::string& AppUpdateManifest::packageUrl() const {
  if (!exe.empty()) return exe;
  if (!apk.empty()) return apk;
  return zip;
}

bool AppUpdateManifest::isWindows() const {
  return platform == "windows" || !exe.empty() || !zip.empty();
}

bool AppUpdateManifest::hasValidSha256() const { return isSha256Hex(sha256); }

}  // namespace tarvio::data
