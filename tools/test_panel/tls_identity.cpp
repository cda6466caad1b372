/*
 * Makes a key and a certificate signed with it in the constructor, and owns both until
 * destruction. The signature covers the other fields, so they are all filled in before signing.
 * The certificate's text form, which leaves the key out, is also what gets handed to Qt when the
 * process is told to trust it.
 */
#include "tls_identity.h"

#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QSslCertificate>
#include <QSslConfiguration>

namespace tarvio::test_panel {

namespace {

// 127.0.0.1 and the radio directory panel's mirror addresses.
char kAltNames[] =
    "IP:127.0.0.1,IP:127.0.0.2,IP:127.0.0.3,IP:127.0.0.4,IP:127.0.0.5,IP:127.0.0.6,IP:127.0.0.7";

}  // namespace

TlsIdentity::TlsIdentity() {
  m_key = EVP_EC_gen("P-256");
  m_certificate = X509_new();
  if (!m_key || !m_certificate) throw std::runtime_error("test TLS identity: no key");
  // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(m_certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(m_certificate), 1);
  // Seconds from now: valid since an hour ago, so a slightly slow clock still accepts it, and for
  // one day ahead.
  X509_gmtime_adj(X509_getm_notBefore(m_certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(m_certificate), 24 * 3600);
  X509_set_pubkey(m_certificate, m_key);
  X509_NAME* name = X509_get_subject_name(m_certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, as a self-signed certificate needs.
  X509_set_issuer_name(m_certificate, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, m_certificate, m_certificate, nullptr, nullptr, 0);
  X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, kAltNames);
  if (!altName) throw std::runtime_error("test TLS identity: no subject alternative name");
  // The certificate takes its own copy, so this one is still ours to free.
  X509_add_ext(m_certificate, altName, -1);
  X509_EXTENSION_free(altName);
  if (X509_sign(m_certificate, m_key, EVP_sha256()) <= 0) {
    throw std::runtime_error("test TLS identity: signing failed");
  }
}

TlsIdentity::~TlsIdentity() {
  X509_free(m_certificate);
  EVP_PKEY_free(m_key);
}

std::string TlsIdentity::pem() const {
  BIO* out = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(out, m_certificate);
  char* data = nullptr;
  const long size = BIO_get_mem_data(out, &data);
  // data points into the BIO's own buffer, so the text is copied before the BIO is freed.
  std::string pem(data, static_cast<std::size_t>(size));
  BIO_free(out);
  return pem;
}

void TlsIdentity::trustInThisProcess() const {
  // This is a copy of the default, so the change takes effect only once it is set back below.
  QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
  trusted.addCaCertificate(QSslCertificate(QByteArray::fromStdString(pem())));
  QSslConfiguration::setDefaultConfiguration(trusted);
}

}  // namespace tarvio::test_panel
