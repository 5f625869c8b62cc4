/*
 * Runs a small HTTP server on the loopback address, over TLS or in plain form. Each constructor
 * leads to Listen, which binds the socket and starts one thread; Loop then takes clients one at a
 * time, reads a request head, sends what Reply builds and closes the connection. The test's thread
 * and the server's share the served bodies and the request log under lock_, while stop_ tells the
 * server's thread to finish.
 */
#include "testkit/tls_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "testkit/localhost_certificate.h"

namespace testkit {

TlsServer::TlsServer(const std::filesystem::path& caFile) {
    // A client that drops the handshake (an untrusted certificate) must not end the test
    // process when the server writes to it.
    std::signal(SIGPIPE, SIG_IGN);
    const LocalhostCertificate certificate;
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    const bool ready = ctx != nullptr && certificate.WriteCertificate(caFile) &&
                       SSL_CTX_use_certificate(ctx, certificate.Certificate()) == 1 &&
                       SSL_CTX_use_PrivateKey(ctx, certificate.Key()) == 1;
    // Stored before the check, so the destructor frees the context even when the certificate setup
    // failed. In that case there is no socket or thread, and Running() stays false.
    context_ = ctx;
    if (!ready) return;
    Listen();
}

TlsServer::TlsServer(PlainReply reply) : plain_(true), plainReply_(std::move(reply)) { Listen(); }

void TlsServer::Listen() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays 0 here, which makes bind pick a free one; getsockname then reads back which
    // it was.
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
    // Started last, because the thread reads listener_ as soon as it runs.
    thread_ = std::thread([this] { Loop(); });
}

TlsServer::~TlsServer() {
    stop_ = true;
    // The thread uses both the listener and the context, so it must have ended before either is
    // released. It is not joinable if listening never began.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string TlsServer::Url(const std::string& path) const {
    return (plain_ ? "http://localhost:" : "https://localhost:") + std::to_string(port_) + path;
}

void TlsServer::Serve(const std::string& path, std::string body, Delivery delivery) {
    std::lock_guard<std::mutex> guard(lock_);
    // Serving a path again replaces its body and delivery, also while the server is running.
    bodies_[path] = {std::move(body), delivery};
}

std::vector<std::string> TlsServer::Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

void TlsServer::Loop() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        // Waits at most 50 ms at a time, so an idle server notices stop_ soon; a blocking accept
        // would hold up the join in the destructor.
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
        // OpenSSL keeps its errors in a queue per thread; emptying it keeps one client's failed
        // handshake out of the next client's calls.
        ERR_clear_error();
        ::close(client);
    }
}

void TlsServer::Answer(void* handle) {
    SSL* ssl = static_cast<SSL*>(handle);
    std::string request;
    char buffer[2048];
    // Reads up to the blank line that ends the head. The limit is tested before each read, so the
    // text can pass 65,536 by almost one buffer.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    bool cleanClose = true;
    const std::string reply = Reply(request, cleanClose);
    SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
    // Skipping this leaves the client without the TLS close message, so it sees a connection that
    // was cut off.
    if (cleanClose) SSL_shutdown(ssl);
}

void TlsServer::AnswerPlain(int client) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd readable{client, POLLIN, 0};
        // A client silent for two seconds is dropped unanswered, and its request is not recorded.
        if (::poll(&readable, 1, 2000) <= 0) return;
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    bool cleanClose = true;
    const std::string reply = Reply(request, cleanClose);
    // Sleeps in steps of 10 ms so that stopping cuts the delay short; a delay of 25 takes three
    // steps, 30 ms.
    for (int waited = 0; waited < plainReply_.delayMs && !stop_; waited += 10) ::usleep(10000);
    // The plain constructor leaves SIGPIPE alone, so the flag keeps a client that has gone from
    // ending the process.
    if (!stop_) (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
}

namespace {

// The body in the chunked form: chunks of 4,096 bytes with their hex sizes, then the last.
std::string Chunks(const std::string& body) {
    constexpr std::size_t kChunk = 4096;
    std::string out;
    for (std::size_t at = 0; at < body.size(); at += kChunk) {
        // The last piece may be shorter: 5,000 bytes go out as chunks of 4,096 and 904, with sizes
        // "1000" and "388". An empty body gives just the closing chunk.
        const std::string piece = body.substr(at, kChunk);
        char size[20];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

}  // namespace

std::string TlsServer::Reply(const std::string& request, bool& cleanClose) {
    const std::size_t start = request.find(' ') + 1;
    // For "GET /a?x=1 HTTP/1.1" start is 4, the target "/a?x=1" and the path "/a".
    const std::string target = request.substr(start, request.find(' ', start) - start);
    const std::string path = target.substr(0, target.find('?'));
    std::lock_guard<std::mutex> guard(lock_);
    // Recorded before the reply is sent, so a test that has its answer finds the request in the
    // log, 404s included.
    requests_.push_back(plain_ ? request : target);
    if (plain_) {
        std::string head = "HTTP/1.1 " + plainReply_.status + "\r\nContent-Length: 2\r\nConnection: close\r\n";
        // The "X-Pad: " name and line end add 9 bytes beyond the gap: a head of 100 bytes padded
        // for 200 comes to 209.
        if (head.size() < plainReply_.headerBytes)
            head += "X-Pad: " + std::string(plainReply_.headerBytes - head.size(), 'p') + "\r\n";
        return head + "\r\nok";
    }
    const auto it = bodies_.find(path);
    const std::string status = it != bodies_.end() ? "200 OK" : "404 Not Found";
    const std::string body = it != bodies_.end() ? it->second.first : std::string();
    const Delivery delivery = it != bodies_.end() ? it->second.second : Delivery{};
    cleanClose = delivery.cleanClose;
    if (delivery.chunked)
        return "HTTP/1.1 " + status + "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
               Chunks(body).substr(0, delivery.sent);
    // Announces the whole body even when `sent` cuts it: a body of 10 bytes with `sent` 4 promises
    // 10 and delivers 4.
    const std::string length =
        delivery.announceLength ? "\r\nContent-Length: " + std::to_string(body.size()) : std::string();
    return "HTTP/1.1 " + status + length + "\r\nConnection: close\r\n\r\n" + body.substr(0, delivery.sent);
}

}  // namespace testkit
