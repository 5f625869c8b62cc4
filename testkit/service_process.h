#pragma once
// Programs a test runs in the background while it lasts (a server, a message bus, a
// daemon): started by their argument vector (no shell) with their output appended to a log
// file, and stopped (SIGTERM, then waited for) when the test is done with them.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testkit {

struct ServiceOptions {
    std::map<std::string, std::string> env;  // added to the environment
    std::string input;                       // written to its standard input, which then closes
};

class ServiceProcess {
public:
    ServiceProcess() = default;
    // Starts the program (looked up on PATH when the name has no slash).
    ServiceProcess(const std::vector<std::string>& args, const std::filesystem::path& log,
                   const ServiceOptions& options = {});
    ~ServiceProcess() { Stop(); }
    ServiceProcess(ServiceProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = 0; }
    ServiceProcess& operator=(ServiceProcess&& other) noexcept;
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Stop();

private:
    pid_t pid_ = 0;
};

// Polls every 50 ms until the condition holds or 30 seconds passed; whether it held.
template <class Condition>
bool Eventually(Condition condition) {
    using namespace std::chrono_literals;
    for (const auto end = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < end;) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

// A message bus of the test's own, of the type "session" or "system": dbus-daemon on a
// socket in `folder`, open to every name, its log beside it.
class PrivateBus {
public:
    PrivateBus(const std::filesystem::path& folder, std::string_view type);

    bool Ready() const { return ready_; }
    // The bus address to put in DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS.
    std::string Address() const { return "unix:path=" + socket_.string(); }

private:
    std::filesystem::path socket_;
    ServiceProcess daemon_;
    bool ready_ = false;
};

}  // namespace testkit
