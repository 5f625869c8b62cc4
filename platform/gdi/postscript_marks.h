#pragma once
// The PostScript form of a printed document: the bytes a page sends with PASSTHROUGH go
// into that page's PostScript just before its showpage, in the page's device units (origin
// at the top-left, y downwards), as a printer driver's stream carries them; a distiller
// then reads the pdfmark operators among them.
#include <map>
#include <string>
#include <string_view>

namespace win::gdi {

class PostScriptMarks {
public:
    PostScriptMarks(double heightPoints, int dpi) : height_(heightPoints), dpi_(dpi) {}

    // Bytes sent while the page (from 1) was open.
    void Add(int page, std::string_view bytes);

    // The next bytes of cairo's PostScript stream with the marks in place; an unfinished
    // line is held until the next call or Flush.
    std::string Filter(std::string_view bytes);
    std::string Flush();

private:
    std::string Line(const std::string& line);

    double height_;
    int dpi_;
    std::map<int, std::string> marks_;
    std::string held_;
    int page_ = 0;
};

}  // namespace win::gdi
