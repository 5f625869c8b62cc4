/*
 * Decides when the progress texts change and words them.
 */
#include "helpers/download_progress.h"

#include "libs/common/format.h"

namespace helpers {

namespace {

constexpr std::uint64_t kStep = 50000;

}  // namespace

std::optional<ProgressTexts> DownloadProgressText::Report(std::uint64_t done, std::uint64_t total) {
    // A total of 0 would divide by zero below. After an update at 60000 bytes, 100000 changes
    // nothing, while 110001 of 200000 gives 107 of 195 kilobytes and 55%.
    if (total == 0 || done <= lastUpdate_ + kStep) return std::nullopt;
    lastUpdate_ = done;
    const int percent = static_cast<int>(done * 100 / total);
    ProgressTexts texts;
    texts.completed = qmcommon::Format("Completed %ld of %ld kilobytes (%ld%%)", static_cast<int32_t>(done / 1024),
                                       static_cast<int32_t>(total / 1024), static_cast<int32_t>(percent));
    texts.caption = qmcommon::Format("Quillmark File Download - %ld%%", static_cast<int32_t>(percent));
    texts.disableCancel = percent > 99;
    return texts;
}

}  // namespace helpers
