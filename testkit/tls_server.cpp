#include "testkit/tls_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace testkit {

namespace {

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) return;
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A self-signed certificate for localhost on a new key, valid for a day.
X509* MakeCertificate(EVP_PKEY* key) {
    X509* cert = X509_new();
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
    AddExtension(cert, NID_subject_key_identifier, "hash");
    X509_sign(cert, key, EVP_sha256());
    return cert;
}

}  // namespace

TlsServer::TlsServer(const std::filesystem::path& caFile) {
    // A client that drops the handshake (an untrusted certificate) must not end the test
    // process when the server writes to it.
    std::signal(SIGPIPE, SIG_IGN);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = key != nullptr ? MakeCertificate(key) : nullptr;
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    FILE* out = std::fopen(caFile.c_str(), "w");
    const bool ready = cert != nullptr && ctx != nullptr && out != nullptr && PEM_write_X509(out, cert) == 1 &&
                       SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1;
    if (out != nullptr) std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(key);
    context_ = ctx;
    if (!ready) return;
    Listen();
}

TlsServer::TlsServer(PlainReply reply) : plain_(true), plainReply_(std::move(reply)) { Listen(); }

void TlsServer::Listen() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0) ::close(fd);
        return;
    }
    listener_ = fd;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Loop(); });
}

TlsServer::~TlsServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string TlsServer::Url(const std::string& path) const {
    return (plain_ ? "http://localhost:" : "https://localhost:") + std::to_string(port_) + path;
}

void TlsServer::Serve(const std::string& path, std::string body) {
    std::lock_guard<std::mutex> guard(lock_);
    bodies_[path] = std::move(body);
}

std::vector<std::string> TlsServer::Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

void TlsServer::Loop() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        if (plain_) {
            AnswerPlain(client);
            ::close(client);
            continue;
        }
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
        SSL_set_fd(ssl, client);
        if (SSL_accept(ssl) == 1) Answer(ssl);
        SSL_free(ssl);
        ERR_clear_error();
        ::close(client);
    }
}

void TlsServer::Answer(void* handle) {
    SSL* ssl = static_cast<SSL*>(handle);
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string reply = Reply(request);
    SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
    SSL_shutdown(ssl);
}

void TlsServer::AnswerPlain(int client) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, 2000) <= 0) return;
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string reply = Reply(request);
    for (int waited = 0; waited < plainReply_.delayMs && !stop_; waited += 10) ::usleep(10000);
    if (!stop_) (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
}

std::string TlsServer::Reply(const std::string& request) {
    const std::size_t start = request.find(' ') + 1;
    const std::string target = request.substr(start, request.find(' ', start) - start);
    const std::string path = target.substr(0, target.find('?'));
    std::lock_guard<std::mutex> guard(lock_);
    requests_.push_back(plain_ ? request : target);
    if (plain_) {
        std::string head = "HTTP/1.1 " + plainReply_.status + "\r\nContent-Length: 2\r\nConnection: close\r\n";
        if (head.size() < plainReply_.headerBytes)
            head += "X-Pad: " + std::string(plainReply_.headerBytes - head.size(), 'p') + "\r\n";
        return head + "\r\nok";
    }
    const auto it = bodies_.find(path);
    const std::string status = it != bodies_.end() ? "200 OK" : "404 Not Found";
    const std::string body = it != bodies_.end() ? it->second : std::string();
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace testkit
