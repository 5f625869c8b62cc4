#pragma once
// A self-signed certificate for "localhost" on a new P-256 key, valid for a day: what the
// local servers of the tests present, trusted by the client through QM_CA_FILE.
#include <filesystem>

using X509 = struct x509_st;
using EVP_PKEY = struct evp_pkey_st;

namespace testkit {

class LocalhostCertificate {
public:
    LocalhostCertificate();
    ~LocalhostCertificate();
    LocalhostCertificate(const LocalhostCertificate&) = delete;
    LocalhostCertificate& operator=(const LocalhostCertificate&) = delete;

    bool Made() const { return cert_ != nullptr; }
    X509* Certificate() const { return cert_; }
    EVP_PKEY* Key() const { return key_; }
    // The certificate, or its private key, as a PEM file; false when it cannot be written.
    bool WriteCertificate(const std::filesystem::path& file) const;
    bool WriteKey(const std::filesystem::path& file) const;

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
};

}  // namespace testkit
