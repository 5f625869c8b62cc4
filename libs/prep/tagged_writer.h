#pragma once
// The formatted writer of every report and table-of-contents line: the format's
// line-break markers become "<BRK/>" while the conversion flag is set, the values are
// written as they are.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

#include "libs/common/format.h"

namespace qmprep {

// Writes the formatted text to the stream; the number of bytes written, or -1.
int WriteFormatted(std::FILE* stream, std::string_view format, std::span<const qmcommon::FormatValue> values);

template <class... Args>
int WriteTagged(std::FILE* stream, qmcommon::FormatString<std::type_identity_t<Args>...> format, const Args&... args) {
    const std::array<qmcommon::FormatValue, sizeof...(Args)> values{qmcommon::format_detail::ValueOf(args)...};
    return WriteFormatted(stream, format.text(), values);
}

}  // namespace qmprep
