#pragma once
// The web table of contents of a master: an XHTML page of its sections by division, with
// links to each section, its preparing activity, date, title and scope and the download
// archives; or, with the list flag, a comma-separated list of the same columns.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace qmprep {

constexpr uint32_t kWebTitle = 0x1;
constexpr uint32_t kWebScope = 0x2;
constexpr uint32_t kWebDate = 0x4;
constexpr uint32_t kWebActivity = 0x8;
constexpr uint32_t kWebPdfLinks = 0x100;
constexpr uint32_t kWebList = 0x200;
constexpr uint32_t kWebDisplayLinks = 0x400;
constexpr uint32_t kWebNoDownloads = 0x1000;
constexpr uint32_t kWebColoured = 0x2000;

// What the caller gives besides the flags; a null format or text takes the default.
struct WebJob {
    uint32_t flags = 0;
    const char* master = nullptr;
    const char* sourceFolder = nullptr;
    const char* outputFile = nullptr;
    const char* titleFormat = nullptr;    // one "%s", replaced by the master name
    const char* headingFormat = nullptr;  // likewise
    const char* introduction = nullptr;   // markup, written as it stands
    const char* endText = nullptr;        // likewise
};

// Writes the page or list of the sections of the source folder's pull table: the number
// of names visited, 0 after a cancel or when no file was written (the old file then stays
// whole).
int32_t WriteWebTableOfContents(win::HWND owner, const WebJob& job);

// The text with "&", "<", ">" and the double quotation mark as character references.
std::string HtmlEscaped(std::string_view text);

// The name for a link: bytes other than letters, digits and "-._~" as "%XX".
std::string PercentEncoded(std::string_view name);

// The format with its first "%s" replaced by the text as it stands (nothing else of the
// format is read as a directive).
std::string WithTextIn(std::string_view format, std::string_view text);

}  // namespace qmprep
