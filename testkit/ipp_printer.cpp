#include "testkit/ipp_printer.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "testkit/sandbox.h"

extern char** environ;

namespace testkit {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 30s;

// Polls until the condition holds or the patience runs out; whether it held.
template <class Condition>
bool Eventually(Condition condition) {
    for (const auto end = std::chrono::steady_clock::now() + kPatience; std::chrono::steady_clock::now() < end;) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

// A loopback port that nothing listens on now.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), size);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    close(s);
    return ntohs(a.sin_port);
}

bool Listening(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return up;
}

// Starts a program (argument vector, no shell) with its output into `log`; its pid.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : 0;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

std::string BusConfig(const fs::path& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>system</type><listen>unix:path=" +
           socket.string() +
           "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
           "<allow own=\"*\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
           "</policy></busconfig>\n";
}

}  // namespace

IppPrinter::IppPrinter(const fs::path& folder) : spool_(folder / "spool"), port_(FreePort()) {
    fs::create_directories(spool_);
    const fs::path bus = folder / "bus";
    fs::create_directories(bus);
    testkit::Sandbox::WriteHost(bus / "bus.conf", BusConfig(bus / "socket"));
    bus_ = Spawn({"dbus-daemon", "--config-file=" + (bus / "bus.conf").string(), "--nofork", "--nopidfile"},
                 folder / "bus.log");
    if (!Eventually([&] { return fs::exists(bus / "socket"); })) return;
    env_.Set("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (bus / "socket").string());
    printer_ = Spawn({"ippeveprinter", "-p", std::to_string(port_), "-d", spool_.string(), "-k", "-f",
                      "application/pdf", "-r", "off", "-c", "/bin/true", "Quillmark Test"},
                     folder / "printer.log");
    ready_ = printer_ > 0 && Eventually([&] { return Listening(port_); });
}

IppPrinter::~IppPrinter() {
    Stop(printer_);
    Stop(bus_);
}

std::string IppPrinter::Url() const { return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print"; }

std::vector<IppJob> IppPrinter::Jobs() const {
    std::vector<IppJob> jobs;
    http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (http == nullptr) return jobs;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, Url().c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    static const char* const kWanted[] = {"job-id", "job-name", "copies", "job-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, kWanted);
    ipp_t* answer = cupsDoRequest(http, request, "/ipp/print");
    for (ipp_attribute_t* a = ippFirstAttribute(answer); a != nullptr; a = ippNextAttribute(answer)) {
        const char* name = ippGetName(a);
        if (name == nullptr) continue;
        const std::string field = name;
        if (field == "job-name") jobs.push_back({}), jobs.back().name = ippGetString(a, 0, nullptr);
        if (jobs.empty()) continue;
        if (field == "job-id") jobs.back().id = ippGetInteger(a, 0);
        if (field == "copies") jobs.back().copies = ippGetInteger(a, 0);
        if (field == "job-state") jobs.back().state = ipp_jstate_t(ippGetInteger(a, 0));
    }
    ippDelete(answer);
    httpClose(http);
    return jobs;
}

IppJob IppPrinter::JobReaching(const std::string& name, ipp_jstate_t state) const {
    IppJob seen;
    Eventually([&] {
        for (const IppJob& job : Jobs())
            if (job.name == name) seen = job;
        return seen.state == state;
    });
    return seen;
}

std::vector<fs::path> IppPrinter::Received(int job) const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(spool_))
        if (entry.path().filename().string().rfind(std::to_string(job) + "-", 0) == 0 &&
            entry.path().extension() == ".pdf")
            files.push_back(entry.path());
    return files;
}

}  // namespace testkit
