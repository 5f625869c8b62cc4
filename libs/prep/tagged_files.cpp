/*
 * Loads tagged files into global buffers and writes them back, converting between the break tag
 * and the one-byte marker. Where a format is given, PathAt builds the path, and an empty result
 * makes the callers stop before they touch a file. LoadTextFile sizes its buffer with BufferSize,
 * while SaveTextFile and SavePrintFile both take their bytes from SavedPart and differ in how
 * those bytes reach the disk. Loading with conversion and saving again is not symmetrical: outside
 * the XML form only markers inside workbook blocks become tags again.
 */
#include "libs/prep/tagged_files.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "libs/abi/QmTagLib.h"
#include "libs/common/crt_files.h"
#include "libs/common/format.h"
#include "libs/prep/print_file.h"
#include "libs/prep/read_ahead.h"
#include "libs/prep/shared/global_buffer.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/modules.h"

namespace qmprep {
namespace {

constexpr int32_t kDefaultSlack = 5000;
constexpr int32_t kMinimumQuarterSlack = 12000;
// The XML declaration is looked for in these first bytes only; its 14 characters must fit inside
// them, so it can start at offset 21 at the latest.
constexpr std::size_t kXmlHeadWindow = 35;

// The bytes the buffer gets for a file of `length` bytes and the size argument.
std::size_t BufferSize(long length, const int32_t* size) {
    const auto bytes = static_cast<std::size_t>(length);
    if (size == nullptr) return bytes + kDefaultSlack;
    if (*size > 0) return static_cast<std::size_t>(*size);
    // A file of 10,000 bytes gets 22,000, since its quarter of 2,500 is below the minimum; one of
    // 100,000 gets 125,000.
    if (*size == kQuarterSlack) return bytes + std::max<std::size_t>(bytes / 4, kMinimumQuarterSlack);
    // Widened before the sign changes, because the lowest int32_t has no positive counterpart.
    return bytes + static_cast<std::size_t>(-static_cast<int64_t>(*size));
}

// Replaces every "<BRK/>" by the marker in place.
void BreakTagsToMarkers(char* text) {
    // One pass is enough in place: six characters shrink to one, so the write position cannot
    // overtake the read position. "a<BRK/>b" becomes three characters.
    const std::size_t tagLength = std::strlen(kBreakTag);
    char* out = text;
    const char* in = text;
    // The text between tags moves down as one run.
    for (const char* tag = std::strstr(in, kBreakTag); tag != nullptr; tag = std::strstr(in, kBreakTag)) {
        const auto run = static_cast<std::size_t>(tag - in);
        std::memmove(out, in, run);
        out += run;
        *out++ = kBreakMarker;
        in = tag + tagLength;
    }
    std::memmove(out, in, std::strlen(in) + 1);
}

// The text with the markers inside each workbook block ("<WBK>" to "</WBK>") written as
// "<BRK/>", those outside kept.
std::string WorkbookMarkersToBreakTags(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t open = text.find("<WBK>"); open != std::string_view::npos; open = text.find("<WBK>", at)) {
        // A block without its closing tag runs to the end of the text, so its markers are
        // converted too.
        const std::size_t close = std::min(text.find("</WBK>", open), text.size());
        out.append(text.substr(at, open - at));
        out += MarkersToBreakTags(text.substr(open, close - open));
        // The closing tag itself is copied with the next run.
        at = close;
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

// The length of the line end (CR LF, or a lone LF) at the start of the text.
std::size_t LineEndAt(std::string_view text) {
    if (text.starts_with("\r\n")) return 2;
    return text.starts_with("\n") ? 1 : 0;
}

// What SaveTextFile writes of the text: up to "</SEC>" and, with `lineEnd`, the line end
// that closes it, so a rewritten section ends as it began.
std::string SavedPart(const char* text, bool append, bool lineEnd) {
    std::string_view body(text);
    if (const std::size_t end = body.find("</SEC>"); end != std::string_view::npos) {
        const std::size_t cut = end + std::strlen("</SEC>");
        body = body.substr(0, cut + (lineEnd ? LineEndAt(body.substr(cut)) : 0));
    }
    // Decided before the append step below, which cuts away the head that holds the declaration.
    const bool xml = body.substr(0, kXmlHeadWindow).find("<?xml version=") != std::string_view::npos;
    if (append) {
        if (const std::size_t open = body.find("<SEC"); open != std::string_view::npos) {
            const std::size_t close = body.find('>', open);
            // A "<SEC" tag without its ">" leaves nothing to append.
            body = close == std::string_view::npos ? std::string_view() : body.substr(close + 1);
        }
    }
    // A raw marker is not well-formed XML: the XML form always gets "<BRK/>". A table's
    // workbook block holds "<BRK/>" in either form.
    return xml ? MarkersToBreakTags(body) : WorkbookMarkersToBreakTags(body);
}

}  // namespace

void AppendMarkersAsBreakTags(std::string& out, std::string_view text) {
    // `text` must not view `out` itself, as this can move its storage. Markers need more room than
    // is reserved here, five further bytes apiece.
    out.reserve(out.size() + text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t marker = std::min(text.find(kBreakMarker, at), text.size());
        out.append(text, at, marker - at);
        if (marker < text.size()) out += kBreakTag;
        at = marker + 1;
    }
}

std::string MarkersToBreakTags(std::string_view text) {
    std::string out;
    AppendMarkersAsBreakTags(out, text);
    return out;
}

std::string PathAt(const char* format, const char* first, const char* second) {
    // A null format takes the first text literally, so a percent sign in a ready path is not read
    // as a conversion.
    if (format == nullptr) return first == nullptr ? std::string() : std::string(first);
    return qmcommon::FormatTexts(format, {first == nullptr ? "" : first, second == nullptr ? "" : second})
        .value_or(std::string());
}

char* LoadTextFile(const char* format, const char* first, const char* second, int32_t* size, bool convert) {
    const std::string path = PathAt(format, first, second);
    if (path.empty()) return nullptr;
    // A size asked for caps the buffer, so no more than that is read.
    const bool capped = size != nullptr && *size > 0;
    std::optional<std::string> bytes =
        capped ? ReadFileHead(path, static_cast<std::size_t>(*size)) : TakeReadAhead(path);
    // Only an uncapped load comes here, when TakeReadAhead had nothing for the path; a capped read
    // that failed is not tried again.
    if (!capped && !bytes) bytes = win::ReadFileBytes(path);
    if (!bytes) return nullptr;
    const long length = static_cast<long>(std::min<std::size_t>(bytes->size(), LONG_MAX));
    const std::size_t bufferSize = BufferSize(length, size);
    // The extra byte is for the terminator and is not part of the size reported to the caller.
    char* buffer = AllocGlobalBuffer(bufferSize + 1);
    if (buffer != nullptr) {
        const std::size_t got = std::min(bufferSize, bytes->size());
        std::memcpy(buffer, bytes->data(), got);
        buffer[got] = '\0';
        if (convert) BreakTagsToMarkers(buffer);
        // The argument carries the request in and the buffer size out. Set it again before reusing
        // it for another load, because the positive value left here would act as a cap. It stays
        // unchanged when the load fails.
        if (size != nullptr) *size = static_cast<int32_t>(std::min<std::size_t>(bufferSize, INT32_MAX));
    }
    return buffer;
}

int32_t SaveTextFile(const char* text, const char* format, const char* first, const char* second, bool append) {
    const std::string path = PathAt(format, first, second);
    if (text == nullptr || path.empty()) return 0;
    // The closing line end is kept only for a whole file; appended text stops right after
    // "</SEC>".
    const std::string bytes = SavedPart(text, append, !append);
    if (append) {
        std::FILE* file = win::OpenFile(path, "ab");
        if (file == nullptr) return 0;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose stands first so that the stream is closed even after a short write; an error that
        // shows only when closing also gives 0.
        return std::fclose(file) == 0 && written ? 1 : 0;
    }
    return win::ReplaceFileBytes(path, bytes) ? 1 : 0;
}

int32_t SavePrintFile(const char* text, const std::string& path) {
    if (text == nullptr || path.empty()) return 0;
    const std::string bytes = SavedPart(text, false, false);
    PrintFile file;
    if (!file.Open(path, true)) return 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) == bytes.size();
    // Commit is reached only when all bytes were accepted by the stream.
    if (!written) return 0;
    return file.Commit() ? 1 : 0;
}

// The path stays empty when the library or its export cannot be had, and then the fallback folder
// is used, as it is when the configured file does not load. The caller owns the returned global
// buffer.
char* ReadSuppRefPath(const char* fallbackFolder) {
    char path[261] = {};
    if (win::HMODULE lib = win::LoadLibrary("QmTagLib.dll"); lib != 0) {
        if (auto* read = win::ProcAs<decltype(&ReadRegistryString)>(lib, "ReadRegistryString"))
            read("FrontEnd", "Settings", "Supp Ref Path", path, sizeof path);
        win::FreeLibrary(lib);
    }
    int32_t slack = -kDefaultSlack;
    char* list = path[0] != '\0' ? LoadTextFile(nullptr, path, nullptr, &slack, true) : nullptr;
    if (list == nullptr) {
        slack = -kDefaultSlack;
        list = LoadTextFile("%s\\SUPP.REF", fallbackFolder, nullptr, &slack, true);
    }
    return list;
}

std::FILE* OpenFileAt(const char* mode, const char* format, const char* first, const char* second) {
    const std::string path = PathAt(format, first, second);
    return path.empty() || mode == nullptr ? nullptr : qmcommon::FOpen(path.c_str(), mode);
}

void DeleteFileAt(const char* format, const char* first, const char* second) {
    const std::string path = PathAt(format, first, second);
    if (!path.empty()) win::DeleteFile(path.c_str());
}

}  // namespace qmprep
