#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "test_panel.h"
#include "tls_identity.h"

namespace tarvio::test_panel {

// How the update server sends a generated package.
struct PackageDelivery {
  bool announceLength = true;
  bool truncate = false;  // announce the whole length, send half, close
};

// The operator's update server on loopback, over https with the caller's identity (which must
// outlive it):
// - GET /downloads/<name>: the files the test set (update manifests, the rollback catalogue) as
//   JSON, and generated installer and package files of a size the test sets, their digest made
//   by the server; anything else 404.
// Every request is recorded with its query and headers (requests()). Faults are set per path
// through panel().setFault (404, an empty or non-object body, a hang); a package's own faults
// (half sent after announcing its length, no length) are set when it is added.
class UpdateServer {
 public:
  static constexpr const char* kStableManifest = "latest-windows.json";
  static constexpr const char* kBetaManifest = "latest-windows-beta.json";
  static constexpr const char* kInternalManifest = "latest-windows-internal.json";
  static constexpr const char* kRollbackCatalog = "ota-rollback-catalog.json";

  using Delivery = PackageDelivery;

  explicit UpdateServer(const TlsIdentity& tls);
  ~UpdateServer();
  UpdateServer(const UpdateServer&) = delete;
  UpdateServer& operator=(const UpdateServer&) = delete;

  void start();
  void stop();
  std::string baseUrl() const;  // "https://127.0.0.1:<port>"
  TestPanel& panel() { return m_panel; }

  // "/downloads/<name>" and its full address.
  static std::string pathOf(const std::string& name);
  std::string urlOf(const std::string& name) const;

  // Serves the body (JSON) under /downloads/<name>.
  void setFile(const std::string& name, std::string body);
  void removeFile(const std::string& name);
  // A generated file of `size` bytes under /downloads/<name>; returns its SHA-256 (lower-case
  // hexadecimal). The bytes are made while they are sent, never held whole.
  std::string addPackage(const std::string& name, std::int64_t size, Delivery delivery = {});
  // The bytes of a generated package (for tests that compare a file).
  static std::string packageBytes(const std::string& name, std::int64_t size);

  // A manifest's JSON: version, installer address and digest (none leaves the key out).
  static std::string manifest(const std::string& version, const std::optional<std::string>& exe,
                              const std::optional<std::string>& sha256,
                              const std::string& extraKeys = {});

  std::vector<RecordedRequest> requests(const std::string& name) const;
  std::vector<RecordedRequest> requests() const { return m_panel.requests(); }

 private:
  struct Package {
    std::int64_t size = 0;
    Delivery delivery{};
  };
  void serve(const httplib::Request& req, httplib::Response& res);

  TestPanel m_panel;
  mutable std::mutex m_mutex;
  std::map<std::string, std::string> m_files;
  std::map<std::string, Package> m_packages;
};

}  // namespace tarvio::test_panel
