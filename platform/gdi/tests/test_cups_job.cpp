// Print jobs reaching an IPP printer of the test's own: ippeveprinter on a loopback port,
// spooling into the sandbox, with a private message bus for its service discovery (nothing
// is announced, no real print server or printer is asked).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/printer_service.h"
#include "platform/profile.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kPrinter[] = "Test IPP";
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

struct PrinterJob {
    int id = 0;
    std::string name;
    int copies = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

// ippeveprinter taking PDF, keeping what it receives, "printing" each job with /bin/true.
class IppPrinter {
public:
    explicit IppPrinter(const fs::path& folder) : spool_(folder / "spool"), port_(FreePort()) {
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
    ~IppPrinter() {
        Stop(printer_);
        Stop(bus_);
    }
    bool Ready() const { return ready_; }
    std::string Url() const { return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print"; }
    const fs::path& Spool() const { return spool_; }

    // The jobs the printer knows, finished or not.
    std::vector<PrinterJob> Jobs() const {
        std::vector<PrinterJob> jobs;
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

    // The job of that name once it reached the state (or the last state seen).
    PrinterJob JobReaching(const std::string& name, ipp_jstate_t state) const {
        PrinterJob seen;
        Eventually([&] {
            for (const PrinterJob& job : Jobs())
                if (job.name == name) seen = job;
            return seen.state == state;
        });
        return seen;
    }

    // The PDF documents the printer kept of a job (beside what its print command made).
    std::vector<fs::path> Received(int job) const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(spool_))
            if (entry.path().filename().string().rfind(std::to_string(job) + "-", 0) == 0 &&
                entry.path().extension() == ".pdf")
                files.push_back(entry.path());
        return files;
    }

private:
    static std::string BusConfig(const fs::path& socket) {
        return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>system</type><listen>unix:path=" + socket.string() +
               "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
               "<allow own=\"*\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
               "</policy></busconfig>\n";
    }

    fs::path spool_;
    int port_;
    ScopedEnv env_;
    pid_t bus_ = 0;
    pid_t printer_ = 0;
    bool ready_ = false;
};

class GdiCupsJob : public ::testing::Test {
protected:
    void SetUp() override {
        env_.Set("QM_CUPS", "on");
        ASSERT_TRUE(printer_.Ready()) << "ippeveprinter did not start; see " << sandbox_.Root() / "printer.log";
        ASSERT_TRUE(win::WriteProfileString("devices", kPrinter, ("winspool," + printer_.Url()).c_str()));
    }

    // A printer context with two copies asked for.
    win::HDC TwoCopies() const {
        win::DEVMODEA dm{};
        dm.dmFields = win::DM_COPIES;
        dm.dmCopies = 2;
        return win::CreateDC(nullptr, kPrinter, nullptr, &dm);
    }

    static void Page(win::HDC dc, const char* text) {
        ASSERT_GT(win::StartPage(dc), 0);
        win::TextOut(dc, 600, 600, text, int(std::strlen(text)));
        ASSERT_GT(win::EndPage(dc), 0);
    }

    testkit::Sandbox sandbox_;
    ScopedEnv env_;
    IppPrinter printer_{sandbox_.Root()};
};

TEST_F(GdiCupsJob, TwoPageDocumentReachesThePrinterAsPdf) {
    win::HANDLE handle = 0;
    ASSERT_EQ(win::OpenPrinter(kPrinter, &handle, nullptr), win::TRUE);
    win::DEVMODEA settings{};
    EXPECT_EQ(win::DocumentProperties(0, handle, nullptr, &settings, nullptr, win::DM_OUT_BUFFER), win::IDOK);
    EXPECT_EQ(settings.dmPaperSize, win::DMPAPER_LETTER);
    win::ClosePrinter(handle);

    const win::HDC dc = TwoCopies();
    ASSERT_NE(dc, 0u);
    win::DOCINFOA doc{20, "Project Manual 01 10 00", nullptr, nullptr, 0};
    ASSERT_GT(win::StartDoc(dc, &doc), 0);
    Page(dc, "First page");
    Page(dc, "Second page");
    ASSERT_GT(win::EndDoc(dc), 0);
    win::DeleteDC(dc);

    const PrinterJob job = printer_.JobReaching("Project Manual 01 10 00", IPP_JSTATE_COMPLETED);
    EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(job.copies, 2);
    const std::vector<fs::path> files = printer_.Received(job.id);
    ASSERT_EQ(files.size(), 1u);
    const testkit::RunResult info = testkit::RunProgram("/usr/bin/pdfinfo", {files[0].string()});
    EXPECT_NE(info.out.find("Pages:           2\n"), std::string::npos) << info.out;
    const testkit::RunResult text =
        testkit::RunProgram("/usr/bin/pdftotext", {"-f", "2", "-l", "2", files[0].string(), "-"});
    EXPECT_EQ(text.out, "Second page\n\n\f");
}

TEST_F(GdiCupsJob, AbortDocCancelsTheJob) {
    const win::HDC dc = TwoCopies();
    ASSERT_NE(dc, 0u);
    win::DOCINFOA doc{20, "Dropped", nullptr, nullptr, 0};
    ASSERT_GT(win::StartDoc(dc, &doc), 0);
    Page(dc, "Never printed");
    ASSERT_GT(win::StartPage(dc), 0);
    EXPECT_GT(win::AbortDoc(dc), 0);
    win::DeleteDC(dc);

    const PrinterJob job = printer_.JobReaching("Dropped", IPP_JSTATE_CANCELED);
    EXPECT_EQ(job.state, IPP_JSTATE_CANCELED);
    EXPECT_TRUE(printer_.Received(job.id).empty());
}

}  // namespace
