/*
 * Looks up one key in the text of a backup information file: it searches a case-folded copy for
 * the key's opening and cuts the value out of the original text.
 */
#include "explorer/common/BackupInfo.h"

#include "platform/cp1252.h"

namespace BackupDataFile {

namespace {

// True when only blanks lie between the start of the line holding `at` and `at`.
bool StartsLine(std::string_view text, std::size_t at) {
    while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) --at;
    return at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
}

}  // namespace

std::string Value(std::string_view info, std::string_view key) {
    const std::string opening = win::FoldCase("<META NAME=\"" + std::string(key) + "\" DATA=\"");
    const std::string folded = win::FoldCase(info);
    std::size_t at = folded.find(opening);
    while (at != std::string::npos && !StartsLine(folded, at)) at = folded.find(opening, at + 1);
    if (at == std::string::npos) return {};
    // The position comes from the folded copy but is applied to info, so folding must not change
    // the text's length.
    const std::size_t from = at + opening.size();
    const std::size_t end = info.find("\"/>", from);
    if (end == std::string_view::npos) return {};
    return std::string(info.substr(from, end - from));
}

}  // namespace BackupDataFile
