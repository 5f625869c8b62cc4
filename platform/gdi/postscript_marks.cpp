#include "platform/gdi/postscript_marks.h"

#include <cstdio>
#include <utility>

namespace win::gdi {

void PostScriptMarks::Add(int page, std::string_view bytes) {
    std::string& marks = marks_[page];
    marks.append(bytes);
    if (!marks.empty() && marks.back() != '\n') marks += '\n';
}

std::string PostScriptMarks::Filter(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        held_ += c;
        if (c != '\n') continue;
        out += Line(held_);
        held_.clear();
    }
    return out;
}

std::string PostScriptMarks::Flush() { return Line(std::exchange(held_, std::string())); }

// cairo starts each page with a "%%Page:" comment and ends it with a "showpage" line of its
// own, in the page's default space (points from the bottom-left).
std::string PostScriptMarks::Line(const std::string& line) {
    if (line.rfind("%%Page: ", 0) == 0) ++page_;
    const std::string_view text = std::string_view(line).substr(0, line.find_last_not_of("\r\n") + 1);
    const auto marks = marks_.find(page_);
    if (text != "showpage" || marks == marks_.end()) return line;
    char space[96];
    std::snprintf(space, sizeof space, "gsave 0 %g translate %g %g scale\n", height_, 72.0 / dpi_, -72.0 / dpi_);
    std::string out = space + marks->second + "grestore\n" + line;
    marks_.erase(marks);
    return out;
}

}  // namespace win::gdi
