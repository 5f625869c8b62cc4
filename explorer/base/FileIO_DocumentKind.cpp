#include "explorer/base/FileIO_DocumentKind.h"

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"

namespace FileIO {

namespace {

constexpr std::int32_t kHeadBytes = 512;
constexpr std::size_t kSchemaEndReach = 20;

// The file's first bytes into the head; false when nothing could be read.
bool ReadHead(const std::string& path, std::string& head) {
    if (!Lib::ExistsFile(path)) return false;
    head.assign(kHeadBytes, ' ');
    return ExternalPrograms_Quillmark::QMGetFile_ZZ(path, head, kHeadBytes, 0) > 0;
}

// The schema word, followed by the schema end (when given) after its first character and
// less than 20 characters after it. Every occurrence of the word is tried: the system's own
// schema location names the word in its host name before the schema file.
bool NamesSchema(const std::string& text, const std::string& word, const std::string& end) {
    if (word.empty()) return true;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        if (end.empty()) return true;
        const std::size_t endAt = text.find(end, at + 1);
        if (endAt != std::string::npos && endAt - at < kSchemaEndReach) return true;
    }
    return false;
}

}  // namespace

int HasOurDOCTYPE(const std::string& path, const std::string& sgmlHead, const std::string& xmlHead,
                  const std::string& schemaWord, const std::string& schemaEnd, std::string& head) {
    DebugTrace::TraceScope trace(3, "FileIO:Function HasOurDOCTYPE");
    if (head.empty() && !ReadHead(path, head)) return 0;
    if (head.starts_with(sgmlHead)) return 1;
    if (!xmlHead.empty() && head.starts_with(xmlHead)) return NamesSchema(head, schemaWord, schemaEnd) ? 2 : 0;
    return 0;
}

std::string HeadOf(const std::string& text) {
    constexpr auto kSize = static_cast<std::size_t>(kHeadBytes);
    std::string head = text.substr(0, kSize);
    head.resize(kSize, ' ');
    return head;
}

int IsQMSGMLAny(const std::string& path, std::string& head) {
    DebugTrace::TraceScope trace(3, "FileIO:Function IsQMSGMLAny");
    return HasOurDOCTYPE(path, "<!DOCTYPE ", Startup::Globals().sXmlDeclaration, "quillmark", ".xsd", head);
}

}  // namespace FileIO
