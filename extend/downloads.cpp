// Downloads over https through libcurl, and archive extraction through the platform's
// zip service.
#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "libs/abi/QMExtend.h"
#include "libs/common/export_guard.h"
#include "libs/common/format.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/ui.h"
#include "platform/zip.h"

namespace {

constexpr int kAddressField = 101;
constexpr int kReceivedField = 102;
constexpr curl_off_t kMaxBytes = 256 * 1024 * 1024;

struct Transfer {
    std::string bytes;
    ui::ProgressDialog* progress = nullptr;
    bool tooLarge = false;
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (static_cast<curl_off_t>(t->bytes.size() + n) > kMaxBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->bytes.append(data, n);
    return n;
}

int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    t->progress->SetText(kReceivedField, total > 0 ? qmcommon::Format("%d of %d KB", static_cast<int>(now / 1024),
                                                                      static_cast<int>(total / 1024))
                                                   : qmcommon::Format("%d KB", static_cast<int>(now / 1024)));
    return t->progress->CheckCancel() ? 1 : 0;
}

bool IsHttps(std::string_view url) { return url.size() > 8 && win::EqualNoCase(url.substr(0, 8), "https://"); }

bool Fetch(const char* url, Transfer& transfer) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return false;
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // QM_CA_FILE names the trusted certificates (a PEM file) instead of the system's; the
    // server's certificate and name are checked against them all the same.
    if (const char* ca = std::getenv("QM_CA_FILE"); ca != nullptr && *ca != '\0') {
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca);
    }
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
    return result == CURLE_OK && !transfer.tooLarge;
}

ui::ProgressLayout DownloadLayout() {
    ui::ProgressLayout layout;
    layout.caption = "Downloading";
    layout.fields = {{kAddressField, "Address"}, {kReceivedField, "Received"}};
    return layout;
}

}  // namespace

int32_t DownloadURLToFileDialog(const char* url, const char* fileName) {
    return qmcommon::ExportGuard(0, [&]() -> int32_t {
        if (url == nullptr || fileName == nullptr || *fileName == '\0' || !IsHttps(url)) return 0;
        ui::ProgressDialog progress(DownloadLayout());
        progress.Open(0, nullptr);
        progress.SetText(kAddressField, url);
        Transfer transfer;
        transfer.progress = &progress;
        const bool fetched = Fetch(url, transfer);
        progress.Close();
        if (!fetched) return 0;
        return win::ReplaceFileBytes(fileName, transfer.bytes) ? 1 : 0;
    });
}

int32_t ExtractZipFile(const char* archive, const char* folder, int32_t) {
    return qmcommon::ExportGuard(0, [&]() -> int32_t {
        if (archive == nullptr || folder == nullptr || *archive == '\0' || *folder == '\0') return 0;
        win::zip::UnzipControl unzip;
        unzip.Put(win::zip::UnzipControl::ZIPFile, std::string(archive));
        unzip.Put(win::zip::UnzipControl::Destination, std::string(folder));
        unzip.Put(win::zip::UnzipControl::Filespec, std::string("*"));
        unzip.Put(win::zip::UnzipControl::OverwriteFlag, true);
        unzip.Put(win::zip::UnzipControl::ActionDZ, win::zip::UnzipControl::kExtract);
        return unzip.GetShort(win::zip::UnzipControl::ErrorCode) == win::zip::kOk ? 1 : 0;
    });
}
