/*
 * Builds a P-256 key and a certificate signed with that same key, both held in memory until the
 * destructor frees them. The constructor makes the certificate only from a key that exists, so a
 * certificate implies a key, and both writers test Made() alone before they put out their PEM
 * file.
 */
#include "testkit/localhost_certificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace testkit {

namespace {

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) return;
    // The certificate takes a copy, appended at the end by -1, so the extension is still ours to
    // free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* MakeCertificate(EVP_PKEY* key) {
    X509* cert = X509_new();
    // The version field counts from zero: 2 means X.509 v3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert, NID_subject_alt_name, "DNS:localhost");
    // The identifier is hashed from the certificate's public key, so the key must be set before
    // this.
    AddExtension(cert, NID_subject_key_identifier, "hash");
    // Signing comes last, since the signature covers every field and extension set above.
    X509_sign(cert, key, EVP_sha256());
    return cert;
}

template <class Write>
bool WritePem(const std::filesystem::path& file, Write write) {
    FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) return false;
    const bool written = write(out) == 1;
    // The file is closed even after a failed write, and the close counts too: buffered bytes may
    // fail only then.
    return std::fclose(out) == 0 && written;
}

}  // namespace

LocalhostCertificate::LocalhostCertificate() : key_(EVP_EC_gen("P-256")) {
    if (key_ != nullptr) cert_ = MakeCertificate(key_);
}

LocalhostCertificate::~LocalhostCertificate() {
    X509_free(cert_);
    EVP_PKEY_free(key_);
}

bool LocalhostCertificate::WriteCertificate(const std::filesystem::path& file) const {
    return Made() && WritePem(file, [&](FILE* out) { return PEM_write_X509(out, cert_); });
}

bool LocalhostCertificate::WriteKey(const std::filesystem::path& file) const {
    return Made() && WritePem(file, [&](FILE* out) {
               return PEM_write_PrivateKey(out, key_, nullptr, nullptr, 0, nullptr, nullptr);
           });
}

}  // namespace testkit
