#pragma once
// The WordprocessingML of a print file, as the publishing template makes it: one paragraph
// per printed line, styled after the tag its text stands in, with the units of the macro, the
// paragraph numbers of a numbered section, and headers and footers from the lines of the
// exchange file, whose {page} is a page number field.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tagformat/tag_format.h"

namespace Docx {

// The parts of a package by name, in their order.
using Parts = std::vector<std::pair<std::string, std::string>>;

// E: the metric text goes; M: the English text goes; B: English in parentheses.
enum class Units { English, Metric, Both };

struct ConvertOptions {
    Units units = Units::Both;
    bool alphanumeric = false;
};

// The Word table of the text's table `number` (from 1) with its header rows repeated.
using TableSource = std::function<std::string(int number, int headerRows)>;

// The body paragraphs of a tagged text (Windows-1252); each TAB element becomes the table
// `tables` gives for it (without a source a table is left out).
std::string BodyXml(const std::string& tagged, const ConvertOptions& options, const tagformat::TagFormatTable& styles,
                    const TableSource& tables = {});

// The style part: one paragraph style per tag of the definition file, the root element's
// font as the default.
std::string StylesXml(const tagformat::TagFormatTable& styles, const std::string& root);

// What a header or footer line needed to fit the page's 75 characters.
struct LineFit {
    bool truncated = false;
    bool shifted = false;
};

// A header ("hdr") or footer ("ftr") part of two "left|centre|right" lines.
std::string HeaderFooterXml(const char* kind, const std::vector<std::string>& lines, const std::string& section,
                            LineFit& fit);

// One section of a document: its body, its header and footer part names, and the page its
// numbering restarts at (0: it numbers on).
struct Section {
    std::string body;
    std::string header;
    std::string footer;
    std::int16_t startPage = 0;
};

// The package of the sections with the header and footer parts (name, content) and styles.
Parts Package(const std::vector<Section>& sections, const Parts& headersAndFooters, const std::string& styles);

// The package's parts but its document part, which goes among them at kDocumentPlace, and
// its header and footer parts of these names, which follow them all as their members.
Parts PackageAround(const std::vector<std::string>& headersAndFooters, const std::string& styles);
std::string HeaderFooterMember(const std::string& name);
inline constexpr const char* kDocumentPart = "word/document.xml";
inline constexpr std::size_t kDocumentPlace = 2;

// The document part in pieces, for a writer that gives it piece by piece: the opening, then
// each section's body followed by its closing (the section's properties; after the last,
// the end of the part too; without sections the closing of 0 alone).
std::string DocumentOpening();
std::string SectionClosing(const std::vector<Section>& sections, std::size_t i);

// The body of a document part without its final section properties, and the start page
// those gave (0 when none); nothing when the part is not one this writer made.
bool SplitDocument(const std::string& document, std::string& body, std::int16_t& startPage);

}  // namespace Docx
