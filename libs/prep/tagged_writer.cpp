#include "libs/prep/tagged_writer.h"

#include "libs/prep/prep_settings.h"
#include "libs/prep/tagged_files.h"

namespace qmprep {

std::string WriterFormat(std::string_view format) {
    return Flags().convertBreaks != 0 ? MarkersToBreakTags(format) : std::string(format);
}

int WriteFormatted(std::FILE* stream, std::string_view format, std::span<const qmcommon::FormatValue> values) {
    if (stream == nullptr) return -1;
    const std::string text = qmcommon::FormatValues(WriterFormat(format), values);
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() ? static_cast<int>(text.size()) : -1;
}

}  // namespace qmprep
