#include "platform/url_download.h"

#include <curl/curl.h>

#include <cstdlib>

#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace win {

namespace {

constexpr curl_off_t kMaxBytes = 1024LL * 1024 * 1024;

struct Transfer {
    AtomicWriter* file;
    const DownloadProgress* progress;
    curl_off_t received = 0;
    bool cancelled = false;
    bool writeFailed = false;
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    t->received += static_cast<curl_off_t>(n);
    if (t->received > kMaxBytes || !t->file->Write(std::string_view(data, n))) {
        t->writeFailed = true;
        return 0;
    }
    return n;
}

int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->progress != nullptr && *t->progress &&
        !(*t->progress)(static_cast<std::uint64_t>(now), static_cast<std::uint64_t>(total)))
        t->cancelled = true;
    return t->cancelled ? 1 : 0;
}

CURLcode Fetch(const std::string& url, Transfer& transfer) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return CURLE_FAILED_INIT;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* ca = std::getenv("QM_CA_FILE"); ca != nullptr && *ca != '\0')
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace

bool IsSecureAddress(const std::string& url) { return url.size() > 8 && EqualNoCase(url.substr(0, 8), "https://"); }

DownloadResult URLDownloadToFile(const std::string& url, const std::string& winPath, const DownloadProgress& progress) {
    if (!IsSecureAddress(url) || winPath.empty()) return DownloadResult::Refused;
    AtomicWriter file(winPath);
    if (!file.IsOpen()) return DownloadResult::NotWritten;
    Transfer transfer{&file, &progress};
    const CURLcode result = Fetch(url, transfer);
    if (transfer.cancelled) return DownloadResult::Cancelled;
    if (transfer.writeFailed) return DownloadResult::NotWritten;
    if (result != CURLE_OK) return DownloadResult::Failed;
    return file.Commit() ? DownloadResult::Done : DownloadResult::NotWritten;
}

}  // namespace win
