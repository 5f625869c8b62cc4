#include "platform/instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace win {

namespace {

constexpr char kRequest[] = "activate\n";
constexpr char kAnswer[] = "ok\n";
constexpr int kAnswerWaitMs = 2000;

// The per-user folder of the claims: $XDG_RUNTIME_DIR/Quillmark, else the temporary
// folder with the user id in its name.
std::string ClaimFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime != nullptr && *runtime != '\0'
                           ? std::string(runtime)
                           : std::filesystem::temp_directory_path().string() + "/quillmark-" +
                                 std::to_string(::getuid());
    std::string folder = base + "/Quillmark";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    ::chmod(folder.c_str(), 0700);
    return folder;
}

bool FillAddress(sockaddr_un& address, const std::string& path) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int Listen(const std::string& path) {
    sockaddr_un address;
    if (!FillAddress(address, path)) return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1 && (p.revents & POLLIN) != 0;
}

}  // namespace

SingleInstance::SingleInstance(const std::string& name) {
    const std::string folder = ClaimFolder();
    lockPath_ = folder + "/" + name + ".lock";
    socketPath_ = folder + "/" + name + ".sock";
    int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    lockFd_ = fd;
    listenFd_ = Listen(socketPath_);
}

SingleInstance::~SingleInstance() {
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0) ::close(lockFd_);
}

int SingleInstance::Accept() const {
    if (listenFd_ < 0) return -1;
    int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return -1;
    char request[sizeof kRequest] = {};
    if (!WaitReadable(client, kAnswerWaitMs) ||
        ::read(client, request, sizeof kRequest - 1) != static_cast<ssize_t>(sizeof kRequest - 1) ||
        std::strcmp(request, kRequest) != 0) {
        ::close(client);
        return -1;
    }
    return client;
}

void SingleInstance::Answer(int client) {
    (void)!::write(client, kAnswer, sizeof kAnswer - 1);
    ::close(client);
}

bool SingleInstance::ActivateRunning() const {
    sockaddr_un address;
    if (!FillAddress(address, socketPath_)) return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::write(fd, kRequest, sizeof kRequest - 1) == static_cast<ssize_t>(sizeof kRequest - 1) &&
        WaitReadable(fd, kAnswerWaitMs)) {
        char answer[sizeof kAnswer] = {};
        answered = ::read(fd, answer, sizeof kAnswer - 1) == static_cast<ssize_t>(sizeof kAnswer - 1) &&
                   std::strcmp(answer, kAnswer) == 0;
    }
    ::close(fd);
    return answered;
}

}  // namespace win
