#pragma once
// The help library's calls the traced wrapper notes, whether or not the library answers:
// a trace sink to install with DeclareTable::SetTraceSink and the lines it kept.
#include <string>
#include <string_view>
#include <vector>

#include "explorer/base/boundary/DeclareTable.h"

namespace {

std::vector<std::string>& HelpCallLines() {
    static std::vector<std::string> lines;
    return lines;
}

void NoteHelpCall(std::int16_t, std::string_view text, DebugTrace::TraceEntryType) {
    if (text.starts_with("Before Call ==> ") && text.find("uCommand = [") != std::string_view::npos)
        HelpCallLines().emplace_back(text);
}

}  // namespace
