#pragma once
// A local https server for tests: a self-signed certificate for "localhost" (its PEM file
// the test trusts through QM_CA_FILE), a port of 127.0.0.1 chosen by the system, and a
// thread answering GET requests with the bodies the test serves, 404 for any other path.
// In its plain mode it speaks http and answers every request with one chosen reply.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testkit {

// The one reply of the plain mode: its status line, a delay before it, and headers padded
// to at least that many bytes.
struct PlainReply {
    std::string status = "200 OK";
    int delayMs = 0;
    std::size_t headerBytes = 0;
};

// How a served body goes out: its length announced or left for the close of the connection
// to end, or sent in chunks (4,096 bytes each, then the last, empty one); its first `sent`
// bytes only (of the chunked form when chunked), and the connection ended by the TLS close
// or simply closed.
struct Delivery {
    bool announceLength = true;
    std::size_t sent = std::string::npos;
    bool cleanClose = true;
    bool chunked = false;
};

class TlsServer {
public:
    // Starts the plain http mode.
    explicit TlsServer(PlainReply reply);
    // Writes the certificate to `caFile` and starts listening.
    explicit TlsServer(const std::filesystem::path& caFile);
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    bool Running() const { return listener_ >= 0; }
    int Port() const { return port_; }
    // "https://localhost:<port>" followed by the path.
    std::string Url(const std::string& path) const;
    // Serves the body at the path (without its query).
    void Serve(const std::string& path, std::string body, Delivery delivery = {});
    // The request targets received, queries included, in order; in the plain mode each
    // whole request head.
    std::vector<std::string> Requests() const;

private:
    void Listen();
    void Loop();
    void Answer(void* ssl);
    void AnswerPlain(int client);
    std::string Reply(const std::string& request, bool& cleanClose);

    void* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex lock_;
    std::map<std::string, std::pair<std::string, Delivery>> bodies_;
    std::vector<std::string> requests_;
    std::thread thread_;
    bool plain_ = false;
    PlainReply plainReply_;
};

}  // namespace testkit
