/*
 * Runs a private IPP printer and asks it over the network what became of the jobs sent to it. The
 * constructor picks a port, brings up the message bus, starts the printer and waits until it
 * accepts connections. Jobs takes one snapshot through CUPS, JobReaching repeats it until a state
 * is seen, and Received looks in the spool folder instead of asking the printer.
 */
#include "testkit/ipp_printer.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "testkit/sandbox.h"
#include "testkit/service_process.h"

namespace testkit {
namespace {

namespace fs = std::filesystem;

// A loopback port that nothing listens on now.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    // The port is still zero here, so the system picks a free one, which getsockname reads back.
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

}  // namespace

IppPrinter::IppPrinter(const fs::path& folder)
    : spool_(folder / "spool"), port_(FreePort()), bus_(folder / "bus", "system") {
    fs::create_directories(spool_);
    // Without a bus the printer is never started and Ready() stays false.
    if (!bus_.Ready()) return;
    env_.Set("DBUS_SYSTEM_BUS_ADDRESS", bus_.Address());
    // The -k option keeps the documents in the spool folder after printing; Received depends on
    // it.
    printer_ = ServiceProcess({"ippeveprinter", "-p", std::to_string(port_), "-d", spool_.string(), "-k", "-f",
                               "application/pdf", "-r", "off", "-c", "/bin/true", "Quillmark Test"},
                              folder / "printer.log");
    // A started process may not be listening yet, so readiness also needs a successful connection.
    ready_ = printer_.Started() && Eventually([&] { return Listening(port_); });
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
    // cupsDoRequest frees the request itself, so only the answer is deleted below. Without an
    // answer the loop has nothing to walk and the list stays empty.
    ipp_t* answer = cupsDoRequest(http, request, "/ipp/print");
    for (ipp_attribute_t* a = ippFirstAttribute(answer); a != nullptr; a = ippNextAttribute(answer)) {
        const char* name = ippGetName(a);
        if (name == nullptr) continue;
        const std::string field = name;
        // A job-name opens a new record and the values after it fill that record, so name A, id 1,
        // name B, id 2 gives two jobs. Values before the first name are skipped.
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
        // Among jobs of the same name, the last one listed wins. The result outlives each poll, so
        // a timeout returns the latest sighting, or id 0 if the job never appeared.
        for (const IppJob& job : Jobs())
            if (job.name == name) seen = job;
        return seen.state == state;
    });
    return seen;
}

std::vector<fs::path> IppPrinter::Received(int job) const {
    std::vector<fs::path> files;
    // The dash after the number keeps job 1 from matching files of job 12. The order of the result
    // is whatever the directory gives.
    for (const auto& entry : fs::directory_iterator(spool_))
        if (entry.path().filename().string().rfind(std::to_string(job) + "-", 0) == 0 &&
            entry.path().extension() == ".pdf")
            files.push_back(entry.path());
    return files;
}

}  // namespace testkit
