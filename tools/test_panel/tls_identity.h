#pragma once

#include <string>

struct evp_pkey_st;
struct x509_st;

namespace tarvio::test_panel {

// A self-signed certificate for 127.0.0.1 (and 127.0.0.2 to 127.0.0.7) and its key, made at run
// time, so that a TestPanel can serve https on loopback.
class TlsIdentity {
 public:
  TlsIdentity();
  ~TlsIdentity();
  TlsIdentity(const TlsIdentity&) = delete;
  TlsIdentity& operator=(const TlsIdentity&) = delete;

  x509_st* certificate() const { return m_certificate; }
  evp_pkey_st* key() const { return m_key; }
  std::string pem() const;
  // Adds the certificate to the CA certificates of Qt's default TLS configuration, so that the
  // process's own clients accept this panel.
  void trustInThisProcess() const;

 private:
  evp_pkey_st* m_key = nullptr;
  x509_st* m_certificate = nullptr;
};

}  // namespace tarvio::test_panel
