#pragma once
// An IPP printer of a test's own: ippeveprinter on a loopback port taking PDF, spooling
// into a folder of the sandbox and "printing" each job with /bin/true, with a private
// message bus for its service discovery (nothing is announced, no real print server or
// printer is asked).
#include <cups/ipp.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testkit/scoped_env.h"
#include "testkit/service_process.h"

namespace testkit {

struct IppJob {
    int id = 0;
    std::string name;
    int copies = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

class IppPrinter {
public:
    explicit IppPrinter(const std::filesystem::path& folder);
    IppPrinter(const IppPrinter&) = delete;
    IppPrinter& operator=(const IppPrinter&) = delete;

    bool Ready() const { return ready_; }
    std::string Url() const;
    const std::filesystem::path& Spool() const { return spool_; }
    // The jobs the printer knows, finished or not.
    std::vector<IppJob> Jobs() const;
    // The job of that name once it reached the state (or the last state seen), waiting
    // at most 30 seconds.
    IppJob JobReaching(const std::string& name, ipp_jstate_t state) const;
    // The PDF documents the printer kept of a job (beside what its print command made).
    std::vector<std::filesystem::path> Received(int job) const;

private:
    std::filesystem::path spool_;
    int port_;
    PrivateBus bus_;
    ScopedEnv env_;
    ServiceProcess printer_;
    bool ready_ = false;
};

}  // namespace testkit
