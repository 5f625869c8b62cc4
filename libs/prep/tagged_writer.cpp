#include "libs/prep/tagged_writer.h"

#include "libs/prep/prep_settings.h"
#include "libs/prep/tagged_files.h"

namespace qmprep {
namespace {

// The format as converted and the text of the line being written, kept from one line to
// the next: a report writes thousands of lines, and each would otherwise take and give back
// buffers of its own.
thread_local std::string formatText;
thread_local std::string lineText;

}  // namespace

int WriteFormatted(std::FILE* stream, std::string_view format, std::span<const qmcommon::FormatValue> values) {
    if (stream == nullptr) return -1;
    // Only a format that holds markers is converted; any other is used as it stands.
    std::string_view used = format;
    if (Flags().convertBreaks != 0 && format.find(kBreakMarker) != std::string_view::npos) {
        std::string& converted = formatText;
        converted.clear();
        AppendMarkersAsBreakTags(converted, format);
        used = converted;
    }
    std::string& text = lineText;
    text.clear();
    qmcommon::AppendFormatValues(text, used, values);
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() ? static_cast<int>(text.size()) : -1;
}

}  // namespace qmprep
