/*
 * Asks a help server for its version through libcurl and tells whether it answered.
 * ProbeHelpServer starts a detached thread and waits on a condition variable; the thread does the
 * request and then puts its answer into the shared record under the lock. If the wait runs out
 * first, the caller answers 0, and the flag it sets on leaving makes the transfer stop early.
 */
#include "libs/help/server_probe.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "libs/help/library_pin.h"
#include "platform/cp1252.h"
#include "platform/internet.h"

namespace qmhelp {

namespace {

constexpr auto kWait = std::chrono::milliseconds(3000);
constexpr std::size_t kHeaderBuffer = 1024;
constexpr long kTransferLimitMs = 10000;
constexpr std::string_view kVersionRequest = "/robo/bin/robo.dll?mgr=sys&cmd=ver";

// The record both sides share; the thread may outlive the caller's wait, so each side
// holds it and the last one frees it.
struct ProbeRecord {
    std::string address;
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    // Atomic because the transfer reads it from KeepGoing without taking the lock.
    std::atomic<bool> abandoned{false};
    int answer = 0;
    std::string headers;
    bool headersTooLong = false;
};

bool IsHttps(std::string_view address) {
    return address.size() >= 8 && win::EqualNoCase(address.substr(0, 8), "https://");
}

std::size_t KeepHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* record = static_cast<ProbeRecord*>(user);
    const std::size_t n = size * count;
    // A header line that does not fit is dropped whole and marks the record, which makes the
    // answer 0 even if "200 OK" was seen before. The full count is still returned, since curl ends
    // a transfer when a callback takes less.
    if (record->headers.size() + n > kHeaderBuffer) record->headersTooLong = true;
    else record->headers.append(data, n);
    return n;
}

// The body is not wanted: the answer lies in the headers, so the transfer ends at its
// first byte of body.
std::size_t DropBody(char*, std::size_t, std::size_t, void*) { return 0; }

int KeepGoing(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<ProbeRecord*>(user)->abandoned ? 1 : 0;
}

int AskServer(ProbeRecord& record, const std::string& url) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 4.0)");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTransferLimitMs);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, KeepHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &record);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DropBody);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, KeepGoing);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &record);
    // The result is not looked at: DropBody makes curl report a write error whenever a body
    // arrives, even after a good answer. The status line reaches KeepHeader like a header, so "200
    // OK" is found there.
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return !record.headersTooLong && record.headers.find("200 OK") != std::string::npos ? 1 : 0;
}

void HelpServerProbeThread(std::shared_ptr<ProbeRecord> record) {
    int answer = 0;
    if (IsHttps(record->address)) answer = 1;
    else if (const std::string url = ProbeRequestUrl(record->address); !url.empty()) answer = AskServer(*record, url);
    // Taken only after the request is over. Held during it, the lock would keep the caller from
    // returning when its 3 seconds are up.
    std::lock_guard guard(record->lock);
    record->answer = answer;
    record->finished = true;
    record->done.notify_all();
}

}  // namespace

std::string ProbeRequestUrl(std::string_view address) {
    const std::size_t slashes = address.find("//");
    if (slashes == std::string_view::npos) return {};
    const std::size_t hostStart = slashes + 2;
    const std::size_t hostEnd = address.find('/', hostStart);
    if (hostEnd == std::string_view::npos || hostEnd == hostStart) return {};
    // Credentials written into the address are not sent.
    std::string_view host = address.substr(hostStart, hostEnd - hostStart);
    // The last "@" counts, so a password holding one is dropped whole: "u:p@q@srv:81" leaves
    // "srv:81".
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    if (host.empty()) return {};
    return std::string(address.substr(0, hostStart)) + std::string(host) + std::string(kVersionRequest);
}

int ProbeHelpServer(std::string_view address) {
    if (win::InternetAttemptConnect(0) != 0) return 0;
    auto record = std::make_shared<ProbeRecord>();
    record->address = std::string(address);
    PinLibrary();
    std::thread(HelpServerProbeThread, record).detach();
    std::unique_lock wait(record->lock);
    // The test of finished covers stray wake-ups and a thread that was done before the wait began.
    // The lock is held again on return, so finished and answer are read together.
    record->done.wait_for(wait, kWait, [&] { return record->finished; });
    const int answer = record->finished ? record->answer : 0;
    record->abandoned = true;
    return answer;
}

}  // namespace qmhelp
