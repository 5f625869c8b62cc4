#pragma once
// The numbered texts of the reports and tables of contents, and the heads of the tagged
// documents the library writes. A break in them is the line-break marker and a line feed.
#include <cstdint>
#include <string>

namespace qmprep {

// String `id` of the report strings, or null when there is none.
const char* ReportString(int32_t id);

// The XML head of a document whose root and schema are `kind` ("DOC" or "SEC"), with the
// style-sheet instruction when asked, ending with `bodyOpener`.
std::string XmlHead(const char* kind, bool styleSheet, const char* bodyOpener);

}  // namespace qmprep
