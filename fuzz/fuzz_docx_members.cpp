// Any bytes as the members of a .docx that the publisher reads back when it combines a
// job's documents: up to the first NUL word/document.xml, then word/header1.xml,
// word/footer1.xml and word/styles.xml, the first byte choosing which are in the archive.
// Each member reads back as packed; a document the writer made gives a body no longer than
// it, and the combined package holds that body and the header, footer and styles as read.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "explorer/printing/DocxConvert.h"
#include "fuzz/scratch.h"
#include "platform/zip.h"

namespace {

constexpr const char* kNames[] = {"word/document.xml", "word/header1.xml", "word/footer1.xml", "word/styles.xml"};

std::vector<std::string> SplitAtNul(const std::string& text) {
    std::vector<std::string> parts(4);
    std::size_t at = 0;
    for (std::size_t i = 0; i < parts.size() && at <= text.size(); ++i) {
        const std::size_t nul = i + 1 < parts.size() ? text.find('\0', at) : std::string::npos;
        parts[i] = text.substr(at, nul == std::string::npos ? std::string::npos : nul - at);
        if (nul == std::string::npos) break;
        at = nul + 1;
    }
    return parts;
}

void ExpectMember(const std::string& archive, const std::string& name, const std::string& bytes) {
    if (win::zip::ReadMember(archive, name) != std::optional<std::string>(bytes))
        qmfuzz::Finding("a member does not read back as packed", name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const std::vector<std::string> parts = SplitAtNul(input->rest);
    std::vector<std::pair<std::string, std::string>> members;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if ((input->pick >> i) & 1) members.emplace_back(kNames[i], parts[i]);
    if (members.empty()) return 0;
    const std::optional<std::string> archive = win::zip::PackMembers(members);
    if (!archive) qmfuzz::Finding("the members could not be packed", input->rest);
    for (const auto& [name, bytes] : members) ExpectMember(*archive, name, bytes);

    // The publisher's reading of one document, as it combines a job's documents.
    const std::optional<std::string> document = win::zip::ReadMember(*archive, kNames[0]);
    Docx::Section section;
    if (!document || !Docx::SplitDocument(*document, section.body, section.startPage)) return 0;
    if (section.body.size() > document->size()) qmfuzz::Finding("a body longer than its document", *document);
    Docx::Parts headers;
    for (const char* kind : {"header", "footer"}) {
        const std::optional<std::string> part = win::zip::ReadMember(*archive, std::string("word/") + kind + "1.xml");
        if (!part) continue;
        headers.emplace_back(std::string(kind) + "1.xml", *part);
        (kind[0] == 'h' ? section.header : section.footer) = std::string(kind) + "1";
    }
    const std::optional<std::string> styles = win::zip::ReadMember(*archive, kNames[3]);
    const std::optional<std::string> combined =
        win::zip::PackMembers(Docx::Package({section}, headers, styles.value_or(Docx::StylesXml({}, ""))));
    if (!combined) qmfuzz::Finding("the combined package could not be packed", *document);
    const std::optional<std::string> body = win::zip::ReadMember(*combined, kNames[0]);
    if (!body || body->find(section.body) == std::string::npos)
        qmfuzz::Finding("the combined document lacks the body read", *document);
    for (const auto& [name, bytes] : headers) ExpectMember(*combined, "word/" + name, bytes);
    if (styles) ExpectMember(*combined, kNames[3], *styles);
    return 0;
}
