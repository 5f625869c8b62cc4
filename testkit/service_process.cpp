/*
 * Runs a child program with its input fed through a pipe and both output streams appended to one
 * log. ServiceProcess owns the child through pid_, where 0 means none; a move hands the pid over,
 * so two objects do not stop the same child. PrivateBus builds on it: it writes a configuration,
 * starts dbus-daemon and polls for its socket.
 */
#include "testkit/service_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace testkit {

namespace fs = std::filesystem;

namespace {

// The pointers lead into `texts`, which must stay alive and unchanged until the spawn; the closing
// null ends the vector.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

std::string BusConfig(std::string_view type, const fs::path& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>" +
           std::string(type) + "</type><listen>unix:path=" + socket.string() +
           "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
           "<allow own=\"*\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
           "</policy></busconfig>\n";
}

}  // namespace

ServiceProcess::ServiceProcess(const std::vector<std::string>& args, const fs::path& log,
                               const ServiceOptions& options) {
    int input[2];
    // On failure pid_ stays 0 and Started() is false. O_CLOEXEC keeps the write end out of the
    // child, which would otherwise never see its input end.
    if (::pipe2(input, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> argv = args;
    std::vector<std::string> env = EnvironmentWith(options.env);
    const std::vector<char*> argvP = Pointers(argv);
    const std::vector<char*> envP = Pointers(env);
    // posix_spawnp returns an error number and may leave the pid unspecified, hence the reset.
    if (posix_spawnp(&pid_, argvP[0], &actions, nullptr, argvP.data(), envP.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    // The input is small (a password, a line): the pipe holds it without waiting.
    if (pid_ > 0 && !options.input.empty()) (void)!::write(input[1], options.input.data(), options.input.size());
    ::close(input[1]);
}

ServiceProcess& ServiceProcess::operator=(ServiceProcess&& other) noexcept {
    if (this != &other) {
        Stop();
        pid_ = std::exchange(other.pid_, 0);
    }
    return *this;
}

void ServiceProcess::Stop() {
    // Makes a second call harmless, and keeps kill from getting 0, which would signal the test's
    // whole process group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

PrivateBus::PrivateBus(const fs::path& folder, std::string_view type) : socket_(folder / "socket") {
    fs::create_directories(folder);
    Sandbox::WriteHost(folder / "bus.conf", BusConfig(type, socket_));
    // With --nofork the daemon stays in the process whose pid is held, so Stop reaches it.
    daemon_ =
        ServiceProcess({"dbus-daemon", "--config-file=" + (folder / "bus.conf").string(), "--nofork", "--nopidfile"},
                       folder / "bus.log");
    ready_ = daemon_.Started() && Eventually([&] { return fs::exists(socket_); });
}

}  // namespace testkit
