/*
 * Cleans texts taken from buffers and reduces paths to bare file names. MyTrim stands apart, while
 * the other three functions build on one another: QMSecFromPath asks FileNameFromPath for the last
 * element without its extension, and that hands the element to FileNameMinusExt. FileNameMinusExt
 * in turn calls FileNameFromPath to isolate the element that the library judges, with both flags 0
 * so that the two cannot call each other endlessly.
 */
#include "explorer/base/Print_Trim.h"

#include <cctype>
#include <exception>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"

namespace Print {

namespace {

bool IsControl(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code < 27;
}

// The answers of IsValid2004SectionName for a 2004-form section number.
constexpr std::int32_t kNumeric2004 = 3;
constexpr std::int32_t kLettered2004 = 4;

}  // namespace

std::string MyTrim(std::string text, std::int16_t stripTrailingCtl, std::int16_t cutAtCtl, std::int16_t cutAtBlank) {
    DebugTrace::TraceScope scope(9, "Print:Function MyTrim");
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    if (cutAtCtl != 0 || cutAtBlank != 0) {
        std::size_t stop = 0;
        while (stop < text.size() && !(cutAtCtl != 0 && IsControl(text[stop])) &&
               !(cutAtBlank != 0 && text[stop] == ' '))
            ++stop;
        text.resize(stop);
    }
    // This must precede the blank trimming: "AB \r\n" becomes "AB " here and "AB" in the last
    // step. The strip stops at the first other character, a blank included.
    if (stripTrailingCtl != 0) {
        while (!text.empty() && IsControl(text.back())) text.pop_back();
    }
    return textutil::TrimBlanks(text);
}

std::string FileNameFromPath(std::string path, std::int16_t climb, std::int16_t withoutExt) {
    DebugTrace::TraceScope scope(8, "Print:Function FileNameFromPath");
    std::string text = Lib::NoTrailingBackslash(textutil::TrimBlanks(path));
    if (const std::size_t colon = text.find(':'); colon != std::string::npos) text.erase(0, colon + 1);
    if (!text.empty() && text.front() == '\\') text.erase(0, 1);
    if (text.empty()) return {};
    const std::size_t slash = text.rfind('\\');
    std::string element = slash == std::string::npos ? text : text.substr(slash + 1);
    // For "docs\pulldata" the inner call gets "docs\". It passes 0 for withoutExt, so the
    // extension is cut once, below, and not at each level of the climb. The comparison heeds
    // letter case.
    if (climb != 0 && element == "pulldata")
        element = FileNameFromPath(text.substr(0, text.size() - element.size()), climb, 0);
    if (withoutExt != 0) element = FileNameMinusExt(element);
    return element;
}

std::string FileNameMinusExt(std::string name) {
    DebugTrace::TraceScope scope(3, "Print:Function FileNameMinusExt");
    const std::string text = textutil::TrimBlanks(name);
    try {
        const std::size_t dot = text.rfind('.');
        if (dot == std::string::npos) return text;
        std::string result = text.substr(0, dot);
        // A trailing dot goes without asking the library: "abc." gives "abc".
        if (dot + 1 == text.size()) return result;
        std::string ext = text.substr(dot + 1);
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == "sec") return result;
        // The element goes to the library with its extension, since the dot may be part of the
        // number; answers 3 and 4 keep the text whole.
        const std::int32_t form = ExternalPrograms_Quillmark::IsValid2004SectionName_ZZ(FileNameFromPath(text, 0, 0));
        if (form == kNumeric2004 || form == kLettered2004) return text;
        return result;
    } catch (const std::exception&) {
        // Any failure, a library that cannot be called included, keeps the whole text.
        return text;
    }
}

std::string QMSecFromPath(std::string path) {
    DebugTrace::TraceScope scope(3, "Print:Function QMSecFromPath");
    return FileNameFromPath(path, 0, -1);
}

}  // namespace Print
