// Downloads over https through the platform's URL download service, and archive
// extraction through its zip service.
#include <cstdint>
#include <string>

#include "libs/abi/QMExtend.h"
#include "libs/common/export_guard.h"
#include "libs/common/format.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/url_download.h"
#include "platform/zip.h"

namespace {

// These ids tie a dialog row to its text: DownloadLayout declares the rows, and
// DownloadURLToFileDialog fills them by the same number.
constexpr int kAddressField = 101;
constexpr int kReceivedField = 102;

// A total of 0 leaves out the "of" part. Sizes are cut down to whole kilobytes, so 5000 of 100000
// bytes reads "4 of 97 KB".
std::string ReceivedText(std::uint64_t done, std::uint64_t total) {
    const int doneKb = static_cast<int>(done / 1024);
    return total > 0 ? qmcommon::Format("%d of %d KB", doneKb, static_cast<int>(total / 1024))
                     : qmcommon::Format("%d KB", doneKb);
}

ui::ProgressLayout DownloadLayout() {
    ui::ProgressLayout layout;
    layout.caption = "Downloading";
    layout.fields = {{kAddressField, "Address"}, {kReceivedField, "Received"}};
    return layout;
}

// Both download exports ask this before a dialog opens or a transfer starts. The null tests come
// first because the later ones read the strings.
bool Usable(const char* url, const char* fileName) {
    return url != nullptr && fileName != nullptr && *fileName != '\0' && win::IsSecureAddress(url);
}

}  // namespace

int32_t DownloadURLToFile(const char* url, const char* fileName) {
    return qmcommon::ExportGuard(0, [&]() -> int32_t {
        if (!Usable(url, fileName)) return 0;
        return win::URLDownloadToFile(url, fileName) == win::DownloadResult::Done ? 1 : 0;
    });
}

int32_t DownloadURLToFileDialog(const char* url, const char* fileName) {
    return qmcommon::ExportGuard(0, [&]() -> int32_t {
        if (!Usable(url, fileName)) return 0;
        ui::ProgressDialog progress(DownloadLayout());
        progress.Open(0, nullptr);
        progress.SetText(kAddressField, url);
        // The transfer runs inside this call and reports through the callback, which refreshes the
        // received text and returns false once the user has cancelled. Any result but Done becomes
        // 0.
        const win::DownloadResult result =
            win::URLDownloadToFile(url, fileName, [&](std::uint64_t done, std::uint64_t total) {
                progress.SetText(kReceivedField, ReceivedText(done, total));
                return !progress.CheckCancel();
            });
        progress.Close();
        return result == win::DownloadResult::Done ? 1 : 0;
    });
}

// The third argument is unnamed and has no effect. Every member is asked for, and files already in
// the folder may be overwritten.
int32_t ExtractZipFile(const char* archive, const char* folder, int32_t) {
    return qmcommon::ExportGuard(0, [&]() -> int32_t {
        if (archive == nullptr || folder == nullptr || *archive == '\0' || *folder == '\0') return 0;
        win::zip::UnzipControl unzip;
        unzip.Put(win::zip::UnzipControl::ZIPFile, std::string(archive));
        unzip.Put(win::zip::UnzipControl::Destination, std::string(folder));
        unzip.Put(win::zip::UnzipControl::Filespec, std::string("*"));
        unzip.Put(win::zip::UnzipControl::OverwriteFlag, true);
        // The action goes last because it starts the extraction with the properties put before it;
        // ErrorCode is read only afterwards.
        unzip.Put(win::zip::UnzipControl::ActionDZ, win::zip::UnzipControl::kExtract);
        return unzip.GetShort(win::zip::UnzipControl::ErrorCode) == win::zip::kOk ? 1 : 0;
    });
}
