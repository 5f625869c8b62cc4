/*
 * Collects the reference blocks of a master's sections into a tree of organisations and
 * identifiers, writes that tree as a tagged list with a binary index, and lists where identifiers
 * are cited. The tree is filled from file streams by ReadSectionBlocks or from loaded, masked
 * texts by ReadTextBlocks; both ways end in WriteListFiles, so list and index come from one pass.
 * The two functions that take a count work on a folder list that must already be filled.
 * ReferenceListIndex goes the other way and makes an index from an existing list.
 */
#include "libs/prep/master_reference.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "libs/common/crt_files.h"
#include "libs/common/format.h"
#include "libs/prep/folder_list.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/progress.h"
#include "libs/prep/references.h"
#include "libs/prep/region_mask.h"
#include "libs/prep/report_strings.h"
#include "libs/prep/reports.h"
#include "libs/prep/section_outline.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/shared/sgml_line.h"
#include "libs/prep/stream_text.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/tagged_writer.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace qmprep {
namespace {

constexpr int kLineSize = kRunOnLineSize;
// Two bytes more than the limit passed to GetWord: 512 here, 79 for the identifier buffers. Change
// a limit and its buffer together.
constexpr std::size_t kOrganizationRoom = 514;
constexpr std::size_t kIdentifierRoom = 81;

// The unit tag found around an identifier; WriteMasterReferenceList puts the same tag around it
// again.
enum UnitKind { kNoUnits = 0, kMetric = 1, kEnglish = 2 };

// Cleaned gets a writable copy with two spare zero bytes, so the caller's text stays as it was
// read.
std::string CleanedText(const char* text) {
    std::string buffer(text);
    buffer.resize(buffer.size() + 2, '\0');
    return Cleaned(buffer.data(), buffer.size());
}

// The identifiers of one block: each line holding "<RID>" before a line holding "</REF>".
void ReadBlockEntries(std::FILE* stream, std::map<std::pair<std::string, std::string>, int>& identifiers) {
    char line[kLineSize];
    while (FindInStream(stream, line, kLineSize, "<RID>", "</REF>") != nullptr) {
        // A unit tag counts only directly before the RID tag. English is tested first, so a line
        // holding both forms counts as English.
        const int kind = std::strstr(line, "<ENG><RID>") != nullptr   ? kEnglish
                         : std::strstr(line, "<MET><RID>") != nullptr ? kMetric
                                                                      : kNoUnits;
        char text[kLineSize] = {};
        GetTagTextFromStream(stream, line, "<RID>", "</RID>", text, sizeof text);
        const std::string identifier = CleanedText(text);
        if (identifier.empty()) continue;
        char titleText[512] = {};
        GetTagTextFromStream(stream, line, "<RTL>", "</RTL>", titleText, sizeof titleText);
        std::string title = CleanedText(titleText);
        // The title is part of the key and is written to the list, so a missing one gets a
        // placeholder, while an empty identifier drops the entry.
        if (title.empty()) title = "<Empty>";
        // The first entry wins: the same identifier and title met again changes nothing, even with
        // another unit, while a different title makes a second entry.
        identifiers.try_emplace({identifier, title}, kind);
    }
}

}  // namespace

void ReadSectionBlocks(std::FILE* stream, MasterReferenceTree& tree) {
    char line[kLineSize];
    while (FindInStream(stream, line, kLineSize, "<REF>", nullptr) != nullptr) {
        const char* block = std::strstr(line, "<REF>");
        // The bytes left from the REF tag to the end of the buffer, less one: with the tag at
        // position 10 this is kLineSize - 11.
        const std::size_t room = kLineSize - 1 - static_cast<std::size_t>(block - line);
        if (ReadTagTextAcrossLines(stream, line, sizeof line, "<ORG>", "</ORG>", "</REF>", room, true) == 0) continue;
        const std::string organization = CleanedText(line);
        if (organization.empty()) continue;
        // Indexing the tree creates the organisation even when its block lists no identifiers;
        // blocks of the same name from several sections gather under one key.
        ReadBlockEntries(stream, tree[organization]);
    }
}

namespace {

// The head follows the XML flag in Flags(). BuildMasterReferenceFiles reads the flags itself;
// BuildMasterReferenceList and BuildReferenceLocationList use the values already there.
std::string ListHead() {
    if (Flags().xmlForm != 0) return XmlHead("DOC", false, "") + "\n";
    return "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC>\n";
}

}  // namespace

// Works on a stream in memory and asks it for each position instead of adding up string lengths,
// so the positions hold whatever form the text takes when written. The flush before each ftell
// makes buffered text count. When no stream can be made, both results are empty.
ReferenceFiles WriteMasterReferenceList(const MasterReferenceTree& tree) {
    char* bytes = nullptr;
    std::size_t length = 0;
    std::FILE* memory = open_memstream(&bytes, &length);
    std::FILE* list = memory == nullptr ? nullptr : qmcommon::TextStream(memory, "w");
    std::string index;
    if (list == nullptr) {
        std::free(bytes);
        return {};
    }
    WriteTagged(list, "%s", ListHead());
    for (const auto& [organization, identifiers] : tree) {
        WriteTagged(list, "<REF>");
        std::fflush(list);
        // Taken after the REF tag is written, so it points at the ORG tag; the records of all
        // identifiers in this block carry it.
        const auto organizationOffset = static_cast<int32_t>(std::ftell(list));
        WriteTagged(list, "<ORG>%s\x14</ORG>\n\x14\n", organization);
        for (const auto& [key, kind] : identifiers) {
            std::fflush(list);
            // The position is taken before the unit tag, so the record leads to the start of the
            // identifier's line.
            index += IndexRecord(key.first, organizationOffset, static_cast<int32_t>(std::ftell(list)));
            const char* wrapper = kind == kEnglish ? "ENG" : kind == kMetric ? "MET" : nullptr;
            if (wrapper != nullptr) WriteTagged(list, "<%s>", wrapper);
            WriteTagged(list, "<RID>%s</RID><RTL>%s</RTL>", key.first, key.second);
            if (wrapper != nullptr) WriteTagged(list, "</%s>", wrapper);
            WriteTagged(list, "\x14\n\x14\n");
        }
        WriteTagged(list, "</REF>");
    }
    WriteTagged(list, "</DOC>");
    // The memory stream settles its pointer and length only on a flush or close, so the text is
    // copied after fclose. The buffer is then ours to free.
    std::fclose(list);
    std::string text(bytes, length);
    std::free(bytes);
    return {text, index};
}

namespace {

void WriteListFiles(const char* masterFolder, const MasterReferenceTree& tree) {
    const auto [list, index] = WriteMasterReferenceList(tree);
    // The index goes first. If it cannot be replaced, the list is written empty, so a new list
    // does not stand beside an index whose positions belong to another one.
    const bool indexed = win::ReplaceFileBytes(PathAt("%s\\%s", masterFolder, "MASTER.WKY"), index);
    win::ReplaceFileBytes(PathAt("%s\\%s", masterFolder, "MASTER.REF"), indexed ? list : std::string());
}

// The blocks of a loaded section text; identifiers keep their whole text.
void ReadTextBlocks(char* text, MasterReferenceTree& tree) {
    // The search resumes 5 characters on, the length of the REF tag, so a block that is skipped
    // does not hold up the ones after it.
    for (char* block = std::strstr(text, "<REF>"); block != nullptr; block = std::strstr(block + 5, "<REF>")) {
        char* blockEnd = std::strstr(block, "</REF>");
        if (blockEnd == nullptr) continue;
        char buffer[kOrganizationRoom] = {};
        if (GetWord(block, buffer, "<ORG>", "</ORG>", "</REF>", 512, 1, 1) == nullptr) continue;
        const std::string organization = Cleaned(buffer, sizeof buffer);
        if (organization.empty()) continue;
        auto& identifiers = tree[organization];
        for (char* rid = std::strstr(block, "<RID>"); rid != nullptr && rid < blockEnd;
             rid = std::strstr(rid + 5, "<RID>")) {
            char identifierText[kIdentifierRoom] = {};
            char* end = GetWord(rid, identifierText, "<RID>", "</RID>", "</REF>", 79, 1, 1);
            if (end == nullptr) continue;
            const std::string identifier = Cleaned(identifierText, sizeof identifierText);
            if (identifier.empty()) continue;
            // The unit tag is looked for in the 5 characters before the RID tag; the distance
            // check keeps the comparison from reading ahead of the text's start.
            const int kind = rid - text >= 5 && std::strncmp(rid - 5, "<ENG>", 5) == 0   ? kEnglish
                             : rid - text >= 5 && std::strncmp(rid - 5, "<MET>", 5) == 0 ? kMetric
                                                                                         : kNoUnits;
            char titleText[302] = {};
            // The search starts behind the identifier and has the next RID as its stop tag, so an
            // identifier without a title does not take the title of the one after it.
            std::string title = GetWord(end, titleText, "<RTL>", "</RTL>", "<RID>", 300, 1, 1) != nullptr
                                    ? Cleaned(titleText, sizeof titleText)
                                    : std::string();
            if (title.empty()) title = "-- Title Not Found --";
            identifiers.try_emplace({identifier, title}, kind);
        }
    }
}

// The section name of a file name: without its extension when that begins with a letter.
std::string SectionName(const char* file) {
    std::string name = std::string(file).substr(0, 21);
    // Looks at the last point only: "01 42 00.SEC" gives "01 42 00", while "01 42 00.10" stays
    // whole because a digit follows its point.
    const std::size_t point = name.rfind('.');
    if (point != std::string::npos && point + 1 < name.size() &&
        std::isalpha(static_cast<unsigned char>(name[point + 1])))
        name.resize(point);
    return name;
}

void ShowError(const std::string& text, const char* caption) {
    ui::ShowMessage(text, caption, win::MB_OK | win::MB_ICONHAND);
}

}  // namespace

std::string IndexRecord(const std::string& identifier, int32_t organizationOffset, int32_t identifierOffset) {
    std::string record(kIndexRecordSize, '\0');
    std::memcpy(record.data(), identifier.data(), std::min<std::size_t>(identifier.size(), 30));
    // Lowest byte first: position 300 (hex 12C) is stored as 2C 01 00 00, the organisation's in
    // bytes 31 to 34 and the identifier's in 35 to 38. Byte 30 stays zero and ends the identifier.
    for (int i = 0; i < 4; ++i) {
        record[31 + i] = static_cast<char>((static_cast<uint32_t>(organizationOffset) >> (8 * i)) & 0xFF);
        record[35 + i] = static_cast<char>((static_cast<uint32_t>(identifierOffset) >> (8 * i)) & 0xFF);
    }
    return record;
}

bool FolderTakesFiles(const char* folder, const char* hint) {
    // Opening for writing empties a file that already has this name, and it is deleted afterwards,
    // so nothing else may use the name in a master folder.
    const std::string probe = PathAt("%s\\%s", folder, "~relproc.tmp");
    std::FILE* test = qmcommon::FOpen(probe.c_str(), "w");
    if (test == nullptr) {
        ShowError(std::string("Cannot write to master directory.\n") + hint, "Release Processing");
        return false;
    }
    std::fclose(test);
    win::DeleteFile(probe.c_str());
    return true;
}

int32_t BuildMasterReferenceFiles(const char* masterFolder) {
    ReadFormFlags();
    if (!FolderTakesFiles(masterFolder, "Master may be on CD.")) return 0;

    MasterReferenceTree tree;
    // This fills the folder list that SectionFileAt reads below. A file that does not open is
    // skipped and the others still count.
    const int32_t count = ListSectionFiles(masterFolder, "SEC", true);
    for (int32_t i = 0; i < count; ++i) {
        const char* name = SectionFileAt(i, count);
        if (name == nullptr || NamesReferenceSources(name)) continue;
        std::FILE* stream = OpenFileAt("rb", "%s\\%s", masterFolder, name);
        if (stream == nullptr) continue;
        ReadSectionBlocks(stream, tree);
        std::fclose(stream);
    }
    WriteListFiles(masterFolder, tree);
    return 1;
}

void BuildMasterReferenceList(const char* masterFolder, int32_t count) {
    SetProgressText(kProgressAction, "Build Master Reference List");
    MasterReferenceTree tree;
    for (int32_t i = 0; i < count && !CheckCancel(); ++i) {
        const char* name = SectionFileAt(i, count);
        int32_t size = -5000;
        char* text = name == nullptr ? nullptr : LoadTextFile("%s\\%s", masterFolder, name, &size, true);
        // A section that does not load ends the loop, unlike in BuildMasterReferenceFiles; without
        // a cancel the files are still written from the sections read so far.
        if (text == nullptr) break;
        SetProgressText(kProgressFile, std::string(name).substr(0, std::string(name).find('.')).c_str());
        // Masks belong to one text, so the previous section's are cleared first. The new ones must
        // be in place before the blocks are searched, or deleted references would enter the tree.
        ClearRegionMasks();
        MaskRegion(text, "<DEL>", "</DEL>");
        if (!NamesReferenceSources(name)) ReadTextBlocks(text, tree);
        FreeGlobalBuffer(text);
    }
    if (!CheckCancel()) WriteListFiles(masterFolder, tree);
}

void BuildReferenceLocationList(const char* masterFolder, int32_t count) {
    SetProgressText(kProgressAction, "Reference Location List");
    ClearReferenceLocations();
    for (int32_t i = 0; i < count && !CheckCancel(); ++i) {
        const char* file = SectionFileAt(i, count);
        SectionBuffer section;
        section.size = -5000;
        section.text = file == nullptr ? nullptr : LoadTextFile("%s\\%s", masterFolder, file, &section.size, true);
        if (section.text == nullptr) break;
        const std::string name = SectionName(file);
        SetProgressText(kProgressFile, name.c_str());
        // The masks come before the numbering and the index, which work on the masked text; the
        // walk below then needs the index to supply each entry's label.
        ClearRegionMasks();
        MaskRegion(section.text, "<DEL>", "</DEL>");
        BeginSectionNumbering(section.text, 0);
        BuildIndex(section);
        WalkEntries(CurrentIndex(), [&](char* at, const IndexEntryView& entry, const char* next) -> char* {
            char identifier[kIdentifierRoom] = {};
            char* end = GetWord(at, identifier, "<RID>", "</RID>", "</SEC>", 79, 1, 1);
            // An identifier that ends beyond the next entry belongs further on, so it is not
            // recorded under this entry's label.
            if (end == nullptr || end > next) return end;
            const std::string cited = Cleaned(identifier, sizeof identifier);
            if (!cited.empty()) AddReferenceLocation(cited, name.c_str(), entry.label);
            return end;
        });
        // The index is released before the text it was built from.
        FreeIndex();
        FreeGlobalBuffer(section.text);
    }
    if (CheckCancel()) return;
    std::FILE* stream = OpenFileAt("w", "%s\\%s", masterFolder, "REVREF.LST");
    if (stream == nullptr) return;
    WriteTagged(stream, "%s", ListHead());
    WriteTagged(stream, "<HL4>REFERENCE LIST\x14</HL4>\n");
    WriteReferenceLocations(stream);
    WriteTagged(stream, "</DOC>");
    std::fclose(stream);
}

int32_t IndexReferenceList(const char* listPath, bool supplemental) {
    const std::string path = std::string(listPath).substr(0, 260);
    const std::size_t slash = path.rfind('\\');
    const std::string indexPath = (slash == std::string::npos ? std::string() : path.substr(0, slash)) +
                                  (supplemental ? "\\SUPP.WKY" : "\\MASTER.WKY");
    // Opened in binary so that the positions ftell gives are the byte positions in the file.
    std::FILE* list = qmcommon::FOpen(path.c_str(), "rb");
    if (list == nullptr) return ui::ShowMessage(path, "RefIndex", win::MB_OK | win::MB_ICONHAND);
    if (!win::ReplaceFileBytes(indexPath, ReferenceListIndex(list))) ShowError(indexPath, "RefIndex");
    return std::fclose(list);
}

std::string ReferenceListIndex(std::FILE* list) {
    std::string index;
    char line[kLineSize];
    int32_t organization = 0;
    bool inBlock = false;
    // `start` is read before each line, so it is the position where that line begins, even when
    // reading a tag's text has moved the stream on.
    for (long start = std::ftell(list); ReadSgmlLine(line, kLineSize, list) != nullptr; start = std::ftell(list)) {
        const char* rid = std::strstr(line, "<RID>");
        const char* end = std::strstr(line, "</REF>");
        // A line with an RID tag ahead of the end tag still belongs to the block. After a block
        // ends, the same line is tested for a new REF tag, because WriteMasterReferenceList writes
        // no line break between two blocks.
        if (inBlock && end != nullptr && (rid == nullptr || end < rid)) inBlock = false;
        if (!inBlock) {
            if (std::strstr(line, "<REF>") == nullptr) continue;
            inBlock = true;
            organization = static_cast<int32_t>(start);
            continue;
        }
        if (rid == nullptr) continue;
        char text[kLineSize] = {};
        GetTagTextFromStream(list, line, "<RID>", "</RID>", text, sizeof text);
        const std::string identifier = CleanedText(text);
        if (!identifier.empty()) index += IndexRecord(identifier, organization, static_cast<int32_t>(start));
    }
    return index;
}

}  // namespace qmprep
