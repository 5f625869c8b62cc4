/*
 * Reads and changes single facts of a section for its properties dialog: the division's specifier,
 * the agency format, the title and the scope. The two lookups change nothing and fall back to a
 * fixed phrase. Saving edits the whole text in memory with PutBetween and calls Replace only after
 * each requested change has found its tags, so a refusal for missing tags leaves the file as it
 * was.
 */
#include "explorer/sections/SectionProperties.h"

#include <array>
#include <cctype>

#include "explorer/base/FileIO.h"
#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/Lib_TagScan.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/last_error.h"
#include "platform/shell_desktop.h"
#include "platform/ui.h"

namespace FileIO {

namespace {

// When several of these words occur, the one earlier in this list wins, wherever they stand in the
// file.
constexpr std::array<const char*, 4> kAgencies = {"DRET", "VORA", "BEXO", "RVDM"};
constexpr const char* kNoSpecifier = " (No Division Specifier Named)";
constexpr std::size_t kSpecifierEntries = 50;

// The text between the start and end tags (found without case) replaced; false when either
// tag is missing.
bool PutBetween(std::string& text, const std::string& tag, const std::string& value) {
    // Positions found in the folded copy are applied to the original text, so folding must keep
    // the length, and the tag must be passed in upper case.
    const std::string folded = win::FoldCase(text);
    const std::string start = "<" + tag + ">";
    const std::size_t open = folded.find(start);
    if (open == std::string::npos) return false;
    const std::size_t close = folded.find("</" + tag + ">", open);
    if (close == std::string::npos) return false;
    text = text.substr(0, open) + start + value + text.substr(close);
    return true;
}

void NotUpdated(const std::string& what) {
    ui::ShowMessage("Unable to update Section because Section " + what + " tags not found.", "Section Not Updated",
                    win::MB_OK | win::MB_ICONEXCLAMATION);
}

// The old text to the recycle bin and the new one in its place, atomically.
bool Replace(const std::string& path, const std::string& text) {
    // The old text is recycled before the write; a file not found is no obstacle, as it leaves
    // nothing to keep.
    const win::DWORD trashed = win::CopyToRecycleBin(path);
    if ((trashed == win::ERROR_SUCCESS || trashed == win::ERROR_FILE_NOT_FOUND) && win::ReplaceFileBytes(path, text))
        return true;
    ui::ShowMessage(
        "Quillmark encountered a problem writing the file.  Please insure that the project and/or files are not "
        "read-only are that you have the proper access to the project files.",
        "Section Properties", win::MB_OK);
    return false;
}

}  // namespace

std::string DivisionSpecifier(const std::string& section, const std::string& specifiers) {
    int division = 0;
    if (!section.empty() && std::isdigit(static_cast<unsigned char>(section[0])) != 0) {
        division = section[0] - '0';
        if (section.size() > 1 && std::isdigit(static_cast<unsigned char>(section[1])) != 0)
            division = division * 10 + (section[1] - '0');
    }
    if (specifiers.find_first_not_of(' ') == std::string::npos) return kNoSpecifier;
    std::size_t from = 0;
    // Entries count from 0: for section "02100" and the list "A|B|C|" the division is 2 and the
    // answer "C". A section without a leading digit takes entry 0, and text after the last bar is
    // not an entry.
    for (std::size_t entry = 0; entry < kSpecifierEntries; ++entry) {
        const std::size_t bar = specifiers.find('|', from);
        if (bar == std::string::npos) break;
        if (static_cast<int>(entry) == division) {
            const std::string named = specifiers.substr(from, bar - from);
            return named.empty() ? kNoSpecifier : named;
        }
        from = bar + 1;
    }
    return kNoSpecifier;
}

std::string OriginalFormat(const std::string& path) {
    const std::string start = win::FoldCase(win::ReadFileBytes(path).value_or("").substr(0, 1024));
    for (const char* agency : kAgencies)
        if (start.find(agency) != std::string::npos) return std::string(" ") + agency;
    return " (Unknown)";
}

SectionSave SaveSectionText(const std::string& path, const std::optional<std::string>& title,
                            const std::optional<std::string>& scope) {
    std::string head;
    const bool xml = IsQMSGMLSec(path, "", head) == 2;
    const auto typed = [xml](const std::string& value) { return xml ? Lib::QMCreateXMLEntities(value) : value; };
    std::string text = GetFileBuf(path, false);
    // Folding comes before escaping, so the entities that the escape puts in keep their case.
    if (title && !PutBetween(text, "STL", typed(win::FoldCase(*title)))) {
        NotUpdated("Title (STL)");
        return SectionSave::TagsMissing;
    }
    if (scope && !PutBetween(text, "SCP", typed(*scope))) {
        NotUpdated("Scope (SCP)");
        return SectionSave::TagsMissing;
    }
    // The size test comes first because size() - 2 would wrap round for a shorter text.
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) text += "\r\n";
    return Replace(path, text) ? SectionSave::Saved : SectionSave::WriteFailed;
}

}  // namespace FileIO
