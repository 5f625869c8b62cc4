#pragma once
// The pdfmark operators that the printing library sends through the PASSTHROUGH escape,
// read into records for the PDF surface: links (/ANN), named destinations (/DEST), the
// document view (/DOCVIEW) and outline entries (/OUT). Any bytes are accepted; what is
// not a complete mark of these kinds is left out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::gdi {

struct PdfMark {
    enum class Type { Link, Destination, DocView, Outline };
    Type type = Type::Link;
    std::optional<std::vector<double>> rect;  // /Rect, four numbers
    std::string dest;                         // /Dest name, without its slash
    std::string file;                         // /File
    std::string action;                       // /Action name: GoToR, Launch, or empty
    std::string pageMode;                     // /PageMode name
    std::string title;                        // /Title, Windows-1252
    int count = 0;                            // /Count: children, negative when closed
    int page = 0;                             // /Page, from 1; 0 when not given
    std::optional<double> viewX, viewY;       // /View [/XYZ x y zoom], null left out
};

// The marks of the bytes, in order.
std::vector<PdfMark> ParsePdfMarks(std::string_view bytes);

}  // namespace win::gdi
