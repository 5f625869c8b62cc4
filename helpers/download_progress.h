#pragma once
// What the download dialog shows of a transfer's progress: the text and caption change
// first past 50,000 bytes and then at most once per further 50,000 bytes; the bar moves
// at every report.
#include <cstdint>
#include <optional>
#include <string>

namespace helpers {

struct ProgressTexts {
    std::string completed;  // "Completed %ld of %ld kilobytes (%ld%%)"
    std::string caption;    // "Quillmark File Download - %ld%%"
    bool disableCancel = false;
};

class DownloadProgressText {
public:
    // The new texts for a report, nothing when they stay as they are.
    std::optional<ProgressTexts> Report(std::uint64_t done, std::uint64_t total);

private:
    std::uint64_t lastUpdate_ = 0;
};

}  // namespace helpers
