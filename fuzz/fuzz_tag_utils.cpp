// Tagged text of any bytes through the print-preparation library's tag layer, numbering
// and renumbering, each on a buffer of exactly its size, and the tag table read from a
// tag definition file of the same bytes. The first byte picks the sizes, the entity row
// and the flags.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/scratch.h"
#include "libs/prep/renumber.h"
#include "libs/prep/section_buffer.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/shared/ini_path.h"
#include "libs/prep/subpart_index.h"
#include "libs/prep/subpart_title.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tag_strip.h"
#include "libs/prep/tag_table.h"
#include "libs/prep/xml_entities.h"
#include "platform/modules.h"
#include "platform/paths.h"

namespace {

// The text in a buffer of its length, `room` more bytes and the terminating zero.
std::vector<char> Buffer(const std::string& text, std::size_t room) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.resize(text.size() + room + 1, '\0');
    return buffer;
}

// The tag definition file of the bytes, the table to be read again.
void LoadTable(const std::string& bytes) {
    static const qmfuzz::fs::path ini = [] {
        char path[273] = {};
        std::string ini = qmprep::ResolveIniPath(path, sizeof path, "section.ini");
        // A bare name (no utility library to give the INI folder) is the file in the
        // Windows folder.
        if (ini.find('\\') == std::string::npos) {
            char windows[261] = {};
            win::GetWindowsDirectory(windows, sizeof windows);
            ini = std::string(windows) + "\\" + ini;
        }
        return win::HostPath(ini);
    }();
    qmfuzz::WriteHost(ini, bytes);
    qmprep::Tags().count = -1;
}

void Strip(const std::string& text, std::uint8_t pick) {
    std::vector<char> buffer = Buffer(text, 0);
    qmprep::StripThisTag(buffer.data(), 1, "DEL>");
    buffer = Buffer(text, 0);
    qmprep::StripTags(buffer.data());
    buffer = Buffer(text, 0);
    qmprep::RemoveTagLeaveText(buffer.data(), "ADD");
    buffer = Buffer(text, 0);
    qmprep::ConvertXMLEntities(buffer.data(), pick % 8);
    const std::size_t room = pick % 32;
    buffer = Buffer(text, room);
    qmprep::CreateXMLEntities(buffer.data(), static_cast<int32_t>(buffer.size()), (pick & 1) != 0, (pick & 2) != 0);
    buffer = Buffer(text, room);
    qmprep::StripTagsAndNormalize(buffer.data(), static_cast<int32_t>(buffer.size()), (pick & 4) != 0 ? 1 : 0);
    buffer = Buffer(text, 0);
    qmprep::TrimWS(buffer.data());
    qmprep::HasTextOrDigits(text.c_str());
}

void Fields(const std::string& text, std::uint8_t pick) {
    std::vector<char> buffer = Buffer(text, 0);
    const int32_t maxLen = pick % 100;
    std::vector<char> out(static_cast<std::size_t>(maxLen) + 1);
    qmprep::GetWord(buffer.data(), out.data(), "<STL>", "</STL>", "<PRT>", maxLen, (pick & 1) != 0, (pick & 2) != 0);
    qmprep::ReadTaggedField(1, 1, buffer.data(), out.data(), "<TTL>", "</TTL>", maxLen, "missing", "skipped");
    std::string title = text.substr(0, 400);
    std::string prefix;
    qmprep::ParseNumberPrefix(title, &prefix, (pick & 8) != 0);
    char found[qmprep::kTitleSize];
    qmprep::FindSubpartTitle(buffer.data(), found, 1 + (pick & 1));
}

// A section edit on a global buffer with little slack, which must grow for insertions.
template <class Edit>
void OnSection(const std::string& text, std::uint8_t pick, Edit edit) {
    qmprep::SectionBuffer section;
    section.size = static_cast<int32_t>(text.size() + pick % 4);
    section.text = qmprep::AllocGlobalBuffer(static_cast<std::size_t>(section.size) + 1);
    if (section.text == nullptr) return;
    std::memcpy(section.text, text.c_str(), text.size() + 1);
    edit(section);
    qmprep::FreeGlobalBuffer(section.text);
}

void Numbering(const std::string& text, std::uint8_t pick) {
    OnSection(text, pick, [&](qmprep::SectionBuffer& section) {
        qmprep::OutlineNumberState state{};
        qmprep::StartNumbering(state, section.text, (pick & 16) != 0 ? qmprep::kOptionAlphanumericNumbering : 0);
        qmprep::SubpartIndex index;
        qmprep::BuildSubpartIndex(section, state, index);
        const std::size_t length = std::strlen(section.text);
        for (const qmprep::SubpartEntry& entry : index.entries)
            if (entry.offset > length) qmfuzz::Finding("index entry outside the text", entry.label);
    });
    OnSection(text, pick, [](qmprep::SectionBuffer& section) {
        qmprep::OutlineNumberState state{};
        qmprep::RenumberSection(section, state);
    });
    OnSection(text, pick, [](qmprep::SectionBuffer& section) { qmprep::ConvertSectionToAutoNumbering(section); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::KeepTagLibraryLoaded();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)qmfuzz::Root();
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const std::uint8_t pick = input->pick;
    const std::string& bytes = input->rest;
    if ((pick & 0x60) == 0x60) LoadTable(bytes);
    const std::string text = qmfuzz::UpToNul(bytes);
    qmprep::TagNumber(text.c_str());
    qmprep::NonEmptyTagNumber(text.c_str());
    std::vector<char> list(pick % 64 + 1);
    qmprep::ListTags(list.data(), static_cast<int32_t>(list.size()));
    Strip(text, pick);
    Fields(text, pick);
    Numbering(text, pick);
    return 0;
}
