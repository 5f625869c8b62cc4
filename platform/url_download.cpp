/*
 * Fetches an https address with libcurl and streams it into an AtomicWriter, which is committed
 * only after the transfer has succeeded. One Transfer record, handed to the callbacks as their
 * user pointer, carries the byte count and flags back to Fetch and URLDownloadToFile. From these
 * the code decides whether a body of unannounced length is complete, and tells a cancel or a
 * failed write from a network error.
 */
#include "platform/url_download.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <cstdlib>
#include <string_view>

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
    // The last response's body ends by its framing (chunks), which libcurl checks.
    bool chunked = false;
    // The server ended the connection with the TLS close.
    bool cleanClose = false;
};

bool StartsNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && EqualNoCase(text.substr(0, start.size()), start);
}

std::size_t Header(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    // A status line begins each response, a redirect's too.
    if (StartsNoCase(line, "HTTP/")) t->chunked = false;
    else if (StartsNoCase(line, "Transfer-Encoding:") && FoldCase(line).find("CHUNKED") != std::string::npos)
        t->chunked = true;
    // libcurl aborts the transfer when a header callback returns any count but the one it was
    // given.
    return size * count;
}

// The index of the transfer among the TLS context's data, for the alert callback.
int TransferIndex() {
    // Each call of SSL_CTX_get_ex_new_index reserves another slot, so it runs once and both TLS
    // callbacks share the result.
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// A close-notify alert read from the server: the body that the close ends is whole.
void OnTlsInfo(const SSL* ssl, int where, int value) {
    // The low byte of value is the alert's description and the byte above it the level, hence the
    // mask.
    if ((where & SSL_CB_ALERT) == 0 || (where & SSL_CB_READ) == 0 || (value & 0xff) != SSL_AD_CLOSE_NOTIFY) return;
    auto* t = static_cast<Transfer*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), TransferIndex()));
    if (t != nullptr) t->cleanClose = true;
}

CURLcode OnTlsContext(CURL*, void* context, void* user) {
    auto* ctx = static_cast<SSL_CTX*>(context);
    SSL_CTX_set_ex_data(ctx, TransferIndex(), user);
    SSL_CTX_set_info_callback(ctx, OnTlsInfo);
    return CURLE_OK;
}

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    t->received += static_cast<curl_off_t>(n);
    // The count is raised before the write, so the block that would pass 1 GiB is not written.
    // Returning 0 for a block with data makes libcurl stop with a write error.
    if (t->received > kMaxBytes || !t->file->Write(std::string_view(data, n))) {
        t->writeFailed = true;
        return 0;
    }
    return n;
}

int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // The second test asks whether the function holds a target, since calling an empty
    // std::function throws. A non-zero return makes libcurl abort.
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
    // Without this a 404 page would count as a success and be saved as the file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls the progress function only while this is 0, and its default is 1.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, OnTlsContext);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &transfer);
    CURLcode result = curl_easy_perform(curl);
    // A length announced is met or the transfer fails; chunks end by their own framing; a
    // body that only the connection's close ends is whole only when the TLS close came.
    curl_off_t announced = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // The length is -1 when none was announced. A body cut at 600 of 1000 announced bytes has
    // already failed inside libcurl, but with neither length nor chunks a cut can look like a
    // normal end, so the TLS close has to decide.
    if (result == CURLE_OK && announced < 0 && !transfer.chunked && !transfer.cleanClose) result = CURLE_PARTIAL_FILE;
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
    // Both flags are checked before result, because a callback that aborts also makes libcurl
    // return an error, which would otherwise be reported as Failed.
    if (transfer.cancelled) return DownloadResult::Cancelled;
    if (transfer.writeFailed) return DownloadResult::NotWritten;
    if (result != CURLE_OK) return DownloadResult::Failed;
    return file.Commit() ? DownloadResult::Done : DownloadResult::NotWritten;
}

}  // namespace win
