/*
 * Lets one process per name hold a lock on a file and answer later processes over a Unix socket
 * beside it. The constructor takes the lock first, and only the winner binds the socket and starts
 * the thread that runs AnswerRequests. A later process calls ActivateRunning, which sends the
 * request and waits for the answer; in the holder, Activated runs the callback or, while none is
 * set, marks the request pending for OnActivate. The mutex guards the callback and that mark,
 * which both threads use.
 */
#include "platform/instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace win {

namespace {

constexpr char kRequest[] = "activate\n";
constexpr char kAnswer[] = "ok\n";
constexpr int kAnswerWaitMs = 5000;
constexpr auto kRetryPause = std::chrono::milliseconds(10);

// The per-user folder of the claims: $XDG_RUNTIME_DIR/Quillmark, else the temporary
// folder with the user id in its name.
std::string ClaimFolder() {
    // An empty variable counts as unset. With /tmp as the temporary folder, user 1000 then gets
    // /tmp/quillmark-1000/Quillmark.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime != nullptr && *runtime != '\0' ? std::string(runtime)
                                                              : std::filesystem::temp_directory_path().string() +
                                                                    "/quillmark-" + std::to_string(::getuid());
    std::string folder = base + "/Quillmark";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    ::chmod(folder.c_str(), 0700);
    return folder;
}

bool FillAddress(sockaddr_un& address, const std::string& path) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The closing zero must fit too: with the 108 bytes Linux gives sun_path, the longest path
    // accepted has 107 characters.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int Listen(const std::string& path) {
    sockaddr_un address;
    if (!FillAddress(address, path)) return -1;
    // Non-blocking, so that accept4 cannot hold the answering thread when a client has gone since
    // poll reported it; the thread must get back to watching wakeFd_.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    ::unlink(path.c_str());
    // bind fails on a path that exists, so a socket file left by a crashed holder is unlinked
    // first. The caller already has the lock, so the file is not that of a running holder.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1 && (p.revents & POLLIN) != 0;
}

// Reads the request of a client that connected; true when it is the one request.
bool ReadRequest(int client) {
    // Holds 10 bytes, of which at most 9 are read, so the last stays zero and ends the string for
    // strcmp.
    char request[sizeof kRequest] = {};
    return WaitReadable(client, kAnswerWaitMs) &&
           ::read(client, request, sizeof kRequest - 1) == static_cast<ssize_t>(sizeof kRequest - 1) &&
           std::strcmp(request, kRequest) == 0;
}

// Connects to the holder's socket, trying again while it is not there yet (the holder
// has claimed but not yet bound it) until `deadline`; -1 when it never answers.
int ConnectBefore(const sockaddr_un& address, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
        // Saved at once, since close may change errno.
        const int error = errno;
        ::close(fd);
        if ((error != ENOENT && error != ECONNREFUSED) || std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(kRetryPause);
    }
}

}  // namespace

SingleInstance::SingleInstance(const std::string& name) {
    const std::string folder = ClaimFolder();
    lockPath_ = folder + "/" + name + ".lock";
    socketPath_ = folder + "/" + name + ".sock";
    int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // LOCK_NB makes a lock held elsewhere fail at once, leaving lockFd_ at -1. The claim is the
    // lock and not the file, so a lock file left on disk claims nothing.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    lockFd_ = fd;
    listenFd_ = Listen(socketPath_);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    // Without the socket or the eventfd the claim still stands, but no request is answered.
    if (listenFd_ >= 0 && wakeFd_ >= 0) answering_ = std::thread([this] { AnswerRequests(); });
}

SingleInstance::~SingleInstance() {
    if (answering_.joinable()) {
        // Makes wakeFd_ readable, which ends the thread's poll. The join has to come before the
        // descriptors are closed, as the thread uses them until it returns.
        const std::uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
        answering_.join();
    }
    if (wakeFd_ >= 0) ::close(wakeFd_);
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
    }
    // Released last: once the lock is free a new holder may bind the same path, and unlinking
    // after that would remove its socket.
    if (lockFd_ >= 0) ::close(lockFd_);
}

void SingleInstance::OnActivate(std::function<void()> activate) {
    bool pending = false;
    {
        std::lock_guard lock(mutex_);
        activate_ = activate;
        // Read and cleared under the lock that sets the callback, so a request arriving meanwhile
        // either is found pending here or finds the callback itself.
        pending = pending_;
        pending_ = false;
    }
    if (pending && activate) activate();
}

void SingleInstance::Activated() {
    std::function<void()> activate;
    {
        std::lock_guard lock(mutex_);
        activate = activate_;
        if (!activate) pending_ = true;
    }
    if (activate) activate();
}

// The answering thread: takes each request as it comes, carries it out and answers it,
// until the destructor wakes it.
void SingleInstance::AnswerRequests() {
    for (;;) {
        pollfd watched[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if ((watched[1].revents & POLLIN) != 0) return;
        int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        if (ReadRequest(client)) {
            // The answer follows the callback's return, so a slow callback uses up the asker's
            // wait.
            Activated();
            (void)!::write(client, kAnswer, sizeof kAnswer - 1);
        }
        ::close(client);
    }
}

bool SingleInstance::ActivateRunning() const {
    sockaddr_un address;
    if (!FillAddress(address, socketPath_)) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
    int fd = ConnectBefore(address, deadline);
    if (fd < 0) return false;
    bool answered = false;
    if (::write(fd, kRequest, sizeof kRequest - 1) == static_cast<ssize_t>(sizeof kRequest - 1) &&
        WaitReadable(fd, kAnswerWaitMs)) {
        char answer[sizeof kAnswer] = {};
        answered = ::read(fd, answer, sizeof kAnswer - 1) == static_cast<ssize_t>(sizeof kAnswer - 1) &&
                   std::strcmp(answer, kAnswer) == 0;
    }
    ::close(fd);
    return answered;
}

}  // namespace win
